/*
 * Tests the tag editor in the content browser's edit mode and Save As mode. A fixture on top of
 * BrowserFixture opens the browser in edit mode, finds tag buttons by category and text, and
 * reports each button as "state/state count". It also reads tags back from the preset files on
 * disk. In edit mode a click is written at once into each selected user preset's file. In Save As
 * the clicks change only the tags of the preset still to be saved, which start from the selected
 * preset's tags or, with nothing selected, from the filter's ticked tags. Tags are stored as text
 * such as "Strength:Fuzz|Warm;Destination:Guitar".
 */
#include "browser/ContentTagEditor.h"
#include "tests/browser/BrowserTestRig.h"

using namespace browsertest;
using Code = Zor::AlertWindow::ResultCode;

namespace
{
// A left click with Ctrl held, used to add a second row to the selection.
const auto ctrlClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

struct TagEditorFixture : BrowserFixture
{
    // Opens the browser and clicks the edit mode button; if editing did not start, the test is
    // failed without being stopped.
    ContentBrowser& openEditing()
    {
        openBrowser();
        click (browser->getEditModeButton());
        EXPECT_TRUE (browser->isEditing());
        return *browser;
    }

    // Records a test failure when the browser has no tag editor.
    ContentTagEditor& tagEditor()
    {
        auto* editor = browser->getTagEditor();
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    // Returns the first button in the named category's column whose text equals the tag. If there
    // is none, it records a failure and returns null, which look and clickTag both check for.
    static CategoryComponent::ItemButton* tagButton (ContentTagEditor& editor, const juce::String& category,
                                                     const juce::String& tag)
    {
        if (auto* column = editor.getPanel().getContainer().findColumn (category))
            for (int i = 0; i < column->getNumItems(); ++i)
                if (column->getItem (i)->getButtonText() == tag)
                    return column->getItem (i);
        ADD_FAILURE() << "no tag button " << category << ":" << tag;
        return nullptr;
    }

    CategoryComponent::ItemButton* tagButton (const juce::String& category, const juce::String& tag)
    {
        return tagButton (tagEditor(), category, tag);
    }

    /** The button's state and state count, as "state/count". */
    juce::String look (const juce::String& category, const juce::String& tag)
    {
        // A missing button gives an empty string, so the comparison fails instead of crashing. A
        // result of "1/3" is a mixed tag in state 1 of 3, and "0/2" is an off tag with two states.
        auto* b = tagButton (category, tag);
        return b == nullptr ? juce::String() : juce::String (b->getState()) + "/" + juce::String (b->getStateCount());
    }

    void clickTag (const juce::String& category, const juce::String& tag)
    {
        if (auto* b = tagButton (category, tag))
            click (*b);
    }

    /** The tags stored in the preset file, read back from disk. */
    juce::String tagsOnDisk (const juce::String& name)
    {
        // Builds a new Preset from the user file, so the check reads what was written and not the
        // browser's items in memory.
        return Preset (userFile (name), plugin.getParameterManager(), true).getTags().toString();
    }
};
}

TEST_F (TagEditorFixture, ListsEveryCategoryInTheFilterOrderWithTheFactoryTagsToo)
{
    // Choir exists only in this user preset, while Fuzz comes from the factory package, so the
    // listing joins both.
    addUserPreset ("Mine", "Destination:Choir");
    openEditing();

    const auto& listed = tagEditor().getListedCategories();
    // The categories come in the same order as the filter columns: Strength first, then
    // Destination.
    EXPECT_EQ (listed.getCategoryNames(), juce::StringArray ({ "Strength", "Destination" }));
    EXPECT_TRUE (listed.contains ("Strength", "Fuzz"));         // from the factory package, not shown while editing
    EXPECT_TRUE (listed.contains ("Destination", "Choir"));
    EXPECT_EQ (tagEditor().getNumListedCategories(), 2);
    // The editor is as wide as the two listed categories' columns.
    EXPECT_EQ (tagEditor().getWidth(), 2 * ContentBrowser::columnWidth);

    // Tag buttons are sorted by their text; the columns carry no move or ALL/ANY buttons.
    auto* column = tagEditor().getPanel().getContainer().getColumn (1);
    ASSERT_NE (column, nullptr);
    // Each button's text compares strictly less than the next one's, so the tags are sorted with
    // no repeats.
    for (int i = 1; i < column->getNumItems(); ++i)
        EXPECT_LT (column->getItem (i - 1)->getButtonText().compare (column->getItem (i)->getButtonText()), 0);
    EXPECT_FALSE (column->getHeader().getMoveLeftButton().isVisible());
    EXPECT_FALSE (column->getHeader().getAddTagButton().isVisible());
}

TEST_F (TagEditorFixture, WithNothingSelectedEveryTagIsFixedAndClicksChangeNothing)
{
    const auto file = addUserPreset ("Mine", "Strength:Fuzz");
    const auto before = file.loadFileAsString();
    openEditing();
    // Clearing the selection and then calling itemsEdited leaves the editor with no item to edit.
    results().clearSelection();
    browser->itemsEdited();
    settle();

    // Not editable: every button shows state 0 of 1, a single fixed state.
    EXPECT_FALSE (tagEditor().isEditable());
    EXPECT_EQ (look ("Strength", "Fuzz"), "0/1");
    EXPECT_EQ (look ("Destination", "Guitar"), "0/1");
    // Neither click changes a button, and the file keeps its exact text.
    clickTag ("Strength", "Fuzz");
    clickTag ("Strength", "Warm");
    EXPECT_EQ (look ("Strength", "Fuzz"), "0/1");
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (TagEditorFixture, AMixedTagCyclesOnOffAndBackForEverySelectedPreset)
{
    addUserPreset ("Both A", "Strength:Fuzz;Destination:Guitar");
    addUserPreset ("Both B", "Destination:Guitar");
    openEditing();
    clickRow ("Both A");
    clickRow ("Both B", ctrlClick);
    // Both rows are edited together, so each button reflects how many of the two presets carry its
    // tag.
    ASSERT_EQ (tagEditor().getNumEditedItems(), 2);

    EXPECT_EQ (look ("Strength", "Fuzz"), "1/3");       // mixed
    EXPECT_EQ (look ("Destination", "Guitar"), "1/2");  // on for both
    EXPECT_EQ (look ("Strength", "Warm"), "0/2");

    // Each click, in order, and what both files hold after it.
    struct Step { const char* category; const char* tag; const char* a; const char* b; };
    // Each step is one click and both files' tags after it. A mixed tag cycles to on for both,
    // then off for both, then back to each file's original. A tag both carry only turns off, and
    // an off tag only turns on. Turning a category on appends it after the categories already
    // stored, while the step back restores A's first order.
    const Step steps[] = {
        { "Strength", "Fuzz", "Destination:Guitar;Strength:Fuzz", "Destination:Guitar;Strength:Fuzz" },     // mixed to on
        { "Strength", "Fuzz", "Destination:Guitar", "Destination:Guitar" },                                   // on to off
        { "Strength", "Fuzz", "Strength:Fuzz;Destination:Guitar", "Destination:Guitar" },                    // back as it was
        { "Destination", "Guitar", "Strength:Fuzz", "" },                                                     // common: off for both
        { "Strength", "Warm", "Strength:Fuzz|Warm", "Strength:Warm" },
    };

    for (const auto& step : steps)
    {
        // Labels any failure inside the loop with the click that caused it.
        SCOPED_TRACE (juce::String (step.category) + ":" + step.tag);
        clickTag (step.category, step.tag);
        EXPECT_EQ (tagsOnDisk ("Both A"), step.a);
        EXPECT_EQ (tagsOnDisk ("Both B"), step.b);
    }
    // After the five clicks A has Fuzz and B doesn't, so the button is mixed again: state 1 of 3.
    EXPECT_EQ (look ("Strength", "Fuzz"), "1/3");

    // The items in the browser carry what the files say.
    for (auto name : { "Both A", "Both B" })
        EXPECT_EQ (plugin.getUserPresetSource()->findItemNamed (name)->getTags().toString(), tagsOnDisk (name)) << name;
}

TEST_F (TagEditorFixture, AFailedWriteIsToldAndTheOtherPresetsAreStillTagged)
{
    addUserPreset ("Gone");
    addUserPreset ("Here");
    openEditing();
    clickRow ("Gone");
    clickRow ("Here", ctrlClick);
    // The file is deleted after both rows are selected, so the write for Gone fails while Here is
    // still written.
    ASSERT_TRUE (userFile ("Gone").deleteFile());

    clickTag ("Strength", "Warm");
    EXPECT_EQ (tagsOnDisk ("Here"), "Strength:Warm");
    EXPECT_FALSE (userFile ("Gone").exists());          // a failed write makes no file
    auto* alert = browser->getOpenAlert();
    ASSERT_NE (alert, nullptr);
    // The alert names the preset that failed, in single quotes.
    EXPECT_TRUE (alert->getMessage().contains ("'Gone'"));
}

TEST_F (TagEditorFixture, SaveAsTagsOnlyTheNewPreset)
{
    addUserPreset ("Selected", "Strength:Fuzz;Destination:Bass");
    addUserPreset ("Other", "Strength:Warm");
    const auto before = userFile ("Selected").loadFileAsString();
    openBrowser();
    clickRow ("Selected");
    // The browser is closed with Selected still selected, and Save As is entered afterwards.
    browser->close (true);

    // The selected preset's tags are the starting point; clicks change the new preset's tags only.
    browser->enterSaveAsMode();
    settle();
    ASSERT_TRUE (tagEditor().isSaveAs());
    // Save As edits no existing item. Its buttons have two states, and the selected preset's tags
    // start ticked with no change marker.
    EXPECT_EQ (tagEditor().getNumEditedItems(), 0);
    EXPECT_EQ (look ("Strength", "Fuzz"), "1/2");
    EXPECT_EQ (look ("Destination", "Bass"), "1/2");
    EXPECT_FALSE (tagButton ("Strength", "Fuzz")->getChangeMarker()->isVisible());

    // Unticking Bass and ticking Warm change only the pending tags; Selected's file keeps its
    // exact text.
    clickTag ("Destination", "Bass");
    clickTag ("Strength", "Warm");
    EXPECT_EQ (userFile ("Selected").loadFileAsString(), before);

    browser->getNameField().setText ("Fresh");
    click (browser->getSaveButton());
    // The new preset gets Fuzz from the starting tags plus Warm, but not the unticked Bass.
    EXPECT_EQ (tagsOnDisk ("Fresh"), "Strength:Fuzz|Warm");
    EXPECT_EQ (userFile ("Selected").loadFileAsString(), before);
    EXPECT_EQ (tagsOnDisk ("Other"), "Strength:Warm");
}

TEST_F (TagEditorFixture, SaveAsWithNothingSelectedStartsFromTheFilterSelection)
{
    addUserPreset ("Warm One", "Strength:Warm;Destination:Keys");
    openBrowser();
    // With a filter tick and no selected row, the filter's ticked tags become the Save As starting
    // point.
    clickFilterTag ("Strength", "Warm");
    results().clearSelection();
    browser->close (true);

    browser->enterSaveAsMode();
    settle();
    EXPECT_EQ (tagEditor().getTickedTags().toString(), "Strength:Warm");
    EXPECT_EQ (look ("Strength", "Warm"), "1/2");
    EXPECT_EQ (look ("Destination", "Keys"), "0/2");

    browser->getNameField().setText ("From Filter");
    click (browser->getSaveButton());
    EXPECT_EQ (tagsOnDisk ("From Filter"), "Strength:Warm");
}

TEST_F (TagEditorFixture, NewCategoriesAndTagsWhereAddingIsAllowed)
{
    addUserPreset ("Mine");
    openEditing();
    clickRow ("Mine");

    // The browser never allows adding; an editor of our own does.
    ContentTagEditor editor (*browser, true);
    browser->addAndMakeVisible (editor);
    editor.setBounds (0, 0, 300, 300);
    editor.rebuild();
    settle();

    // Checks that a prompt with the expected title is open, types the text, and closes the prompt
    // with the given code. The ASSERT_NE inside the lambda returns only from the lambda.
    const auto answerPrompt = [&] (const juce::String& title, const juce::String& text, int code)
    {
        auto* prompt = editor.getOpenPrompt();
        ASSERT_NE (prompt, nullptr) << title;
        EXPECT_EQ (prompt->getWindowTitle(), title);
        prompt->getTextEditor().setText (text);
        answer (prompt, code);
    };

    click (editor.getPanel().getAddCategoryButton());
    answerPrompt ("New Category", "Strength", Code::okCode);
    // A taken name is refused with a message, and a prompt titled New Category is open again for
    // another try.
    EXPECT_TRUE (editor.getOpenPrompt()->getMessage().startsWith ("Category with that name already exists"));
    // This name is refused as well, since the next answer still goes to a New Category prompt.
    answerPrompt ("New Category", "Mood;Bad", Code::okCode);    // would split the stored text
    answerPrompt ("New Category", "Mood", Code::okCode);
    // A new category asks for its first tag in a second prompt, and that tag is written to the
    // selected preset at once.
    answerPrompt ("First Tag", "Dark", Code::okCode);
    EXPECT_EQ (editor.getOpenPrompt(), nullptr);
    // Mine had no tags, so the file holds only the new one.
    EXPECT_EQ (tagsOnDisk ("Mine"), "Mood:Dark");

    settle();
    auto* mood = editor.getPanel().getContainer().findColumn ("Mood");
    ASSERT_NE (mood, nullptr);
    // In this editor the new column shows an add-tag button, which the browser's own tag columns
    // hide.
    ASSERT_TRUE (mood->getHeader().getAddTagButton().isVisible());
    click (mood->getHeader().getAddTagButton());
    answerPrompt ("New Tag", "Dark", Code::okCode);
    EXPECT_TRUE (editor.getOpenPrompt()->getMessage().startsWith ("Tag with that name already exists"));
    answerPrompt ("New Tag", "Bright", Code::okCode);
    // The added tag is ticked at once and joins Dark in the Mood category.
    EXPECT_EQ (tagsOnDisk ("Mine"), "Mood:Dark|Bright");

    // Writing the tags rebuilt the columns: the old one is gone.
    mood = editor.getPanel().getContainer().findColumn ("Mood");
    ASSERT_NE (mood, nullptr);
    click (mood->getHeader().getAddTagButton());
    // Cancelling adds nothing, not even to the listed categories.
    answerPrompt ("New Tag", "Never", Code::cancelCode);
    EXPECT_FALSE (editor.getListedCategories().contains ("Mood", "Never"));
    // Detaches the editor before the local is destroyed at the end of the test.
    browser->removeChildComponent (&editor);
}

TEST_F (TagEditorFixture, DrawsOnMixedAndOffTagsInTheirColours)
{
    addUserPreset ("Both A", "Strength:Fuzz;Destination:Guitar");
    addUserPreset ("Both B", "Destination:Guitar");
    openEditing();
    clickRow ("Both A");
    clickRow ("Both B", ctrlClick);

    const auto image = valtrune::test::render (*browser);
    const auto& laf = browser->getLookAndFeel();
    const auto centreOf = [&] (const juce::String& category, const juce::String& tag)
    {
        auto* b = tagButton (category, tag);
        // Samples 6 pixels in from the button's right edge, level with its centre, in browser
        // coordinates.
        return browser->getLocalPoint (b, b->getLocalBounds().getCentre()).translated (b->getWidth() / 2 - 6, 0);
    };

    const auto fuzz = centreOf ("Strength", "Fuzz");
    const auto guitar = centreOf ("Destination", "Guitar");
    const auto warm = centreOf ("Strength", "Warm");
    // Fuzz is mixed, Guitar is on for both and Warm is off, and each is compared with its own
    // look-and-feel colour.
    EXPECT_TRUE (valtrune::test::pixelIs (image, fuzz.x, fuzz.y, laf.findColour (0x0f00700b), 12));
    EXPECT_TRUE (valtrune::test::pixelIs (image, guitar.x, guitar.y, laf.findColour (0x0f00700a), 12));
    EXPECT_TRUE (valtrune::test::pixelIs (image, warm.x, warm.y, laf.findColour (0x0f007009), 12));
}

// A tag ticked right after an in-place rename goes to the renamed preset, at once or after the
// columns were made again, with nothing to complain about.
TEST_F (TagEditorFixture, TagsTickedAfterAnInPlaceRenameGoToTheRenamedPreset)
{
    // Runs the tag click once before pending messages have rebuilt the columns and once after.
    for (const bool settledFirst : { false, true })
    {
        SCOPED_TRACE (settledFirst ? "after the columns were made again" : "at once");
        addUserPreset ("Alpha", "Strength:Clean");
        addUserPreset ("Beta");
        openEditing();
        clickRow ("Beta");

        // Commits the in-place rename from Beta to Delta as if Return had been pressed in the
        // rename editor.
        results().startRename (false);
        results().getRenameEditor().setText ("Delta", false);
        results().textEditorReturnKeyPressed (results().getRenameEditor());
        if (settledFirst)
            settle();
        ASSERT_TRUE (userFile ("Delta").existsAsFile());

        if (settledFirst)
        {
            clickTag ("Strength", "Clean");
        }
        else if (auto* b = tagButton ("Strength", "Clean"))
        {
            // The click before any message ran: the columns are still the ones made for "Beta".
            auto* column = dynamic_cast<CategoryComponent*> (b->findParentComponentOfClass<CategoryComponent>());
            ASSERT_NE (column, nullptr);
            // tagClicked is called directly with the button's index in its column, so the click
            // goes through the columns built before the rename.
            for (int i = 0; i < column->getNumItems(); ++i)
                if (column->getItem (i) == b)
                    tagEditor().tagClicked (column, i);
            settle();
        }
        // No alert means the write found the preset under its new name.
        EXPECT_EQ (browser->getOpenAlert(), nullptr) << browser->getOpenAlert()->getMessage();
        EXPECT_EQ (tagsOnDisk ("Delta"), "Strength:Clean");

        // Each pass destroys the browser and deletes both files so that the next pass starts
        // fresh.
        browser.reset();
        userFile ("Alpha").deleteFile();
        userFile ("Delta").deleteFile();
    }
}

// Save As ticks the new preset's tags and Edit Mode writes the selected preset's: going from one to
// the other with Edit Mode on never writes a tag into the preset that was only selected.
TEST_F (TagEditorFixture, SaveAsWithEditModeOnLeavesTheSelectedPresetsTagsAlone)
{
    addUserPreset ("Alpha", "Strength:Clean");
    openEditing();
    clickRow ("Alpha");

    // Save As entered with edit mode on and Alpha selected: the Fuzz click is held for the new
    // preset, and Alpha's file keeps only Clean.
    browser->enterSaveAsMode();
    settle();
    EXPECT_TRUE (tagEditor().isSaveAs());
    clickTag ("Strength", "Fuzz");
    EXPECT_EQ (tagsOnDisk ("Alpha"), "Strength:Clean");

    // Reopening brings back edit mode, and the same click now writes into Alpha, appending Fuzz
    // after Clean.
    browser->open();
    settle();
    ASSERT_TRUE (browser->isEditing());
    EXPECT_FALSE (tagEditor().isSaveAs());
    clickRow ("Alpha");
    clickTag ("Strength", "Fuzz");
    EXPECT_EQ (tagsOnDisk ("Alpha"), "Strength:Clean|Fuzz");
}
