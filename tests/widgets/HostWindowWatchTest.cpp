// The host window watch on the framework's own X connection (runs under Xvfb; skipped without a
// display): a window the host hid and shows again is told, once each time, and an X error the
// framework's connection raises never reaches the host's handler, while the host's own still do.

// Before Xlib's macros (None, Bool) reach the test framework.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "widgets/FrameworkXErrorsIgnored.h"
#include "widgets/HostWindowWatch.h"

#include "tests/support/TestSupport.h"
#include "tests/support/X11HostWindow.h"

namespace
{
const bool windowManagerAtomsMade = valtrune::test::makeWindowManagerAtoms();

/** The framework's X connection, or null without a display. */
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

/** A host's top-level window on the framework's connection, with a component's window inside,
    as a host embeds an editor. */
struct EmbeddedComponent
{
    EmbeddedComponent()
    {
        display = windowManagerAtomsMade ? frameworkDisplay() : nullptr;
        if (display == nullptr)
            return;

        auto& x11 = *juce::X11Symbols::getInstance();
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            const auto root = x11.xRootWindow (display, x11.xDefaultScreen (display));
            XSetWindowAttributes attributes {};
            hostWindow = x11.xCreateWindow (display, root, 0, 0, 300, 200, 0, CopyFromParent, InputOutput,
                                            (Visual*) CopyFromParent, 0, &attributes);
            x11.xMapWindow (display, hostWindow);
            x11.xSync (display, False);
        }

        component.setSize (300, 200);
        component.addToDesktop (0, (void*) hostWindow);
        component.setVisible (true);
    }

    ~EmbeddedComponent()
    {
        if (display == nullptr)
            return;
        component.removeFromDesktop();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xDestroyWindow (display, hostWindow);
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    void mapHostWindow (bool mapped)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (mapped)
            x11.xMapWindow (display, hostWindow);
        else
            x11.xUnmapWindow (display, hostWindow);
        x11.xSync (display, False);
    }

    ::Display* display = nullptr;
    ::Window hostWindow = 0;
    juce::Component component;
};

/** What the host's handler saw: the connections its errors came on. */
std::vector<::Display*> errorsSeenByTheHost;

int hostErrorHandler (::Display* display, XErrorEvent*)
{
    errorsSeenByTheHost.push_back (display);
    return 0;
}

/** A request the server refuses with BadWindow, on a connection. */
void askAboutAWindowThatIsNot (::Display* display)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x11.xQueryTree (display, (::Window) 0x7ffffff, &root, &parent, &children, &count) != 0 && children != nullptr)
        x11.xFree (children);
}
}

TEST (HostWindowWatchInXWindow, AWindowTheHostShowsAgainIsToldOnceEachTime)
{
    EmbeddedComponent embedded;
    if (embedded.display == nullptr)
        GTEST_SKIP() << "no X display";

    int reshown = 0;
    HostWindowWatch watch (embedded.component, [&] { ++reshown; });
    valtrune::test::runMessageLoopFor (300);
    EXPECT_EQ (reshown, 0) << "shown from the start is no showing again";

    for (int time = 1; time <= 2; ++time)
    {
        embedded.mapHostWindow (false);
        valtrune::test::runMessageLoopFor (300);
        EXPECT_EQ (reshown, time - 1) << "told while hidden";
        embedded.mapHostWindow (true);
        EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return reshown == time; }, 1000));
        valtrune::test::runMessageLoopFor (300);
        EXPECT_EQ (reshown, time);
    }
}

TEST (FrameworkXErrorsInXWindow, OnlyTheHostsOwnConnectionsReachItsHandler)
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto& x11 = *juce::X11Symbols::getInstance();
    auto* hostsConnection = x11.xOpenDisplay (nullptr);
    ASSERT_NE (hostsConnection, nullptr);
    const auto before = x11.xSetErrorHandler (hostErrorHandler);
    errorsSeenByTheHost.clear();

    {
        FrameworkXErrorsIgnored ignored;
        const FrameworkXErrorsIgnored second;
        askAboutAWindowThatIsNot (display);
        askAboutAWindowThatIsNot (hostsConnection);
    }
    EXPECT_EQ (errorsSeenByTheHost, std::vector<::Display*> { hostsConnection });

    // Gone with the last of them: the host's handler is back.
    askAboutAWindowThatIsNot (display);
    EXPECT_EQ (errorsSeenByTheHost, (std::vector<::Display*> { hostsConnection, display }));

    x11.xSetErrorHandler (before);
    x11.xCloseDisplay (hostsConnection);
}
