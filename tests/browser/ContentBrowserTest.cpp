/*
 * Tests that drive the preset browser through a shared fixture: its plugin, its editor, a user
 * preset folder on disk and the browser under test. Helpers open the browser, click or
 * double-click rows by name, run the message loop (settle) and answer open alerts with a button
 * code. Most tests check three things together: the names in the results rows, the files left in
 * the user folder, and the plugin's loaded preset name or parameter values. Tests that loop over
 * cases reset the browser at the end of each pass, so the next openBrowser starts from a fresh
 * one.
 */
#include "browser/ContentTagEditor.h"
#include "browser/CategoriesContainer.h"
#include "browser/CategoryComponent.h"
#include "browser/PackageImportExport.h"
#include "browser/PackageZip.h"
#include "tests/browser/BrowserTestRig.h"

using namespace browsertest;

namespace
{
// The lookup result is dereferenced with no null check, so the fixture's plugin must have a
// parameter of this name.
Parameter& gain (BasePlugin& plugin)
{
    return *plugin.getParameterManager().findParameterByName ("Preamp Gain");
}

// Reads every parameter value stored in the file and picks the gain entry by the parameter's
// index, giving a string that can be compared with getValueString.
juce::String gainInFile (BasePlugin& plugin, const juce::File& file)
{
    return presets::valuesOfPresetFile (plugin, file)[gain (plugin).getIndex()];
}
}

TEST_F (BrowserFixture, OpensOverFactoryAndUserPresetsInNaturalOrder)
{
    ASSERT_TRUE (packageWritten);
    // The user presets test natural order: "Mine 9" must come before "Mine 09", and "Mine 09"
    // before "Mine 10", so numbers are not compared as plain text.
    addUserPreset ("Mine 10", "Strength:Fuzz");
    addUserPreset ("Mine 9", "Strength:Clean");
    addUserPreset ("Mine 09", "Strength:Clean");
    // A temporary of a write in progress is hidden and is never a preset.
    userFolder().getChildFile (".Mine_temp1234.vtprs2").replaceWithText ("<Preset/>");

    // The dot-prefixed temporary is written before opening, so the scan is what must skip it.
    openBrowser();
    const auto names = rowNames();
    // The 27 factory presets plus the three user presets; the temporary adds no row.
    EXPECT_EQ (names.size(), 27 + 3);
    EXPECT_LT (names.indexOf ("Mine 9"), names.indexOf ("Mine 09"));
    EXPECT_LT (names.indexOf ("Mine 09"), names.indexOf ("Mine 10"));
    EXPECT_EQ (names.indexOf ("Bass Grit"), 0);
    EXPECT_EQ (names.indexOf (".Mine_temp1234"), -1);

    // The filter columns appear in this order, Strength before Destination.
    EXPECT_EQ (browser->getFilters().getCategoryNames(), juce::StringArray ({ "Strength", "Destination" }));
    EXPECT_TRUE (browser->getOkButton().isVisible());
    EXPECT_TRUE (browser->getToolbarRow().isVisible());
    // Delete and sample import belong to other modes and stay hidden while browsing.
    EXPECT_FALSE (browser->getDeleteButton().isVisible());
    EXPECT_FALSE (browser->getImportSamplesButton().isVisible());
}

TEST_F (BrowserFixture, ClickingAPresetLoadsItAndCancelRestoresTheRememberedSelection)
{
    addUserPreset ("Quiet", {}, "Console Kiss");
    openBrowser();
    // Closing with true accepts, and the browser remembers "Wall of Fuzz" as its selection.
    clickRow ("Wall of Fuzz");
    browser->close (true);

    browser->open();
    settle();
    // A single click loads at once: both the gain and the plugin's preset name follow each row
    // clicked.
    clickRow ("Quiet");
    EXPECT_EQ (gain (plugin).getValueString(), gainInFile (plugin, userFile ("Quiet")));
    EXPECT_EQ (plugin.getPresetName (0), "Quiet");
    clickRow ("Bass Grit");
    EXPECT_EQ (plugin.getPresetName (0), "Bass Grit");

    // Escape cancels. The browser hides and the selection returns to the one remembered at the
    // last accepted close, not the last row clicked.
    browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_FALSE (browser->isVisible());
    ASSERT_EQ (results().getSelectedItems().size(), 1);
    EXPECT_EQ (results().getSelectedItem()->getName(), "Wall of Fuzz");
}

TEST_F (BrowserFixture, SourceTogglesChooseWhatIsShown)
{
    addUserPreset ("Mine", "Strength:Fuzz");
    openBrowser();
    // Button 0 is the factory source and button 1 is the user source.
    auto& sources = browser->getSourcesPanel();
    ASSERT_EQ (sources.getNumSources(), 2);

    // With user only there is one row; with both on there are 27 + 1 = 28; with factory only there
    // are 27. When every button is turned off, all 28 come back rather than none.
    click (*sources.getSourceButton (1));   // User
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Mine" }));
    click (*sources.getSourceButton (0));   // and Factory
    EXPECT_EQ (rowNames().size(), 28);
    click (*sources.getSourceButton (1));
    EXPECT_EQ (rowNames().size(), 27);
    EXPECT_EQ (rowNames().indexOf ("Mine"), -1);
    click (*sources.getSourceButton (0));   // none on: everything
    EXPECT_EQ (rowNames().size(), 28);
}

TEST_F (BrowserFixture, FiltersNarrowTheResultsAcrossColumns)
{
    addUserPreset ("No Tags", {});
    openBrowser();

    // Only factory presets carry Fuzz, and the untagged user preset is left out.
    clickFilterTag ("Strength", "Fuzz");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Broken Speaker", "Fuzz Bass", "Room Mic Destroyer", "Wall of Fuzz" }));

    // The later column lists only the tags of what is left.
    auto* destination = browser->getFilters().getContainer().findColumn ("Destination");
    // The column is looked up again by name because it is rebuilt after the filter changes.
    ASSERT_NE (destination, nullptr);
    juce::StringArray listed;
    for (int i = 0; i < destination->getNumItems(); ++i)
        listed.add (destination->getItem (i)->getButtonText());
    EXPECT_EQ (listed, juce::StringArray ({ "Bass", "Drums", "Guitar", "Synth" }));

    clickFilterTag ("Destination", "Bass");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Fuzz Bass" }));

    // Off shows everything but keeps the selections.
    click (browser->getFilters().getOnOffButton());
    // Filters off shows all 28 rows but keeps the ticked tags, written as category:tag pairs
    // joined by semicolons, and turning the filters back on restores the narrowed list.
    EXPECT_EQ (rowNames().size(), 28);
    EXPECT_EQ (browser->getFilters().getSelectedTags().toString(), "Strength:Fuzz;Destination:Bass");
    click (browser->getFilters().getOnOffButton());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Fuzz Bass" }));
}

TEST_F (BrowserFixture, EditModeShowsOnlyUserPresetsAndDeletesTheSelectedFiles)
{
    addUserPreset ("Keep", "Strength:Warm");
    addUserPreset ("Drop A", "Strength:Fuzz");
    addUserPreset ("Drop B", "Strength:Fuzz");
    openBrowser();
    // Edit mode lists only the user presets, in name order, shows Delete and disables the factory
    // source button.
    click (browser->getEditModeButton());
    ASSERT_TRUE (browser->isEditing());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Drop A", "Drop B", "Keep" }));
    EXPECT_TRUE (browser->getDeleteButton().isVisible());
    EXPECT_FALSE (browser->getSourcesPanel().getSourceButton (0)->isEnabled());

    clickRow ("Drop A");
    // A ctrl-click adds a row to the selection instead of replacing it.
    clickRow ("Drop B", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (results().getNumSelected(), 2);

    // Answering No to the delete question leaves both files in place.
    click (browser->getDeleteButton());
    answer (browser->getOpenAlert(), Zor::AlertWindow::noCode);
    EXPECT_TRUE (userFile ("Drop A").existsAsFile());

    // The Delete key raises the same question; Yes removes both selected files and their rows,
    // leaving only Keep.
    browser->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    settle();
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Keep.vtprs2" }));
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Keep" }));

    // Leaving edit mode brings back the factory rows: 27 plus Keep.
    click (browser->getEditModeButton());
    EXPECT_FALSE (browser->isEditing());
    EXPECT_EQ (rowNames().size(), 28);
}

TEST_F (BrowserFixture, RenameInPlaceMovesTheFileAndNeverReplacesAnother)
{
    addUserPreset ("Old", "Strength:Fuzz");
    addUserPreset ("Other", "Strength:Warm");
    openBrowser();
    click (browser->getEditModeButton());

    // The refused names are a case-insensitive clash with another preset, a path with a slash, a
    // leading dot and spaces only. The last three share one message.
    struct Case { const char* typed; const char* message; };
    const Case refused[] = {
        { "OTHER", "Item with this name already exists." },
        { "../escape", "A preset name cannot be empty, start with a dot or contain slashes or control characters." },
        { ".hidden", "A preset name cannot be empty, start with a dot or contain slashes or control characters." },
        { "  ", "A preset name cannot be empty, start with a dot or contain slashes or control characters." },
    };
    for (const auto& c : refused)
    {
        // Each round opens the editor, confirms a bad name, dismisses the warning, checks that
        // editing is still open, then gives up with Escape. The folder must be unchanged every
        // time.
        doubleClickRow ("Old");
        ASSERT_TRUE (results().isRenaming());
        results().getRenameEditor().setText (c.typed);
        results().textEditorReturnKeyPressed (results().getRenameEditor());
        settle();
        auto* warning = results().getRenameWarning();
        ASSERT_NE (warning, nullptr) << c.typed;
        EXPECT_EQ (warning->getMessage(), c.message);
        answer (warning, Zor::AlertWindow::okCode);
        // The editor comes back with what was typed; Escape gives up.
        EXPECT_TRUE (results().isRenaming());
        results().textEditorEscapeKeyPressed (results().getRenameEditor());
        EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Old.vtprs2", "Other.vtprs2" })) << c.typed;
    }

    // A file of the name in other case that the list does not show yet is a collision too.
    userFolder().getChildFile ("sneaky.vtprs2").replaceWithText ("<Preset/>");
    // The lower-case file is written while the browser is open, so it has no row. "Sneaky" must
    // still be refused by comparing against the folder itself, and the existing file's text stays
    // untouched.
    doubleClickRow ("Old");
    results().getRenameEditor().setText ("Sneaky");
    results().textEditorReturnKeyPressed (results().getRenameEditor());
    settle();
    answer (results().getRenameWarning(), Zor::AlertWindow::okCode);
    results().textEditorEscapeKeyPressed (results().getRenameEditor());
    EXPECT_EQ (userFile ("sneaky").loadFileAsString(), "<Preset/>");

    // A good name moves the file, re-sorts the rows and changes the name the plugin reports for
    // its loaded preset.
    doubleClickRow ("Old");
    results().getRenameEditor().setText ("New 2");
    results().textEditorReturnKeyPressed (results().getRenameEditor());
    settle();
    EXPECT_EQ (results().getRenameWarning(), nullptr);
    EXPECT_FALSE (userFile ("Old").exists());
    EXPECT_TRUE (userFile ("New 2").existsAsFile());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "New 2", "Other" }));
    EXPECT_EQ (plugin.getPresetName (0), "New 2");

    // Only a change of case of the item's own name passes the name check.
    doubleClickRow ("New 2");
    // Renaming to a case variant of its own name is allowed, and the file on disk takes the new
    // case.
    results().getRenameEditor().setText ("NEW 2");
    results().textEditorReturnKeyPressed (results().getRenameEditor());
    settle();
    EXPECT_TRUE (userFile ("NEW 2").existsAsFile());
    EXPECT_FALSE (userFile ("New 2").exists());
}

TEST_F (BrowserFixture, SaveAsWritesTheCurrentSettingsWithTheTickedTags)
{
    openBrowser();
    browser->close (true);
    results().clearSelection();
    // The selection is cleared and the gain changed after closing, so the saved file has to record
    // 42 and the name field has no selected preset to copy.
    gain (plugin).setValue (42.0f, true);

    // Save As swaps the toolbar for the save row, proposes "New Preset" and shows no rows.
    browser->enterSaveAsMode();
    settle();
    EXPECT_EQ (browser->getMode(), ContentBrowser::saveAsMode);
    EXPECT_TRUE (browser->getSaveAsRow().isVisible());
    EXPECT_FALSE (browser->getToolbarRow().isVisible());
    EXPECT_EQ (browser->getNameField().getText(), "New Preset");
    EXPECT_EQ (rowNames(), juce::StringArray());

    browser->getNameField().setText ("My Sound");
    // Saving writes the file with the current gain, closes the browser and selects the new item by
    // name.
    click (browser->getSaveButton());
    ASSERT_TRUE (userFile ("My Sound").existsAsFile());
    EXPECT_EQ (gainInFile (plugin, userFile ("My Sound")), gain (plugin).getValueString());
    EXPECT_FALSE (browser->isVisible());
    ASSERT_NE (results().getSelectedItem(), nullptr);
    EXPECT_EQ (results().getSelectedItem()->getName(), "My Sound");
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "My Sound.vtprs2" }));
}

TEST_F (BrowserFixture, SaveAsOverAnExistingNameAsksAndReplacesTheFileWhole)
{
    const auto old = addUserPreset ("Init", "Strength:Warm", "Console Kiss");
    // The old file's text is kept so that answering No can be shown to leave it unchanged to the
    // byte.
    const auto oldText = old.loadFileAsString();
    openBrowser();
    browser->close (true);
    gain (plugin).setValue (77.0f, true);

    browser->enterSaveAsMode();
    settle();
    // "init" differs from "Init" only in case, so it counts as taken and the overwrite question is
    // asked; after No the browser stays open in Save As.
    browser->getNameField().setText ("init");
    browser->textEditorReturnKeyPressed (browser->getNameField());
    settle();
    auto* alert = browser->getOpenAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getMessage(), "Preset already exists.\nDo you want to overwrite it?");
    answer (alert, Zor::AlertWindow::noCode);
    EXPECT_EQ (old.loadFileAsString(), oldText);
    EXPECT_TRUE (browser->isVisible());

    click (browser->getSaveButton());
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    // Yes replaces the file whole: only "init.vtprs2" remains, in the typed case, holding the new
    // gain, and the saved item is selected.
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "init.vtprs2" }));
    EXPECT_EQ (gainInFile (plugin, userFile ("init")), gain (plugin).getValueString());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (results().getSelectedItem()->getName(), "init");
}

TEST_F (BrowserFixture, SaveAsRefusesNamesOutsideTheFolderAndLeavesItAsItWas)
{
    addUserPreset ("Keep");
    openBrowser();
    browser->close (true);

    // Each bad name has a parent reference, a slash, a leading dot, nothing at all or a control
    // character. Each gets an alert, nothing is written in the folder or above it, and the browser
    // is closed before the next try.
    for (const char* bad : { "../Escape", "a/b", ".dot", "", "tab\there" })
    {
        browser->enterSaveAsMode();
        settle();
        browser->getNameField().setText (bad);
        click (browser->getSaveButton());
        auto* alert = browser->getOpenAlert();
        ASSERT_NE (alert, nullptr) << bad;
        answer (alert, Zor::AlertWindow::okCode);
        EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Keep.vtprs2" })) << bad;
        EXPECT_FALSE (userFolder().getParentDirectory().getChildFile ("Escape.vtprs2").exists());
        browser->close (false);
    }
}

TEST_F (BrowserFixture, SaveAsIsNotOfferedWithoutAUserSource)
{
    // A browser built with the factory source alone has no user folder to save into, so the
    // toolbar stays hidden and Save As is not entered.
    browser = std::make_unique<ContentBrowser> (plugin, "Presets", plugin.getPackageFileExtension());
    browser->addContentSource (plugin.getFactoryPresetSource());
    editor.addChildComponent (*browser);
    browser->open();
    settle();
    EXPECT_FALSE (browser->getToolbarRow().isVisible());
    browser->enterSaveAsMode();
    EXPECT_EQ (browser->getMode(), ContentBrowser::browseMode);
}

TEST_F (BrowserFixture, DockedTheBrowserLeavesReturnAndEscapeAlone)
{
    openBrowser();
    browser->setWindowed (false);
    EXPECT_FALSE (browser->getWindowedRow().isVisible());
    // Docked, the browser does not consume Escape or Return, and neither key closes it.
    EXPECT_FALSE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (browser->isVisible());
}

TEST_F (BrowserFixture, RememberedItemSurvivesARescanThatDeletedIt)
{
    addUserPreset ("Fleeting");
    openBrowser();
    clickRow ("Fleeting");
    browser->close (true);
    browser->open();
    settle();

    // The file goes behind the browser's back and a rescan drops its item.
    userFile ("Fleeting").deleteFile();
    // Turning the user source off and on again rescans it, and the deleted file's item goes away.
    click (*browser->getSourcesPanel().getSourceButton (1));
    click (*browser->getSourcesPanel().getSourceButton (1));
    // Cancelling would restore the remembered item, but that item no longer exists, so nothing
    // ends up selected.
    browser->close (false);
    EXPECT_EQ (results().getSelectedItem(), nullptr);
}

TEST_F (BrowserFixture, EveryFailureIsToldAndLeavesTheFolderAsItWas)
{
    addUserPreset ("Vanishing");
    addUserPreset ("Moved Away");
    userFolder().getChildFile ("Broken.vtprs2").replaceWithText ("not a preset at all");
    openBrowser();
    click (browser->getEditModeButton());

    // Checks the browser's own alert first and then the rename warning, matches the title,
    // requires the alert to be showing, then dismisses it with OK.
    const auto expectAlert = [this] (const juce::String& title)
    {
        auto* alert = browser->getOpenAlert();
        if (alert == nullptr)
            alert = results().getRenameWarning();
        ASSERT_NE (alert, nullptr) << title;
        EXPECT_EQ (alert->getWindowTitle(), title);
        EXPECT_TRUE (alert->isShowing()) << title;   // even when the browser closed first
        answer (alert, Zor::AlertWindow::okCode);
    };

    // Loading a file that holds no preset.
    clickRow ("Broken");
    // The file exists but does not hold a preset, so loading it fails.
    expectAlert ("Load failed");

    // Deleting a preset whose file went behind the browser's back: its row stays.
    userFile ("Vanishing").deleteFile();
    // The file was deleted after the scan, so the click fails to load and the later delete fails
    // as well; the row stays listed.
    clickRow ("Vanishing");
    expectAlert ("Load failed");
    click (browser->getDeleteButton());
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    expectAlert ("Delete failed");
    EXPECT_GE (rowOf ("Vanishing"), 0);

    // Renaming one whose file is gone.
    userFile ("Moved Away").deleteFile();
    // A double click first tries to load the missing file, then a rename of it fails without
    // creating the new name.
    doubleClickRow ("Moved Away");
    expectAlert ("Load failed");
    results().getRenameEditor().setText ("Somewhere");
    results().textEditorReturnKeyPressed (results().getRenameEditor());
    settle();
    expectAlert ("Rename failed");
    EXPECT_FALSE (userFile ("Somewhere").exists());
    // Edit mode is left and the browser closed before the Save As case.
    click (browser->getEditModeButton());
    browser->close (true);

    // Saving over a name that a folder holds: asked, refused, and the folder stays with what it holds.
    userFolder().getChildFile ("Thing.vtprs2/keep.txt").create();
    // "Thing.vtprs2" is a folder holding a file. The name counts as taken, so the overwrite
    // question is asked; Yes still fails with Save failed, and the folder and its file survive.
    // Vanishing and Moved Away are gone by now, so only Broken is left.
    browser->enterSaveAsMode();
    settle();
    browser->getNameField().setText ("Thing");
    click (browser->getSaveButton());
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    expectAlert ("Save failed");
    EXPECT_TRUE (userFolder().getChildFile ("Thing.vtprs2/keep.txt").existsAsFile());
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Broken.vtprs2" }));
}

// Sources delete their items on a rescan, on going inactive and on a removal; the browser's rows and
// shown items must let go of them first, and a selection comes back by name.
TEST_F (BrowserFixture, ItemsDeletedByTheirSourceLeaveNothingPointingAtThem)
{
    addUserPreset ("Stays", "Strength:Fuzz");
    addUserPreset ("Goes", "Strength:Fuzz");
    openBrowser();
    // The user source is used to find items directly, bypassing the browser.
    auto& user = *plugin.getUserPresetSource();

    clickRow ("Stays");
    // Factory only makes the user source delete its items, so the row for "Stays" and the
    // selection pointing at it must both be cleared.
    click (*browser->getSourcesPanel().getSourceButton (0));   // Factory only: the user items are deleted
    EXPECT_EQ (rowNames().indexOf ("Stays"), -1);
    EXPECT_EQ (results().getSelectedItem(), nullptr);
    // A second click turns factory off as well, which shows everything again from a rescan. The
    // new "Stays" item comes from the user source and loads when clicked.
    click (*browser->getSourcesPanel().getSourceButton (0));   // none: all again, rescanned
    clickRow ("Stays");
    EXPECT_TRUE (results().getSelectedItem()->isFromSource (&user));
    EXPECT_EQ (plugin.getPresetName (0), "Stays");

    // Removed behind the results' back: its row and its place among the shown items go with it.
    auto* goes = user.findItemNamed ("Goes");
    // remove() on the source item removes it behind the results. Its row and its entry among the
    // shown items must go, and a later filter must list "Stays" but not "Goes".
    ASSERT_NE (goes, nullptr);
    ASSERT_TRUE (goes->remove());
    EXPECT_EQ (rowNames().indexOf ("Goes"), -1);
    EXPECT_FALSE (browser->getShownItems().contains (goes));
    clickFilterTag ("Strength", "Fuzz");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Broken Speaker", "Fuzz Bass", "Room Mic Destroyer", "Stays", "Wall of Fuzz" }));
}

TEST_F (BrowserFixture, ListenersHearOpenCloseAndEditMode)
{
    struct Recorder : ContentBrowser::Listener
    {
        void browserOpened (ContentBrowser*) override                          { events.add ("opened"); }
        void browserClosed (ContentBrowser*, int mode, bool accepted) override
        {
            events.add ("closed " + juce::String (mode) + (accepted ? " accepted" : " cancelled"));
        }
        void browserEditModeChanged (ContentBrowser*, bool on) override        { events.add (on ? "edit on" : "edit off"); }
        juce::StringArray events;
    } recorder;

    addUserPreset ("Mine");
    openBrowser();
    browser->addListener (&recorder);

    // The event string below follows this sequence: the double click accepts (mode 0), Cancel
    // closes browsing, Save As is cancelled (reported as mode 1), edit mode is toggled on and off,
    // and Return accepts the marked row.
    doubleClickRow ("Hot Rod");                 // a double click takes the preset
    browser->open();
    click (browser->getCancelButton());
    browser->enterSaveAsMode();
    settle();
    click (browser->getSaveCancelButton());
    browser->open();
    click (browser->getEditModeButton());
    click (browser->getEditModeButton());
    // In a windowed browser, Return is consumed and accepts the preset the double click loaded.
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    settle();

    EXPECT_EQ (recorder.events.joinIntoString (", "),
               "closed 0 accepted, opened, closed 0 cancelled, opened, closed 1 cancelled, opened, edit on, edit off, "
               "closed 0 accepted");
    EXPECT_EQ (plugin.getPresetName (0), "Hot Rod");
    browser->removeListener (&recorder);
}

// A preset file name may take 255 bytes; the longest name the browser takes must save, and one longer is
// refused with the reason before anything is written.
TEST_F (BrowserFixture, TheLongestNameTheBrowserTakesSaves)
{
    openBrowser();
    browser->close (true);
    // 255 - 7 = 248 characters, so the name plus ".vtprs2" fills exactly 255.
    const auto longest = juce::String::repeatedString ("n", 255 - juce::String (".vtprs2").length());

    browser->enterSaveAsMode();
    settle();
    // 249 characters are refused with the length message, and nothing is written.
    browser->getNameField().setText (longest + "n");
    click (browser->getSaveButton());
    auto* alert = browser->getOpenAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getMessage(), "A preset name can be at most 248 characters long (fewer with letters outside A to Z).");
    answer (alert, Zor::AlertWindow::okCode);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray());

    // 248 characters save as a single file.
    browser->getNameField().setText (longest);
    click (browser->getSaveButton());
    EXPECT_EQ (browser->getOpenAlert(), nullptr);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ longest + ".vtprs2" }));

    // Saved again over itself, and its tags written, through the same short temporaries.
    browser->enterSaveAsMode();
    settle();
    browser->getNameField().setText (longest);
    // Saving over itself asks first. Afterwards, and after its tags are written, the folder still
    // holds only that file, so no temporary is left behind.
    click (browser->getSaveButton());
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ longest + ".vtprs2" }));
    EXPECT_TRUE (Preset::writeTagsToFile (userFile (longest), TagCategories ("Strength:Fuzz")));
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ longest + ".vtprs2" }));
}

// After "the name will not do", the name field has the keys again: select, delete, type, Return.
TEST_F (BrowserFixture, AfterABadNameTheNameFieldHasTheKeysAgain)
{
    addUserPreset ("Keep");
    openBrowser();
    browser->close (true);
    browser->enterSaveAsMode();
    settle();
    // Entering Save As gives the name field the keyboard focus.
    auto& field = browser->getNameField();
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    field.setText ("");
    // Keys go through the window's peer, the way a real keystroke arrives, rather than being
    // called on the field directly.
    editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    auto* alert = browser->getOpenAlert();
    ASSERT_NE (alert, nullptr);
    answer (alert, Zor::AlertWindow::okCode);
    // Once the empty-name alert is dismissed, the focus is back in the field, so the typed
    // characters and the final Return reach it and the preset saves.
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    for (auto c : juce::String ("Warm Again"))
        editor.getPeer()->handleKeyPress (juce::KeyPress (0, {}, c));
    editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_TRUE (userFile ("Warm Again").existsAsFile()) << field.getText();
}

// A question about presets (delete, overwrite on Save As, a name taken on import) sits where the
// rows it asks about stay in sight.
TEST_F (BrowserFixture, QuestionsLeaveTheRowsTheyAskAboutInSight)
{
    // Sixteen presets make the list tall enough to have a row under the window's centre.
    // Zero-padding makes text order and number order agree.
    for (int i = 1; i <= 16; ++i)
        addUserPreset ("Preset " + juce::String (i).paddedLeft ('0', 2));
    valtrune::test::ScopedTempFolder outside;

    // prepare puts the browser in the case's mode, ask raises the question about the given preset,
    // and declined is the answer that must leave that preset's file in place.
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void (const juce::String&)> ask;
        int declined;
    };
    // The two rename cases reuse renameInPlace: one renames to the name of another existing
    // preset, the other to a name with a slash.
    const Case cases[] = {
        { "delete", [this] { click (browser->getEditModeButton()); },
          [this] (const juce::String& name) { clickRow (name); click (browser->getDeleteButton()); }, Zor::AlertWindow::noCode },
        { "overwrite", [this] { browser->close (true); browser->enterSaveAsMode(); settle(); },
          [this] (const juce::String& name) {
              browser->getNameField().setText (name);
              browser->textEditorReturnKeyPressed (browser->getNameField());
              settle(); }, Zor::AlertWindow::noCode },
        { "import", [this] { click (browser->getEditModeButton()); },
          [this, &outside] (const juce::String& name) {
              // The package holds a copy of the very file asked about, so the import meets a taken
              // name. The file asker hands the package straight back instead of showing a chooser.
              const auto package = outside.folder().getChildFile (name + ".vtzip");
              ASSERT_TRUE (writeZipFile (package, { userFile (name) }, 9));
              browser->setFileAsker ([package] (const ContentBrowser::FileRequest&, std::function<void (const juce::File&)> chosen) { chosen (package); });
              click (browser->getImportButton()); }, Zor::AlertWindow::cancelCode },
        { "rename to a taken name", [this] { click (browser->getEditModeButton()); },
          [this] (const juce::String& name) { renameInPlace (name, name == "Preset 01" ? "Preset 02" : "Preset 01"); },
          Zor::AlertWindow::okCode },
        { "rename to a refused name", [this] { click (browser->getEditModeButton()); },
          [this] (const juce::String& name) { renameInPlace (name, "a/b"); }, Zor::AlertWindow::okCode },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openBrowser();
        c.prepare();

        // The row nearest the middle, where a centred question would cover it.
        juce::String name;
        juce::Rectangle<int> rowArea;
        // Picks the row whose centre is nearest the editor's centre, in editor coordinates.
        for (int i = 0; i < results().getNumRows(); ++i)
        {
            auto* row = results().getRowButton (i);
            const auto area = editor.getLocalArea (row, row->getLocalBounds());
            if (name.isEmpty() || area.getCentre().getDistanceFrom (editor.getLocalBounds().getCentre())
                                      < rowArea.getCentre().getDistanceFrom (editor.getLocalBounds().getCentre()))
            {
                name = results().getRowItem (i)->getName();
                rowArea = area;
            }
        }

        c.ask (name);
        // An import clash is asked by the import/export helper's replace prompt, not by the
        // browser's alert.
        auto* alert = browser->getOpenAlert();
        if (alert == nullptr)
            alert = browser->getPackageImportExport().getReplacePrompt();
        ASSERT_NE (alert, nullptr);
        const auto alertArea = editor.getLocalArea (alert->getParentComponent(), alert->getBounds());
        // centred is where the same alert would sit if centred. The assertion makes sure the case
        // really tests something: a centred alert would hide the row.
        const auto centred = alertArea.withCentre (editor.getLocalBounds().getCentre());
        ASSERT_TRUE (centred.intersects (rowArea)) << "the case shows nothing: the centre does not cover the row";

        // The actual alert must miss the row and still fit inside the editor.
        EXPECT_FALSE (alertArea.intersects (rowArea)) << "the question covers the row it asks about";
        EXPECT_TRUE (editor.getLocalBounds().contains (alertArea));
        answer (alert, c.declined);
        // The declining answer must leave the file in place.
        EXPECT_TRUE (userFile (name).existsAsFile());
        browser.reset();
    }
}

// Whatever the view does, the loaded preset stays marked when nothing else is, and next and
// previous go from it: not from the top, nor from a preset that was only imported.
TEST_F (BrowserFixture, TheLoadedPresetStaysTheReferenceWhateverTheViewDoes)
{
    addUserPreset ("Alpha", "Strength:Clean");
    valtrune::test::ScopedTempFolder outside;
    // The package brings in a copy of Alpha under a new name.
    const auto package = outside.folder().getChildFile ("in.vtzip");
    const auto brought = outside.folder().getChildFile ("Brought In.vtprs2");
    userFile ("Alpha").copyFileTo (brought);
    ASSERT_TRUE (writeZipFile (package, { brought }, 9));

    struct Case
    {
        const char* name;
        std::function<void()> change;
        // After an import the selection is the imported presets, so the check that the loaded
        // preset is marked is skipped for that case.
        bool loadedMarked = true;
    };
    const Case cases[] = {
        { "a filter tag on and off", [this] { clickFilterTag ("Strength", "Clean"); clickFilterTag ("Strength", "Clean"); } },
        { "Save As left by browsing", [this] { browser->enterSaveAsMode(); settle(); browser->open(); settle(); } },
        { "Save As cancelled", [this] { browser->enterSaveAsMode(); settle(); click (browser->getSaveCancelButton()); browser->open(); settle(); } },
        { "Edit Mode on and off", [this] { click (browser->getEditModeButton()); click (browser->getEditModeButton()); } },
        { "an import", [this, package] {
              click (browser->getEditModeButton());
              browser->setFileAsker ([package] (const ContentBrowser::FileRequest&, std::function<void (const juce::File&)> chosen) { chosen (package); });
              click (browser->getImportButton());
              click (browser->getEditModeButton()); }, false },
    };

    for (const auto& c : cases)
    {
        for (const bool next : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (next ? ", next" : ", previous"));
            // Deleting the imported copy lets each pass import it afresh.
            userFile ("Brought In").deleteFile();
            openBrowser();
            clickRow ("Hot Rod");
            // The expected preset is the row next to "Hot Rod" before the change, since next and
            // previous must step from the loaded preset.
            const auto expected = results().getRowItem (rowOf ("Hot Rod") + (next ? 1 : -1))->getName();

            c.change();
            if (c.loadedMarked)
            {
                ASSERT_NE (results().getSelectedItem(), nullptr);
                EXPECT_EQ (results().getSelectedItem()->getName(), "Hot Rod");
            }

            // Steps from the loaded preset and loads its neighbour.
            EXPECT_TRUE (browser->selectItemNextToLoaded (next));
            settle();
            EXPECT_EQ (plugin.getPresetName (0), expected);
            browser.reset();
        }
    }
}

// With the loaded preset not in the rows (a filter hides it), next and previous go to the rows
// that would stand beside it; with none on that side the loaded preset stays.
TEST_F (BrowserFixture, NextAndPreviousOfAHiddenLoadedPresetGoToItsNeighboursInOrder)
{
    struct Case { const char* tag; bool next; const char* expected; };
    // When the filter hides "Hot Rod", next and previous go to the nearest shown preset that would
    // stand on that side of it in the full order. For Clean going next, the expected name is "Hot
    // Rod" itself.
    for (const auto& [tag, next, expected] : { Case { "Warm", true, "Kick Thump" }, Case { "Warm", false, "Gentle Warmth" },
                                               Case { "Clean", true, "Hot Rod" }, Case { "Clean", false, "Console Kiss" } })
    {
        SCOPED_TRACE (juce::String (tag) + (next ? ", next" : ", previous"));
        openBrowser();
        clickRow ("Hot Rod");
        clickFilterTag ("Strength", tag);
        // The precondition: the loaded preset has no row.
        ASSERT_EQ (rowOf ("Hot Rod"), -1);

        EXPECT_TRUE (browser->selectItemNextToLoaded (next));
        settle();
        EXPECT_EQ (plugin.getPresetName (0), expected);
        browser.reset();
    }
}

// A user preset saved under a factory preset's name is a second preset, not the same one: next and
// previous pass from the one to the other and on, whichever road loaded it (a click, Save As with
// the name it proposes, a browse cancelled after the namesake was auditioned), and the one loaded
// is the one marked.
TEST_F (BrowserFixture, NamesakesOfTwoSourcesAreTwoPresetsForNextAndPrevious)
{
    // Each case finishes with the user "Hot Rod" loaded, by a different route.
    struct Case { const char* name; std::function<void()> loadUserHotRod; };
    const Case cases[] = {
        { "clicked", [this] {
              addUserPreset ("Hot Rod");
              openBrowser();
              results().selectItem (plugin.getUserPresetSource()->findItemNamed ("Hot Rod"), true, true); } },
        { "saved over the factory preset's name", [this] {
              openBrowser();
              clickRow ("Hot Rod");
              browser->close (true);
              browser->enterSaveAsMode();
              settle();
              // Save As proposes the loaded factory preset's name, and Return saves a user
              // namesake.
              ASSERT_EQ (browser->getNameField().getText(), "Hot Rod");
              browser->textEditorReturnKeyPressed (browser->getNameField()); } },
        { "left by Cancel after the factory one was auditioned", [this] {
              addUserPreset ("Hot Rod");
              openBrowser();
              results().selectItem (plugin.getUserPresetSource()->findItemNamed ("Hot Rod"), true, true);
              browser->close (true);
              browser->open();
              settle();
              // The factory namesake is auditioned, and the cancelled close brings back the user
              // one.
              results().selectItem (plugin.getFactoryPresetSource()->findItemNamed ("Hot Rod"), true, true);
              settle();
              browser->close (false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removing the user file makes every case start with no namesake.
        userFile ("Hot Rod").deleteFile();
        c.loadUserHotRod();
        settle();
        ASSERT_TRUE (userFile ("Hot Rod").existsAsFile());

        const auto names = rowNames();
        const int factoryRow = names.indexOf ("Hot Rod");
        // The user namesake sits directly after the factory one.
        ASSERT_EQ (names[factoryRow + 1], "Hot Rod");
        ASSERT_TRUE (results().getRowItem (factoryRow)->isFromSource (plugin.getFactoryPresetSource()));
        auto* userItem = results().getRowItem (factoryRow + 1);
        ASSERT_TRUE (userItem->isFromSource (plugin.getUserPresetSource()));
        // Only the user namesake counts as loaded, though both have the same name.
        EXPECT_TRUE (browser->isLoadedItem (*userItem));
        EXPECT_FALSE (browser->isLoadedItem (*results().getRowItem (factoryRow)));

        // From the user's "Hot Rod": next, then back over both namesakes, then forward again.
        const std::pair<bool, int> steps[] = { { true, factoryRow + 2 }, { false, factoryRow + 1 }, { false, factoryRow },
                                               { false, factoryRow - 1 }, { true, factoryRow }, { true, factoryRow + 1 } };
        // From row f+1 the steps go to f+2, f+1, f (factory), f-1, f and f+1. Each check confirms
        // the loaded item and the selected item match.
        int from = factoryRow + 1;
        for (const auto& [next, row] : steps)
        {
            EXPECT_TRUE (browser->selectItemNextToLoaded (next));
            settle();
            auto* expected = results().getRowItem (row);
            EXPECT_EQ (plugin.getPresetName (0), expected->getName()) << (next ? "next" : "previous") << " from row " << from;
            EXPECT_TRUE (browser->isLoadedItem (*expected)) << "row " << row;
            EXPECT_EQ (results().getSelectedItem(), expected) << "row " << row;
            from = row;
        }
        browser.reset();
    }
}

// After a chooser or a question ends (Export saved or left by Escape, Import left by Escape, an
// import whose clash was cancelled or skipped, Delete answered No), the arrow keys move through the
// results again from the row that was marked; after an import, from the presets it brought in.
TEST_F (BrowserFixture, AfterAChooserOrQuestionTheArrowKeysMoveThroughTheResults)
{
    addUserPreset ("Alpha");
    addUserPreset ("Beta");
    addUserPreset ("Gamma");
    valtrune::test::ScopedTempFolder outside;
    // Sends the key through the window's peer and then lets the browser finish handling it.
    const auto press = [this] (const juce::KeyPress& key) { editor.getPeer()->handleKeyPress (key); settle(); };
    const auto clash = outside.folder().getChildFile ("clash.vtzip");
    // One package holds Gamma, which is already in the folder and clashes; the other holds a new
    // preset, Delta.
    ASSERT_TRUE (writeZipFile (clash, { userFile ("Gamma") }, 9));
    const auto fresh = outside.folder().getChildFile ("Delta.vtprs2");
    userFile ("Gamma").copyFileTo (fresh);
    const auto freshPackage = outside.folder().getChildFile ("fresh.vtzip");
    ASSERT_TRUE (writeZipFile (freshPackage, { fresh }, 9));
    // Types the package path into the file chooser's name field and confirms it with Return.
    const auto importTyped = [&] (const juce::File& package)
    {
        click (browser->getImportButton());
        browser->getFileChooser()->getNameField().setText (package.getFullPathName());
        press (juce::KeyPress (juce::KeyPress::returnKey));
    };
    const auto answerClash = [&] (int code)
    {
        auto* prompt = browser->getPackageImportExport().getReplacePrompt();
        ASSERT_NE (prompt, nullptr);
        answer (prompt, code);
    };

    // Alpha is marked, so Down normally goes to Beta. After Delta is imported it is marked
    // instead; Down then goes to Gamma, since the rows read Alpha, Beta, Delta, Gamma.
    struct Ending { const char* how; std::function<void()> end; const char* after = "Beta"; };
    const Ending endings[] = {
        { "Import clash cancelled", [&] { importTyped (clash); answerClash (Zor::AlertWindow::cancelCode); } },
        { "Import clash skipped", [&] { importTyped (clash); answerClash (Zor::AlertWindow::skipCode); } },
        { "Import of a new preset", [&] { importTyped (freshPackage); }, "Gamma" },
        { "Export saved", [&] {
              click (browser->getExportButton());
              browser->getFileChooser()->getNameField().setText (outside.folder().getChildFile ("out").getFullPathName());
              press (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "Export left by Escape", [&] { click (browser->getExportButton()); press (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Import left by Escape", [&] { click (browser->getImportButton()); press (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Delete answered No", [&] { click (browser->getDeleteButton()); answer (browser->getOpenAlert(), Zor::AlertWindow::noCode); } },
    };

    for (const auto& [how, end, after] : endings)
    {
        SCOPED_TRACE (how);
        userFile ("Delta").deleteFile();
        openBrowser();
        click (browser->getEditModeButton());
        clickRow ("Alpha");
        // A click on a toolbar button gives the focus to the browser, as it does in a host.
        browser->grabKeyboardFocus();

        end();
        // No alert or chooser is left open to take the Down key.
        EXPECT_EQ (browser->getOpenAlert(), nullptr);
        EXPECT_FALSE (browser->getFileChooser() != nullptr && browser->getFileChooser()->isVisible());
        press (juce::KeyPress (juce::KeyPress::downKey));
        ASSERT_NE (results().getSelectedItem(), nullptr);
        EXPECT_EQ (results().getSelectedItem()->getName(), juce::String (after));
        browser.reset();
    }
}

// An import that brings nothing in (its one clash cancelled or skipped) marks again every row that
// was marked before it, not only the loaded preset's.
TEST_F (BrowserFixture, AnImportThatBringsNothingInMarksAgainTheRowsMarkedBefore)
{
    addUserPreset ("Alpha");
    addUserPreset ("Beta");
    addUserPreset ("Gamma");
    valtrune::test::ScopedTempFolder outside;
    const auto clash = outside.folder().getChildFile ("clash.vtzip");
    // The package clashes with Beta, which is not among the marked rows.
    ASSERT_TRUE (writeZipFile (clash, { userFile ("Beta") }, 9));
    const auto markedNames = [this] {
        juce::StringArray names;
        for (auto* item : results().getSelectedItems())
            names.add (item->getName());
        return names.joinIntoString (", ");
    };

    for (const int code : { Zor::AlertWindow::cancelCode, Zor::AlertWindow::skipCode })
    {
        SCOPED_TRACE (code);
        openBrowser();
        click (browser->getEditModeButton());
        clickRow ("Alpha");
        // The marked rows are Alpha and Gamma; loading marks only one of them.
        clickRow ("Gamma", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
        ASSERT_EQ (markedNames(), "Alpha, Gamma");

        click (browser->getImportButton());
        browser->getFileChooser()->getNameField().setText (clash.getFullPathName());
        editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
        auto* prompt = browser->getPackageImportExport().getReplacePrompt();
        ASSERT_NE (prompt, nullptr);
        answer (prompt, code);

        EXPECT_EQ (browser->getOpenAlert(), nullptr);
        // Cancelling or skipping the only clash imports nothing, and both rows are marked again.
        EXPECT_EQ (markedNames(), "Alpha, Gamma");
        browser.reset();
    }
}

// In Save As, a click on a tag (or anywhere on the browser that takes no keys itself) leaves the
// keys with the name, which goes on where the typing stopped.
TEST_F (BrowserFixture, SaveAsTypingGoesOnAfterATagIsClicked)
{
    openBrowser();
    browser->close (true);
    browser->enterSaveAsMode();
    settle();
    auto& field = browser->getNameField();
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    field.setText ("My Sou");
    // The caret is put at the end so the typing below continues the name.
    field.setCaretPosition (field.getTotalNumChars());

    auto* column = browser->getTagEditor()->getPanel().getContainer().findColumn ("Strength");
    ASSERT_NE (column, nullptr);
    auto& tag = *column->getItem (1);
    // The click goes through the window so that focus handling runs as it would for a real mouse
    // click; the tag moving to state 1 shows the click arrived.
    clickThroughWindow (tag);
    ASSERT_EQ (tag.getState(), 1) << "the click did not reach the tag";

    EXPECT_TRUE (field.hasKeyboardFocus (false));
    for (auto c : juce::String ("nd"))
        editor.getPeer()->handleKeyPress (juce::KeyPress (0, {}, c));
    // The field kept the focus, so "nd" completes the name.
    EXPECT_EQ (field.getText(), "My Sound");
}

// A filter tag clicked on and off leaves the keys with the results, whose arrow keys still move
// through the presets.
TEST_F (BrowserFixture, AFilterTagClickedLeavesTheArrowKeysWithTheResults)
{
    openBrowser();

    // The columns are built again after each click, so the tag is looked up each time.
    for (const char* turned : { "on", "off" })
    {
        auto* column = browser->getFilters().getContainer().findColumn ("Strength");
        ASSERT_NE (column, nullptr);
        clickThroughWindow (*column->getItem (1));
        // The check includes child components, so the focus may sit inside the results.
        EXPECT_TRUE (results().hasKeyboardFocus (true)) << "tag turned " << turned;
    }
}

