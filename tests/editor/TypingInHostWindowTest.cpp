// Typing into the editor's text fields inside a real X window, as a Linux host embeds a plug-in:
// the host owns a top-level window and the keyboard focus; the editor's window is a child of it;
// clicks and key presses come from the X server (synthesised through XTest), not from JUCE calls.
// Runs only with a display (scripts/test.sh runs it under Xvfb); without one it is skipped.

#include "tests/editor/EditorTestRig.h"
#include "widgets/InputTextWindow.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"

#include "tests/support/X11HostWindow.h"

using namespace editortest;

namespace
{
const bool windowManagerAtomsMade = valtrune::test::makeWindowManagerAtoms();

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
        editorComponent = BasePluginEditor::of (plugin());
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

    void clickAt (juce::Component& c)
    {
        const auto centre = window->getLocalPoint (&c, c.getLocalBounds().getCentre());
        host.click (centre.x, centre.y);
    }

    valtrune::test::X11HostWindow host;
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

    clickAt (*field);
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

    clickAt (prompt->getTextEditor());
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return prompt->getTextEditor().hasKeyboardFocus (false); }, 3000));

    host.type ("Warm Lead");
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return caller.code == Zor::AlertWindow::okCode; }, 3000));
    EXPECT_EQ (prompt->getText(), "Warm Lead");
}

TEST_F (TypingInHostWindow, TheMidiMapNameFieldTakesTheKeysAfterAClick)
{
    auto& page = editorComponent->getStatusBar()->getMidiMapPage();
    page.chooseFileToSave();
    auto* chooser = page.getChooser();
    ASSERT_NE (chooser, nullptr);
    const auto folder = home.temp.folder().getChildFile ("maps");
    folder.createDirectory();
    chooser->getBrowser().setRoot (folder);
    valtrune::test::runMessageLoopFor (100);
    host.takeFocus();
    valtrune::test::runMessageLoopFor (100);

    clickAt (chooser->getNameField());
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return chooser->getNameField().hasKeyboardFocus (false); }, 3000));

    host.type ("Live Rig");
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return folder.getChildFile ("Live Rig.vtccmap").existsAsFile(); }, 3000))
        << "the field shows \"" << chooser->getNameField().getText() << "\"";
}

// The framework dispatches X events when its connection's socket has data; a question to the X
// server asked meanwhile reads the waiting events along with its answer. A click read that way
// still reaches the editor, without anything more coming from the server.
TEST_F (TypingInHostWindow, AClickReadWithAnAnswerFromTheServerStillArrives)
{
    auto* field = editorComponent->getPresetNameDisplay();
    ASSERT_NE (field, nullptr) << "the skin has a preset name field";

    clickAt (*field);
    XSync (host.getDisplay(), False);
    ASSERT_NE (window->getPeer(), nullptr);
    window->getPeer()->isFocused();

    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return field->isBeingEdited(); }, 3000))
        << "the click stayed in the framework's queue";
}
