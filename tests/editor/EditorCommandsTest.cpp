/*
 * Drives the product editor's commands (events through handleEvent, mouse calls, the docked preset
 * browser, alerts and floating windows) and checks the loaded preset, parameter values, status bar
 * and what is passed on to the plug-in. EditorCommands builds the processor around
 * RecordingValtrune, which records each uid forwarded to it and returns a settable diagnostic
 * string, and copies four shipped presets into the user folder. openEditor puts the editor on the
 * desktop with the preset-change warning ticked. Most checks act, call settle to run the message
 * loop for 30 ms, then compare the preset name and parameterTexts. LoadedPresetCommands instead
 * installs the factory package, so the product starts on a loaded preset.
 */
#include "tests/editor/EditorTestRig.h"
#include "core/content/ContentItem.h"
#include "editor/MidiSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetChangedAlert.h"
#include "editor/PresetSettingsComponent.h"
#include "tests/widgets/AlertTestHelpers.h"
#include "widgets/PopupMenuEx.h"

#include <functional>
#include <vector>

using namespace editortest;

namespace
{
/** The product, recording the events the editor hands on. */
struct RecordingValtrune : Valtrune
{
    // Records each uid handed to the plug-in instead of acting on it.
    void handleEvent (int uid) override { forwarded.add (uid); }
    juce::String getDiagnosticString() const override { return diagnostic; }

    juce::Array<int> forwarded;
    // Static, so it is shared by every instance; the fixture's destructor puts it back to "0" so a
    // test's value never carries into the next.
    static inline juce::String diagnostic = "0";
};

BasePlugin* makeRecordingValtrune() { return new RecordingValtrune(); }

/** A skin control bound to a parameter, as the skin's knobs are. */
struct Control : juce::Component, GUIController
{
    explicit Control (Parameter& p) { connectToParameter (&p); }
};

/** The product editor over user presets copied from the shipped ones. */
struct EditorCommands : EditorFixture
{
    EditorCommands()
    {
        installSkins ({ "Big", "Small" });
        // The processor is built around the recording product here rather than through
        // makeProcessor.
        processor = std::make_unique<PluginAudioProcessor> (&makeRecordingValtrune);
        const auto folder = plugin().getUserPresetsFolder (0);
        folder.createDirectory();
        // The four presets sit in the results as Bass Grit, Blues Lead, British Crunch, Drum
        // Smash, the order that next and previous follow in the tests below.
        for (auto* name : { "Bass Grit", "Blues Lead", "British Crunch", "Drum Smash" })
            presetsFolder().getChildFile (juce::String (name) + ".vtprs2").copyFileTo (folder.getChildFile (juce::String (name) + ".vtprs2"));
    }

    ~EditorCommands() override { RecordingValtrune::diagnostic = "0"; }

    static juce::File presetsFolder() { return juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets"); }

    RecordingValtrune& recorder() { return static_cast<RecordingValtrune&> (plugin()); }

    FakeSkinEditor& openEditor()
    {
        auto& e = makeEditor();
        e.editorShown();
        // On the desktop and visible, the editor has a peer and its children can report isShowing,
        // which several checks need.
        e.addToDesktop (0);
        e.setVisible (true);
        // As the user settings of anyone who has the warning on.
        e.getPresetsPage()->getWarningBox().setChecked (true, juce::dontSendNotification);
        return e;
    }

    ContentBrowser& browser() { return *editor->getContentBrowser(); }
    ContentResults& results() { return browser().getResults(); }
    juce::String presetName() { return plugin().getPresetName (0); }

    /** Loads the shown item of that name through the browser, as a click would. */
    void loadPreset (const juce::String& name)
    {
        // Every shown item with that name is selected as a click would select it; if none matches,
        // the name check fails.
        for (auto* item : browser().getShownItems())
            if (item->getName() == name)
                results().selectItem (item, true, true);
        settle();
        ASSERT_EQ (presetName(), name);
    }

    /** Changes a sound parameter as a user would, so the preset counts as modified. */
    void modify()
    {
        auto& drive = param ("Drive");
        // Drive always crosses the middle: above 0.5 it goes to 0.1, otherwise to 0.9, so its
        // value differs from before.
        drive.setValue (drive.getValue() > 0.5f ? 0.1f : 0.9f, true);
        settle();
        ASSERT_TRUE (plugin().isPresetModified (0));
    }

    juce::StringArray parameterTexts()
    {
        juce::StringArray texts;
        // Collects the text of each preset parameter in index order and then the preset name, so
        // comparing two lists catches a change in either.
        for (int i = 0; i < plugin().getNumPresetParameters(); ++i)
            if (auto* p = plugin().getParameterManager().getParameter (i))
                texts.add (p->getValueString());
        texts.add (presetName());
        return texts;
    }

    // 30 ms of message loop lets queued work, such as preset loads and deferred deletions, finish
    // before the next check.
    static void settle() { valtrune::test::runMessageLoopFor (30); }

    void answer (int code)
    {
        // Clicks the preset-change alert's button carrying that code, then lets the result settle.
        valtrune::test::clickAlertButton (editor->getPresetChangedAlert(), code);
        settle();
    }
};
}

TEST_F (EditorCommands, TheBrowserStartsHiddenOverBothPresetSourcesAndSizedToTheEditor)
{
    auto& e = makeEditor();
    auto* b = e.getContentBrowser();
    ASSERT_NE (b, nullptr);
    EXPECT_FALSE (b->isVisible());
    EXPECT_EQ (b->getParentComponent(), &e);
    EXPECT_EQ (b->getBaseTitle(), "Presets");
    EXPECT_EQ (b->getPackageExtension(), ".vtzip");
    EXPECT_EQ (b->getUserSource(), (ContentSource*) plugin().getUserPresetSource());
    EXPECT_EQ (b->getCategoryOrder(), juce::StringArray ({ "Strength", "Destination" }));
    // 720 × 540, nine tenths of an 800 × 600 editor.
    EXPECT_EQ (b->getWidth(), (int) (800 * 0.9));
    EXPECT_EQ (b->getHeight(), (int) (600 * 0.9));
    // At least the four copied user presets are listed.
    EXPECT_GE (b->getShownItems().size(), 4);
}

TEST_F (EditorCommands, NextAndPreviousMoveAtOnceWhileThePresetIsUnchanged)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");

    e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
    settle();
    EXPECT_EQ (presetName(), "British Crunch");
    // An unchanged preset moves at once and no alert is made.
    EXPECT_EQ (e.getPresetChangedAlert(), nullptr);

    e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
    e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
    settle();
    EXPECT_EQ (presetName(), "Bass Grit");
    // Preset navigation is handled in the editor; none of these events reaches the plug-in's own
    // handler.
    EXPECT_TRUE (recorder().forwarded.isEmpty());
}

TEST_F (EditorCommands, AModifiedPresetAsksFirstAndCancelLeavesEveryParameterAsItWas)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");
    modify();
    const auto before = parameterTexts();

    // With a modified preset the move stops at the alert until it is answered.
    e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
    settle();
    auto* alert = e.getPresetChangedAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->isVisible());
    EXPECT_EQ (alert->getTitle(), "Preset change warning");
    EXPECT_EQ (alert->getMessage(), "Parameters have been changed.\nDo you want to save them before changing preset?");
    ASSERT_EQ (alert->getNumButtons(), 3);
    // The buttons carry codes 2, 1 and 0 from left to right for Yes, No and Cancel; Return picks
    // Yes and Escape picks Cancel.
    EXPECT_EQ (alert->getButtonCode (0), 2);
    EXPECT_EQ (alert->getButtonCode (1), 1);
    EXPECT_EQ (alert->getButtonCode (2), 0);
    EXPECT_EQ (alert->getButton (0)->getButtonText(), "Yes");
    EXPECT_EQ (alert->getButton (1)->getButtonText(), "No");
    EXPECT_EQ (alert->getButton (2)->getButtonText(), "Cancel");
    EXPECT_EQ (alert->getDefaultButton(), alert->getYesButton());
    EXPECT_EQ (alert->getEscapeButton(), alert->getButton (2));
    EXPECT_EQ (alert->getDontShowAgainBox().getButtonText(), "Don't show this warning again");
    EXPECT_EQ (presetName(), "Blues Lead") << "nothing moves before the answer";

    // The box fits under the message and beside nothing; the whole alert stays inside the editor.
    const auto boxArea = alert->getLocalArea (&alert->getDontShowAgainBox(), alert->getDontShowAgainBox().getLocalBounds());
    EXPECT_GE (boxArea.getY(), alert->getMessageLabel().getBottom());
    EXPECT_LE (boxArea.getBottom(), alert->getButtonRow().getY());
    EXPECT_TRUE (alert->getLocalBounds().contains (boxArea));

    // Cancel closes the alert, keeps every changed value and the modified flag, and opens no
    // browser.
    answer (Zor::AlertWindow::cancelCode);
    EXPECT_FALSE (alert->isVisible());
    EXPECT_EQ (parameterTexts(), before);
    EXPECT_TRUE (plugin().isPresetModified (0)) << "the changes are still the user's";
    EXPECT_FALSE (browser().isVisible());

    // Escape and the title bar's close button decline the same way.
    for (const bool escape : { true, false })
    {
        e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
        alert = e.getPresetChangedAlert();
        ASSERT_NE (alert, nullptr);
        if (escape)
            alert->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            alert->getCloseButton().triggerClick();
        settle();
        EXPECT_FALSE (alert->isShowing()) << escape;
        EXPECT_EQ (parameterTexts(), before) << escape;
        EXPECT_TRUE (plugin().isPresetModified (0)) << escape;
    }
}

TEST_F (EditorCommands, AnsweringNoMovesOnAndTheBoxTurnsTheWarningOff)
{
    struct Case { bool next; bool tick; const char* expected; };
    // The first case moves next with the box left unticked; the second moves back after ticking
    // it, which must turn the warning off.
    for (const auto& c : { Case { true, false, "British Crunch" }, Case { false, true, "Bass Grit" } })
    {
        SCOPED_TRACE (c.expected);
        auto& e = openEditor();
        loadPreset ("Blues Lead");
        modify();

        e.handleEvent (nullptr, c.next ? BasePluginEditor::selectNextPresetEvent : BasePluginEditor::selectPreviousPresetEvent);
        auto* alert = e.getPresetChangedAlert();
        ASSERT_NE (alert, nullptr);

        // Three clicks leave the box ticked; while it is ticked Yes is disabled and focus moves to
        // No, and unticking enables Yes again.
        if (c.tick)
        {
            alert->getDontShowAgainBox().triggerClick();
            settle();
            EXPECT_FALSE (alert->getYesButton()->isEnabled());
            EXPECT_TRUE (alert->getNoButton()->hasKeyboardFocus (false));
            alert->getDontShowAgainBox().triggerClick();
            settle();
            EXPECT_TRUE (alert->getYesButton()->isEnabled());
            alert->getDontShowAgainBox().triggerClick();
            settle();
        }

        // No discards the changes and loads the neighbour, so the preset is no longer modified.
        answer (Zor::AlertWindow::noCode);
        EXPECT_EQ (presetName(), c.expected);
        EXPECT_FALSE (plugin().isPresetModified (0));
        EXPECT_EQ (e.getPresetsPage()->isWarningOn(), ! c.tick);
        // The warning's setting is written to the global settings as "0" when turned off and "1"
        // when on.
        EXPECT_EQ (e.createGlobalSettingsElement()->getStringAttribute ("presetChangeWarning"), c.tick ? "0" : "1");
        // Each case ends by destroying the editor, so the next openEditor builds a fresh one.
        editor.reset();
    }
}

TEST_F (EditorCommands, WithTheWarningOffAModifiedPresetIsLeftWithoutAQuestion)
{
    auto& e = openEditor();
    // Unticking the settings box turns the question off before anything is modified.
    e.getPresetsPage()->getWarningBox().setChecked (false, juce::dontSendNotification);
    loadPreset ("Blues Lead");
    modify();

    e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
    settle();
    EXPECT_EQ (e.getPresetChangedAlert(), nullptr);
    EXPECT_EQ (presetName(), "British Crunch");
}

// "Yes" saves first: the move waits for the save, goes on to the preset asked for once it is
// saved (by Save or by Return, under a new name or over an old one), and a cancelled save stays.
TEST_F (EditorCommands, AnsweringYesSavesFirstThenGoesOnToTheAskedPreset)
{
    // browserOpen defaults to false; only the last case opens the browser before the question.
    struct Case { const char* name; bool next; const char* savedAs; bool overwrite; bool cancel; const char* expected; bool browserOpen = false; };
    const Case cases[] = {
        { "next, saved by the button", true, "My Lead", false, false, "British Crunch" },
        { "previous, saved by Return", false, "My Lead", false, false, "Bass Grit" },
        { "next, saved over the preset itself", true, "Blues Lead", true, false, "British Crunch" },
        { "next, save cancelled", true, "My Lead", false, true, "Blues Lead" },
        { "next from the open browser", true, "My Lead", false, false, "British Crunch", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Deleted before each case, so a save from an earlier case never turns a later one into an
        // overwrite.
        plugin().getUserPresetsFolder (0).getChildFile ("My Lead.vtprs2").deleteFile();
        auto& e = openEditor();
        if (c.browserOpen)
            e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
        loadPreset ("Blues Lead");
        modify();
        const auto changed = parameterTexts();

        e.handleEvent (nullptr, c.next ? BasePluginEditor::selectNextPresetEvent : BasePluginEditor::selectPreviousPresetEvent);
        // Yes opens the browser in Save As mode and holds the preset move until the save ends.
        answer (Zor::AlertWindow::yesCode);
        ASSERT_TRUE (browser().isVisible());
        EXPECT_EQ (browser().getMode(), (int) ContentBrowser::saveAsMode);
        EXPECT_EQ (parameterTexts(), changed) << "the preset change waits for the save";

        browser().getNameField().setText (c.savedAs, false);
        // The save ends through Cancel, the Save button or Return in the name field, depending on
        // the case.
        if (c.cancel)
            browser().getSaveCancelButton().triggerClick();
        else if (c.next)
            browser().getSaveButton().triggerClick();
        else
            browser().textEditorReturnKeyPressed (browser().getNameField());
        settle();
        // Saving under an existing name asks again in the browser's own alert, answered Yes here.
        if (c.overwrite)
        {
            ASSERT_NE (browser().getOpenAlert(), nullptr);
            valtrune::test::clickAlertButton (browser().getOpenAlert(), Zor::AlertWindow::yesCode);
            settle();
        }

        // A cancelled save stays on Blues Lead with the changes kept; every other case goes on to
        // the neighbour.
        EXPECT_EQ (browser().isVisible(), c.browserOpen) << "the browser is as it was before the question";
        EXPECT_EQ (presetName(), c.expected);
        ASSERT_NE (results().getSelectedItem(), nullptr);
        EXPECT_EQ (results().getSelectedItem()->getName(), c.expected) << "the preset gone on to is the one marked";
        if (c.cancel)
        {
            EXPECT_EQ (parameterTexts(), changed);
            EXPECT_FALSE (plugin().getUserPresetsFolder (0).getChildFile ("My Lead.vtprs2").exists());
            editor.reset();
            continue;
        }

        const auto file = plugin().getUserPresetsFolder (0).getChildFile (juce::String (c.savedAs) + ".vtprs2");
        ASSERT_TRUE (file.existsAsFile());
        // The saved file is read back, and its Drive entry must equal the Drive text taken before
        // the move.
        Preset saved (file, plugin().getParameterManager(), false);
        EXPECT_EQ (saved.findEntry (param ("Drive").getIndex()).value, changed[param ("Drive").getIndex()]);
        EXPECT_FALSE (plugin().isPresetModified (0));
        editor.reset();
    }
}

TEST_F (EditorCommands, BrowseTogglesTheBrowserAndCancelUndoesWhatWasAuditioned)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");
    const auto before = parameterTexts();

    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    ASSERT_TRUE (browser().isVisible());
    // Opening the browser takes a snapshot of the parameters to go back to.
    EXPECT_GT (e.getBrowserSnapshot().getNumEntries(), 0);

    loadPreset ("Drum Smash");
    EXPECT_NE (parameterTexts(), before);
    // close (false) acts as a cancel: the auditioned preset is undone from the snapshot, which is
    // then emptied.
    browser().close (false);
    settle();
    EXPECT_EQ (parameterTexts(), before);
    EXPECT_EQ (e.getBrowserSnapshot().getNumEntries(), 0);

    // Closed by the same event, the browser keeps what was chosen.
    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    loadPreset ("Drum Smash");
    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    settle();
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (presetName(), "Drum Smash");
}

TEST_F (EditorCommands, SaveFromTheOpenBrowserReturnsToBrowsingAfterwards)
{
    auto& e = openEditor();
    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    e.handleEvent (nullptr, BasePluginEditor::savePresetEvent);
    EXPECT_EQ (browser().getMode(), (int) ContentBrowser::saveAsMode);
    // A second Save while already in Save As leaves the mode as it is.
    e.handleEvent (nullptr, BasePluginEditor::savePresetEvent);
    EXPECT_EQ (browser().getMode(), (int) ContentBrowser::saveAsMode) << "a second Save changes nothing";

    browser().close (false);
    settle();
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().getMode(), (int) ContentBrowser::browseMode);

    // Browse from Save As switches back to browsing in place.
    e.handleEvent (nullptr, BasePluginEditor::savePresetEvent);
    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().getMode(), (int) ContentBrowser::browseMode);
}

TEST_F (EditorCommands, RestoreEventsGoBackToTheDefaultOrTheCurrentPreset)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");
    const auto blues = parameterTexts();
    modify();

    // Restoring the current preset reloads the values it was loaded with, undoing modify.
    e.handleEvent (nullptr, BasePluginEditor::restoreCurrentPresetEvent);
    settle();
    EXPECT_EQ (parameterTexts(), blues);

    // After the default preset is loaded, no row in the results is selected.
    e.handleEvent (nullptr, BasePluginEditor::restoreDefaultPresetEvent);
    settle();
    EXPECT_EQ (results().getSelectedItem(), nullptr);
    EXPECT_EQ (presetName(), plugin().getDefaultPreset (0)->getName());
}

TEST_F (EditorCommands, OnlyTheCopyPasteAndOtherEventsReachThePlugIn)
{
    auto& e = openEditor();
    // Of uids 1000 to 1012, without the about event, only 1006 to 1009 are passed on; an unknown
    // uid such as 4711 is passed on too, and one of the handled events shows the options window.
    for (int uid = 1000; uid <= 1012; ++uid)
        if (uid != BasePluginEditor::aboutEvent)
            e.handleEvent (nullptr, uid);
    e.handleEvent (nullptr, 4711);
    settle();
    EXPECT_EQ (recorder().forwarded, juce::Array<int> ({ 1006, 1007, 1008, 1009, 4711 }));
    EXPECT_TRUE (e.getOptionsWindow()->isVisible());

    // A forwarded event from a control shows the control's value.
    Control control (param ("Drive"));
    e.getStatusBar()->clearMessage (-1);
    // Uid 4712 comes from a control, so the status bar shows that control's parameter name and
    // value text.
    e.controllerEventFired (&control, 4712);
    EXPECT_EQ (e.getStatusBar()->getMessage(), "Drive: " + param ("Drive").getText());
}

TEST_F (EditorCommands, ShiftClickAndDoubleClickRestoreTheControlsParameter)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");
    auto& drive = param ("Drive");
    const auto stored = drive.getValueString();

    // The editor's owned list keeps the control alive as long as the editor, and it sits on the
    // skin panel where the clicks below are aimed.
    auto* control = new Control (drive);
    e.owned.add (control);
    control->setBounds (100, 100, 40, 40);
    e.getSkinPanel()->addAndMakeVisible (control);

    struct Case { juce::ModifierKeys mods; bool doubleClick; bool paramReset; bool restores; };
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Shift-click restores even with parameter reset off; a plain click never restores; a double
    // click restores only when parameter reset is on.
    for (const auto& c : { Case { shift, false, false, true }, Case { left, false, true, false },
                           Case { left, true, true, true }, Case { left, true, false, false } })
    {
        // Each case first moves Drive away from its stored value, so a restore can be seen.
        modify();
        control->setParamReset (c.paramReset);
        const auto event = valtrune::test::mouseAt (*control, { 5, 5 }, c.mods);
        if (c.doubleClick)
            e.mouseDoubleClick (event);
        else
            e.mouseDown (event);
        settle();
        EXPECT_EQ (drive.getValueString() == stored, c.restores) << c.doubleClick << c.paramReset;
        if (c.restores)
        {
            EXPECT_EQ (e.getStatusBar()->getMessage(), "Drive: " + drive.getText());
        }
    }
}

TEST_F (EditorCommands, AClickOnThePresetNameOpensTheBrowser)
{
    // The skin's name field, as the skin's factory names it.
    struct NameFieldEditor : FakeSkinEditor
    {
        using FakeSkinEditor::FakeSkinEditor;
        std::unique_ptr<juce::Component> createSkinPanel (const juce::String& name) override
        {
            auto panel = FakeSkinEditor::createSkinPanel (name);
            // The field is added to the panel under the name "PresetNameDisplay", which is the one
            // getPresetNameDisplay finds.
            auto* field = new TextInput ("PresetNameDisplay");
            field->setBounds (300, 10, 200, 20);
            panel->addAndMakeVisible (field);
            owned.add (field);
            return panel;
        }
    };
    NameFieldEditor e (plugin(), true);
    e.initialise();
    e.editorShown();
    auto* field = e.getPresetNameDisplay();
    ASSERT_NE (field, nullptr);

    e.addToDesktop (0);
    e.setVisible (true);

    // The field edits on a click: the browser opens and the field keeps the keys.
    click (e, centreIn (e, *field));
    EXPECT_TRUE (e.getContentBrowser()->isVisible());
    EXPECT_TRUE (field->isBeingEdited());

    // A press inside the editing field places the caret and leaves the browser alone.
    auto* typing = field->getEditor();
    ASSERT_NE (typing, nullptr);
    e.mouseDown (valtrune::test::mouseAt (*typing, { 5, 5 }));
    EXPECT_TRUE (e.getContentBrowser()->isVisible());

    // A press on the field itself, outside its editor, closes the browser while the field goes on
    // editing.
    e.mouseDown (valtrune::test::mouseAt (*field, { 5, 5 }));
    EXPECT_FALSE (e.getContentBrowser()->isVisible());
    EXPECT_TRUE (field->isBeingEdited());
    e.removeFromDesktop();
}

TEST_F (EditorCommands, TheAboutEventShowsTheAboutBoxOverTheEditorAndCloseRemovesIt)
{
    auto& e = openEditor();
    e.handleEvent (nullptr, BasePluginEditor::aboutEvent);
    auto* about = e.getAboutWindow();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isShowing());
    // The about box takes the whole pop-up limit from getFloatingComponentMaxSize.
    int w = 0, h = 0;
    e.getFloatingComponentMaxSize (w, h);
    EXPECT_EQ (about->getWidth(), w);
    EXPECT_EQ (about->getHeight(), h);

    // On top of the skin: the centre of the editor belongs to the about box.
    const auto centre = e.getLocalBounds().getCentre();
    auto* hit = e.getComponentAt (centre);
    // The component hit at the editor's centre must be the about box, a child of it, or a
    // container of it.
    EXPECT_TRUE (hit == about || about->isParentOf (hit) || (hit != nullptr && hit->isParentOf (about)));

    // Closed from its own button: gone from the screen at once, deleted after the click.
    juce::Component::SafePointer<AboutWindow> weak (about);
    // Closing takes the box off the editor at once; the SafePointer shows that it still exists
    // until the message loop deletes it.
    e.aboutWindowClosed (about);
    EXPECT_EQ (e.getAboutWindow(), nullptr);
    ASSERT_NE (weak, nullptr) << "still inside its own callback";
    EXPECT_FALSE (weak->isShowing());
    settle();
    EXPECT_EQ (weak, nullptr);

    e.handleEvent (nullptr, BasePluginEditor::aboutEvent);
    weak = e.getAboutWindow();
    e.getAboutWindow()->getCloseButton().triggerClick();
    settle();
    EXPECT_EQ (e.getAboutWindow(), nullptr);
    EXPECT_EQ (weak, nullptr);

    // A second request replaces an open box.
    e.handleEvent (nullptr, BasePluginEditor::aboutEvent);
    juce::Component::SafePointer<AboutWindow> first (e.getAboutWindow());
    // Showing the box again while one is open deletes the first and shows a new one.
    e.showAboutWindow();
    settle();
    EXPECT_EQ (first, nullptr);
    EXPECT_TRUE (e.getAboutWindow()->isShowing());
}

TEST_F (EditorCommands, ThePresetNameShowsTheDiagnosticOnlyForItsCodeWord)
{
    struct NameEditor : FakeSkinEditor
    {
        using FakeSkinEditor::FakeSkinEditor;
        int getPresetNameParameterIndex() const override { return BasePlugin::presetNameIndex; }
    };
    RecordingValtrune::diagnostic = "build 42";
    NameEditor e (plugin(), true);
    e.initialise();

    auto& name = *plugin().getParameterManager().getParameter (BasePlugin::presetNameIndex);
    Control control (name);
    name.setValueFromString ("vandrix", true);
    // The status bar shows the name value followed by the product's diagnostic string, at skin
    // priority.
    e.controllerValueChanged (&control);
    EXPECT_EQ (e.getStatusBar()->getMessage(), "vandrix: build 42");
    EXPECT_EQ (e.getStatusBar()->getPriority(), BasePluginEditor::skinMessagePriority);
}

TEST_F (EditorCommands, ASingleAtSignShowsOnlyTheParametersName)
{
    auto& e = makeEditor();
    auto& name = *plugin().getParameterManager().getParameter (BasePlugin::presetNameIndex);
    name.setValueFromString ("@", true);
    // A value of "@" alone shows just the parameter's name.
    e.showParameterInStatusBar (&name, BasePluginEditor::parameterMessagePriority);
    EXPECT_EQ (e.getStatusBar()->getMessage(), plugin().getParameterName (BasePlugin::presetNameIndex));
}

TEST_F (EditorCommands, OversizedPopUpsAreCutToTheEditorAndStartAtItsCorner)
{
    auto& e = makeEditor();
    juce::Component popup;
    popup.setSize (2000, 1000);
    // The 2000 × 1000 pop-up asked for at (100, 100) ends at the editor's corner with exactly the
    // editor's size.
    e.showFloating (&popup, { 100, 100 }, nullptr, nullptr);
    EXPECT_EQ (popup.getBounds(), e.getLocalBounds());
    e.hideFloating (&popup);
}

TEST_F (EditorCommands, QualityChangesRefreshTheHostsDisplayAndSoundChangesDoNot)
{
    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++calls; }
        int calls = 0;
    } counter;

    auto& e = makeEditor();
    processor->addListener (&counter);
    auto* quality = plugin().getParameterManager().getParameter (BasePlugin::realtimeQualityIndex);
    ASSERT_NE (quality, nullptr);

    // A sound parameter such as Drive tells host listeners nothing, while the quality parameter
    // gives exactly one change notice.
    e.parameterChanged (&param ("Drive"));
    EXPECT_EQ (counter.calls, 0);
    e.parameterChanged (quality);
    EXPECT_EQ (counter.calls, 1);
    processor->removeListener (&counter);
}

// The host's wrapper answers a latency change by writing the latency into the plug-in's record on
// the thread that reports it, while the host may be switching the plug-in on from its own: a refresh
// of the parameter display must not claim a latency change. What the quality really changes in the
// latency the plug-in object reports itself.
TEST_F (EditorCommands, ParameterDisplayRefreshesClaimNoLatencyChange)
{
    struct Spy : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { details.push_back (d); }
        std::vector<ChangeDetails> details;
    } spy;

    auto& e = makeEditor();
    processor->addListener (&spy);

    auto& manager = plugin().getParameterManager();
    for (auto* parameter : { manager.getParameter (BasePlugin::realtimeQualityIndex),
                             manager.getParameter (BasePlugin::offlineQualityIndex) })
    {
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (parameter->getName().toStdString());

        spy.details.clear();
        // Each quality parameter gives one notice, marking parameter info as changed and latency
        // as unchanged.
        e.parameterChanged (parameter);
        ASSERT_EQ (spy.details.size(), 1u);
        EXPECT_FALSE (spy.details[0].latencyChanged);
        EXPECT_TRUE (spy.details[0].parameterInfoChanged);
    }

    processor->removeListener (&spy);
}

namespace
{
/** The product as installed: the signed factory package, so it starts on "Hot Rod". */
struct LoadedPresetCommands : EditorFixture
{
    LoadedPresetCommands()
    {
        const juce::File package (VALTRUNE_FACTORY_PACKAGE);
        const auto presets = appData().getChildFile ("Presets");
        // The package is copied into the Presets folder before the processor exists, so it is
        // loaded at start-up.
        presets.createDirectory();
        package.copyFileTo (presets.getChildFile (package.getFileName()));
        installSkins ({ "Big", "Small" });
        makeProcessor();
    }

    ContentResults& results() { return editor->getContentBrowser()->getResults(); }
    juce::String presetName() { return plugin().getPresetName (0); }

    /** The name of the results' row that many places from the named one. */
    juce::String rowFrom (const juce::String& name, int step)
    {
        // Finds the named row and returns the name of the row step places away; an unknown name or
        // a neighbour past either end gives an empty string.
        for (int i = 0; i < results().getNumRows(); ++i)
            if (results().getRowItem (i)->getName() == name)
                if (auto* item = results().getRowItem (i + step))
                    return item->getName();
        return {};
    }

    /** The host restores a state whose sound is the shipped preset of that name. */
    void restoreStateOf (const juce::String& name)
    {
        auto state = plugin().getStateAsXml();
        auto preset = juce::parseXML (juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets").getChildFile (name + ".vtprs2"));
        ASSERT_NE (preset, nullptr);
        // The shipped preset's XML, given its name, replaces every child of ParametersState, and
        // the whole state goes back through setStateFromXml as a host restore would send it.
        preset->setAttribute ("name", name);
        auto* parameters = state->getChildByName ("ParametersState");
        ASSERT_NE (parameters, nullptr);
        parameters->deleteAllChildElements();
        parameters->addChildElement (preset.release());
        plugin().setStateFromXml (*state);
    }
};
}

TEST_F (LoadedPresetCommands, NextAndPreviousMoveFromTheLoadedPresetInTheResultsOrder)
{
    struct Case { const char* loadedBy; std::function<void (LoadedPresetCommands&)> load; const char* name; };
    const Case cases[] = {
        { "start-up", [] (LoadedPresetCommands&) {}, "Hot Rod" },
        { "a restored state", [] (LoadedPresetCommands& f) { f.restoreStateOf ("Drum Smash"); }, "Drum Smash" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loadedBy);
        auto& e = makeEditor();
        e.editorShown();
        c.load (*this);
        // Once the preset is loaded, the results must select it, so next and previous start from
        // its row.
        valtrune::test::runMessageLoopFor (30);
        ASSERT_EQ (presetName(), c.name);
        ASSERT_NE (results().getSelectedItem(), nullptr);
        EXPECT_EQ (results().getSelectedItem()->getName(), c.name) << "the results show the loaded preset";

        const auto after = rowFrom (c.name, 1), before = rowFrom (c.name, -1);
        ASSERT_TRUE (after.isNotEmpty() && before.isNotEmpty());

        e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
        valtrune::test::runMessageLoopFor (30);
        EXPECT_EQ (presetName(), after);

        e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
        e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
        valtrune::test::runMessageLoopFor (30);
        EXPECT_EQ (presetName(), before);
    }
}

// When the host closes its window, nothing the editor asked stays open for the next window: every
// chooser and question ends as its Cancel would, and the browser itself stays as it was.
TEST_F (EditorCommands, ClosingTheHostsWindowEndsEveryOpenChooserAndQuestion)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");

    // Three things are left open: edit mode and a selected row let export open a file chooser, the
    // MIDI map's browse opens a second chooser, and a modified preset's move opens the alert.
    browser().open();
    browser().getEditModeButton().triggerClick();
    settle();
    results().selectIndex (0, ContentResults::singleSelect, ContentResults::leftClickCode, true);
    browser().getExportButton().triggerClick();
    e.getOptionsWindow()->show();
    auto& path = e.getMidiPage()->getMapBox().getPathComponent();
    path.buttonClicked (&path.getBrowseButton());
    modify();
    e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
    settle();

    const juce::Component* open[] = { browser().getFileChooser(), path.getChooser(), e.getPresetChangedAlert() };
    for (size_t i = 0; i < std::size (open); ++i)
    {
        ASSERT_NE (open[i], nullptr) << i;
        ASSERT_TRUE (open[i]->isShowing()) << open[i]->getTitle();
    }
    const auto before = parameterTexts();
    const auto presetBefore = presetName();

    // Hiding the editor closes all three; the alert ends as Cancel, so values and preset stay, and
    // the browser stays open.
    e.editorHidden();
    settle();

    for (auto* c : open)
        EXPECT_FALSE (c->isVisible()) << c->getTitle();
    EXPECT_EQ (parameterTexts(), before) << "the question was answered as Cancel";
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (presetName(), presetBefore);
}

// A window manager may take the keys from the window just before a click reaches it. A click then
// on something that takes no keys (the GUI button) leaves a half-typed rename open, as the same
// click does without a window manager; a click on a row still ends it.
TEST_F (EditorCommands, AClickOnWhatTakesNoKeysAfterTheWindowLostThemLeavesARenameOpen)
{
    auto& e = openEditor();
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    e.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    browser().getEditModeButton().triggerClick();
    settle();
    loadPreset ("Blues Lead");
    // Where the file would go if the rename went through: the preset's name plus the typed suffix.
    const auto renamed = plugin().getUserPresetsFolder (0).getChildFile ("Blues LeadHalf.vtprs2");

    results().startRename (false);
    auto* field = dynamic_cast<TypingField*> (&results().getRenameEditor());
    ASSERT_NE (field, nullptr);
    ASSERT_TRUE (field->hasKeyboardFocus (false));
    field->moveCaretToEnd();
    field->insertTextAtCaret ("Half");

    // The window loses the keys just before the click arrives, as a window manager may do.
    peer->handleFocusLoss();
    ASSERT_TRUE (field->isWaitingForTheWindow());
    // The GUI button takes no keys, so the rename keeps its field, focus and text, and no file is
    // written.
    click (e, centreIn (e, e.getStatusBar()->getGuiButton()));
    settle();
    EXPECT_TRUE (field->isVisible()) << "the rename ended";
    EXPECT_TRUE (field->hasKeyboardFocus (false));
    EXPECT_FALSE (renamed.exists());
    EXPECT_EQ (field->getText(), "Blues LeadHalf");

    // Not so a click on a row, which takes the keys: the rename goes through.
    peer->handleFocusLoss();
    auto& row = *results().getRowButton (0);
    // A row does take the keys, so the click ends the rename and the file is written under the new
    // name.
    click (e, centreIn (e, row));
    settle();
    EXPECT_FALSE (field->isVisible());
    EXPECT_TRUE (renamed.existsAsFile());
}

namespace
{
struct MenuRecorder : PopupMenuEx::Listener
{
    void popupMenuItemChosen (PopupMenuEx*, int, bool) override { ++chosen; }
    void popupMenuDismissed (PopupMenuEx*) override { ++dismissed; }
    int chosen = 0, dismissed = 0;
};
}

// A menu over the skin (a combo box's list, the modulation matrix's menu) or a status-bar page
// left open would still be there when the host opens the editor again.
TEST_F (EditorCommands, ClosingTheHostsWindowEndsAnOpenMenuAndTheOpenPopUp)
{
    auto& e = openEditor();
    ASSERT_NE (e.getSkinPanel(), nullptr);

    PopupMenuEx menu;
    menu.addItem (1, "Small");
    menu.addItem (2, "Big");
    MenuRecorder recorder;
    menu.addListener (&recorder);
    // The menu is shown over the skin panel, and the GUI button then opens a floating page as
    // well.
    menu.show (e.getSkinPanel(), { 10, 10, 100, 20 });
    ASSERT_TRUE (menu.isOpen());
    ASSERT_TRUE (menu.getComponent()->isShowing());

    e.getStatusBar()->getGuiButton().triggerClick();
    settle();
    ASSERT_NE (e.getFloatingComponent(), nullptr);

    // Hiding takes the menu off the screen and clears the floating page at once; after the message
    // loop runs, the listener has heard one dismissal and no choice.
    e.editorHidden();
    EXPECT_FALSE (menu.isOpen()) << "off the screen at once";
    EXPECT_EQ (e.getFloatingComponent(), nullptr);
    settle();
    EXPECT_EQ (recorder.dismissed, 1) << "its owner hears the menu went as after a click outside it";
    EXPECT_EQ (recorder.chosen, 0);
    EXPECT_FALSE (e.getStatusBar()->getGuiButton().getToggleState());
    // Any covering window left as a child of the editor must be hidden.
    for (auto* child : e.getChildren())
        if (dynamic_cast<ModalComponent::CoveringWindow*> (child) != nullptr)
        {
            EXPECT_FALSE (child->isVisible()) << "nothing covers the skin when the editor comes back";
        }
    menu.removeListener (&recorder);
}

TEST_F (EditorCommands, EscapeClosesTheParameterInformationAndTheAboutBox)
{
    auto& e = openEditor();
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);

    e.showParameterInfo (&param ("Drive"), e.getSkinPanel());
    ASSERT_NE (e.getParameterInfo(), nullptr);
    // Escape goes through the peer as a real key press and closes the parameter information, and
    // with it the floating component.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (e.getParameterInfo(), nullptr);
    EXPECT_EQ (e.getFloatingComponent(), nullptr);

    e.handleEvent (nullptr, BasePluginEditor::aboutEvent);
    ASSERT_NE (e.getAboutWindow(), nullptr);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (e.getAboutWindow(), nullptr);
}

// What the status bar says about a value is about the preset it was set in.
TEST_F (EditorCommands, APresetChangeReplacesAValueShownInTheStatusBar)
{
    auto& e = openEditor();
    loadPreset ("Blues Lead");

    Control control (param ("Drive"));
    param ("Drive").setValue (0.3f, true);
    e.controllerValueChanged (&control);
    ASSERT_TRUE (e.getStatusBar()->getMessage().startsWith ("Drive: "));
    // Clearing the modified flag lets the next move go ahead without the alert.
    plugin().resetPresetModified (0);

    e.handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
    settle();
    ASSERT_EQ (presetName(), "British Crunch");
    // The value shown for the old preset is cleared by the move.
    EXPECT_EQ (e.getStatusBar()->getMessage(), "");

    // A skin's message is no value: it stays.
    e.getStatusBar()->showPermanentMessage ("Loading skin...", BasePluginEditor::skinMessagePriority, true);
    // A permanent message at skin priority survives a preset move.
    e.handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent);
    settle();
    EXPECT_EQ (e.getStatusBar()->getMessage(), "Loading skin...");
}
