// Typing into the editor's text fields inside a real X window, as a Linux host embeds a plug-in:
// the host owns a top-level window and the keyboard focus; the editor's window is a child of it;
// clicks and key presses come from the X server (synthesised through XTest), not from JUCE calls.
// Runs only with a display (scripts/test.sh runs it under Xvfb); without one it is skipped.

#include "tests/editor/EditorTestRig.h"
#include "widgets/InputTextWindow.h"
#include "skin/GFXPanel.h"
#include "skin/SkinSource.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace editortest;

namespace
{
/** Hosts run under a window manager, which has made the window-manager atoms that the framework
    only looks up (and then uses unchecked). Xvfb has none, so they are made here, before the test
    program's start-up opens the framework's own connection. */
bool makeWindowManagerAtoms()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    auto* display = XOpenDisplay (name);
    if (display == nullptr)
        return false;

    for (auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS",
                        "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (display, atom, False);

    // Left open: an X server resets, forgetting the atoms, when its last client goes.
    XSync (display, False);
    return true;
}

const bool windowManagerAtomsMade = makeWindowManagerAtoms();

/** The host's side: its own connection to the X server and the window it embeds editors in. */
class HostWindow
{
public:
    HostWindow()
    {
        const char* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == 0)
            return;

        display = XOpenDisplay (name);
        if (display == nullptr)
            return;

        int event = 0, error = 0, major = 0, minor = 0;
        if (! XTestQueryExtension (display, &event, &error, &major, &minor))
        {
            XCloseDisplay (display);
            display = nullptr;
            return;
        }

        const int screen = DefaultScreen (display);
        window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1200, 700, 0,
                                      BlackPixel (display, screen), BlackPixel (display, screen));
        XSelectInput (display, window, StructureNotifyMask | KeyPressMask | FocusChangeMask);
        XMapRaised (display, window);
        XFlush (display);

        for (XEvent e;;)
        {
            XNextEvent (display, &e);
            if (e.type == MapNotify)
                break;
        }
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool isOpen() const noexcept { return display != nullptr; }
    void* handle() const noexcept { return (void*) (uintptr_t) window; }

    /** What a host does: it keeps the keyboard for itself. */
    void takeFocus()
    {
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XFlush (display);
    }

    /** A click at a point of the host window, through the X server. */
    void click (juce::Point<int> inWindow)
    {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), inWindow.x, inWindow.y, &x, &y, &child);
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, 30);
        XFlush (display);
    }

    /** Key presses of the text (letters, digits and spaces), then Return. */
    void type (const juce::String& text)
    {
        const auto shift = XKeysymToKeycode (display, XK_Shift_L);

        for (auto c : text)
        {
            const bool upper = juce::CharacterFunctions::isUpperCase (c);
            const auto keysym = c == ' ' ? (KeySym) XK_space : (KeySym) juce::CharacterFunctions::toLowerCase (c);
            const auto code = XKeysymToKeycode (display, keysym);
            if (upper)
                XTestFakeKeyEvent (display, shift, True, CurrentTime);
            XTestFakeKeyEvent (display, code, True, CurrentTime);
            XTestFakeKeyEvent (display, code, False, CurrentTime);
            if (upper)
                XTestFakeKeyEvent (display, shift, False, CurrentTime);
        }

        const auto enter = XKeysymToKeycode (display, XK_Return);
        XTestFakeKeyEvent (display, enter, True, CurrentTime);
        XTestFakeKeyEvent (display, enter, False, CurrentTime);
        XFlush (display);
    }

private:
    Display* display = nullptr;
    ::Window window = 0;
};

/** The product's editor on the "Big" skin, embedded in the host's window. */
struct TypingInHostWindow : EditorFixture
{
    void SetUp() override
    {
        if (! host.isOpen() || ! windowManagerAtomsMade)
            GTEST_SKIP() << "no X display with the XTest extension";

        skinsFolder().createDirectory();
        for (auto* name : { "Big", "Small" })
            juce::File (VALTRUNE_SKINS_DIR).getChildFile (juce::String (name) + ".zorskin")
                .copyFileTo (skinsFolder().getChildFile (juce::String (name) + ".zorskin"));

        makeProcessor();
        editorComponent = plugin().getEditor();
        editorComponent->loadSkin ("Big");
        window.reset (processor->createEditor());
        window->addToDesktop (0, host.handle());
        window->setVisible (true);
        ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return window->isShowing(); }, 3000));
        valtrune::test::runMessageLoopFor (200);
        host.takeFocus();
        valtrune::test::runMessageLoopFor (100);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
    }

    juce::Point<int> centreOf (juce::Component& c) { return window->getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    HostWindow host;
    BasePluginEditor* editorComponent = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

struct NullCaller : Zor::AlertWindow::Caller
{
    void alertWindowResult (Zor::AlertWindow*, int c) override { code = c; }
    int code = -1;
};
}

TEST_F (TypingInHostWindow, ThePresetNameFieldTakesTheKeysAfterAClick)
{
    auto* field = editorComponent->getPresetNameDisplay();
    ASSERT_NE (field, nullptr) << "the skin has a preset name field";

    host.click (centreOf (*field));
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return field->isBeingEdited(); }, 3000));

    host.type ("Crunch 7");
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] {
        return plugin().getParameterManager().getValueString (BasePlugin::presetNameIndex) == "Crunch 7";
    }, 3000)) << "the field shows \"" << field->getText() << "\"";
}

TEST_F (TypingInHostWindow, TheInputTextWindowTakesTheKeysAfterAClick)
{
    NullCaller caller;
    auto prompt = Zor::InputTextWindow::show (&caller, "Save preset as", "Name", {}, editorComponent);
    ASSERT_NE (prompt, nullptr);
    valtrune::test::runMessageLoopFor (100);
    host.takeFocus();
    valtrune::test::runMessageLoopFor (100);

    host.click (centreOf (prompt->getTextEditor()));
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return prompt->getTextEditor().hasKeyboardFocus (false); }, 3000));

    host.type ("Warm Lead");
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return caller.code == Zor::AlertWindow::okCode; }, 3000));
    EXPECT_EQ (prompt->getText(), "Warm Lead");
}
