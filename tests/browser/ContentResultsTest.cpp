/*
 * Exercises the browser's results list and the panels around it. It covers selection by plain,
 * Ctrl and Shift clicks and by keys, and the layout of 20-pixel rows in side-by-side columns. It
 * also checks rendered colours, panel bounds, Return with and without autoplay, and how the anchor
 * and the selection survive a filter change or a rescan. Each test opens the browser through
 * BrowserFixture, acts through clicks or keyPressed calls on the results, and then checks the
 * rows, the selected items, pixels of a rendered image, or the preset loaded into the plugin. Key
 * selections and Shift-clicks also load a preset, so the plugin's preset name serves as a second
 * view of the selection.
 */
#include "tests/browser/BrowserTestRig.h"

using namespace browsertest;

namespace
{
// Left-button clicks with Ctrl or Shift held, passed to clickRow to toggle one row or to extend a
// range.
const juce::ModifierKeys ctrlClick (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys shiftClick (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
}

TEST_F (BrowserFixture, SelectionByClicksAndKeys)
{
    // A loaded preset's row is marked when the browser opens: this one has none.
    plugin.getParameterManager().getParameter (plugin.getPresetNameParameterIndex (0))->setValueFromString ("Not Listed", false);
    openBrowser();
    auto& r = results();

    // Shift with no earlier click selects nothing.
    clickRow ("Hot Rod", shiftClick);
    EXPECT_EQ (r.getNumSelected(), 0);

    // This plain click also sets the anchor that the later Shift-click ranges from.
    clickRow ("Hot Rod");
    clickRow ("Hot Rod", ctrlClick);   // the last selected row stays
    EXPECT_EQ (r.getNumSelected(), 1);
    clickRow ("Kick Thump", shiftClick);
    EXPECT_EQ (r.getSelectedItems().size(), 2);   // the range from the anchor to the click, both ends included
    EXPECT_EQ (r.getSelectedItems().getFirst()->getName(), "Hot Rod");
    EXPECT_EQ (r.getSelectedItems().getLast()->getName(), "Kick Thump");

    const int last = r.getNumRows() - 1;
    r.selectIndex (last, ContentResults::singleSelect, 0, false);
    // Down on the last row is still consumed; the selection stays on that row and its preset is
    // loaded into the plugin.
    EXPECT_TRUE (r.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (r.getRowIndex (r.getSelectedItem()), last);
    EXPECT_EQ (plugin.getPresetName (0), r.getSelectedItem()->getName());   // loaded again

    EXPECT_TRUE (r.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (r.getRowIndex (r.getSelectedItem()), last - 1);
    // commandModifier with 'a' selects every row, so the count of selected rows equals the row
    // count.
    EXPECT_TRUE (r.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (r.getNumSelected(), r.getNumRows());
}

TEST_F (BrowserFixture, ColumnsOfTwentyPixelRowsScrollSideways)
{
    openBrowser();
    auto& r = results();
    const int perColumn = r.getRowsPerColumn();
    ASSERT_GT (perColumn, 0);
    // Rows fill a column from the top before the next column starts at the first one's right edge,
    // so row perColumn sits beside row 0.
    EXPECT_EQ (r.getRowButton (perColumn)->getX(), r.getRowButton (0)->getRight());
    EXPECT_EQ (r.getRowButton (1)->getY(), 20);

    r.selectIndex (0, ContentResults::singleSelect, 0, false);
    // Left and Right move a whole column: from row 0 to row perColumn and back.
    r.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (r.getRowIndex (r.getSelectedItem()), perColumn);
    r.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (r.getRowIndex (r.getSelectedItem()), 0);

    // Too low for a row: nothing is laid out and nothing breaks.
    r.setSize (r.getWidth(), 30);
    r.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
}

TEST_F (BrowserFixture, ResultsPictureShowsSelectionInOrange)
{
    openBrowser();
    clickRow ("Bass Grit");
    // Bass Grit is the first row, so the selected look should show on row 0's button. The sampled
    // pixel lies 4 pixels inside the button's right edge, mapped into the results' own
    // coordinates.
    const auto image = valtrune::test::render (results());
    const auto button = results().getLocalArea (results().getRowButton (0), results().getRowButton (0)->getLocalBounds());
    EXPECT_TRUE (valtrune::test::pixelIs (image, button.getRight() - 4, button.getCentreY(),
                                          juce::Colour (0xffe85100).brighter (0.2f)));
}

TEST_F (BrowserFixture, ReturnReloadsTheSelectionOnlyWithAutoplay)
{
    struct AutoplayListener : ContentBrowser::Listener
    {
        // Counts autoplay notifications, so the test can check that one button click sends exactly
        // one.
        void autoplayChanged (ContentBrowser*) override { ++changes; }
        int changes = 0;
    } listener;

    openBrowser();
    browser->addListener (&listener);
    clickRow ("Hot Rod");
    // Moving a parameter after the load makes the plugin's values differ from the preset, so a
    // reload would show.
    plugin.getParameterManager().findParameterByName ("Preamp Gain")->setValue (1.0f, true);
    const auto changed = presets::presetValues (plugin);

    // With autoplay off, Return is not consumed and the changed values stay.
    EXPECT_FALSE (results().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (presets::presetValues (plugin), changed);

    click (browser->getAutoplayButton());
    EXPECT_EQ (listener.changes, 1);
    // With autoplay on, Return reloads Hot Rod, and the values match the shipped file again.
    EXPECT_TRUE (results().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (presets::presetValues (plugin),
               presets::valuesOfPresetFile (plugin, presets::shippedPresetsFolder().getChildFile ("Hot Rod.vtprs2")));
    // The listener is a local, so it is removed before it goes out of scope.
    browser->removeListener (&listener);
}

TEST_F (BrowserFixture, PanelsShareTheWidthAsLaidOut)
{
    openBrowser();
    // All positions are offsets from the content area. The sources panel is 140 wide and the
    // filters are two 144-pixel columns. The results take the rest and end 20 + 15 pixels above
    // the bottom, and the toolbar row starts 25 above the bottom and 5 in from the left.
    const auto area = browser->getContentBounds();
    EXPECT_EQ (browser->getSourcesPanel().getBounds().getX(), area.getX());
    EXPECT_EQ (browser->getSourcesPanel().getWidth(), 140);
    EXPECT_EQ (browser->getFilters().getX(), area.getX() + 140);
    EXPECT_EQ (browser->getFilters().getWidth(), 2 * 144);
    EXPECT_EQ (results().getX(), area.getX() + 140 + 2 * 144);
    EXPECT_EQ (results().getRight(), area.getRight());
    EXPECT_EQ (results().getBottom(), area.getBottom() - 20 - 15);
    EXPECT_EQ (browser->getToolbarRow().getPosition(), juce::Point<int> (area.getX() + 5, area.getBottom() - 25));
    EXPECT_EQ (browser->getWindowedRow().getBounds().getTopRight(), juce::Point<int> (area.getRight(), area.getBottom() - 25));

    // Expanded, the results take the whole panel area and the toolbar goes.
    click (results().getExpandButton());
    // Expanded, the results keep only the same 35-pixel bottom margin, and both the toolbar row
    // and the filters are hidden.
    EXPECT_EQ (results().getBounds(), area.withBottom (area.getBottom() - 35));
    EXPECT_FALSE (browser->getToolbarRow().isVisible());
    EXPECT_FALSE (browser->getFilters().isVisible());
}

TEST_F (BrowserFixture, PanelsTakeTheBrowserPalette)
{
    openBrowser();
    const auto image = valtrune::test::render (*browser);
    auto& laf = lookAndFeel.laf;

    // Headers on the browser's background (its colours set for the panels inside), filter columns in
    // their own grey, the results on light grey.
    const auto header = browser->getLocalArea (&browser->getFilters().getHeader(), browser->getFilters().getHeader().getLocalBounds());
    // Each sample sits a few pixels inside an edge, away from any text, and is compared with the
    // colour the look-and-feel holds for that ID.
    EXPECT_TRUE (valtrune::test::pixelIs (image, header.getRight() - 3, header.getCentreY(), laf.findColour (0x0f007000)));
    auto* column = browser->getFilters().getContainer().getColumn (0);
    const auto columnArea = browser->getLocalArea (column, column->getLocalBounds());
    EXPECT_TRUE (valtrune::test::pixelIs (image, columnArea.getCentreX(), columnArea.getBottom() - 4, laf.findColour (0x0f007003)));
    const auto resultsArea = browser->getLocalArea (&results(), results().getLocalBounds());
    // The results background is checked against a fixed colour, not a look-and-feel entry.
    EXPECT_TRUE (valtrune::test::pixelIs (image, resultsArea.getRight() - 4, resultsArea.getBottom() - 4, juce::Colour (0xffe3e3e3)));
}

// The anchor stays with its item while a filter narrows the rows around it.
TEST_F (BrowserFixture, ShiftClickAfterAFilterChangeGoesOnFromTheAnchor)
{
    openBrowser();
    // Fuzz Bass becomes the anchor before the filter narrows the rows.
    clickRow ("Fuzz Bass");
    clickFilterTag ("Strength", "Fuzz");
    ASSERT_EQ (rowNames(), juce::StringArray ({ "Broken Speaker", "Fuzz Bass", "Room Mic Destroyer", "Wall of Fuzz" }));

    // Fuzz Bass is now second of four rows, and the range runs from it to Wall of Fuzz, both ends
    // included.
    clickRow ("Wall of Fuzz", shiftClick);
    juce::StringArray selected;
    for (auto* item : results().getSelectedItems())
        selected.add (item->getName());
    EXPECT_EQ (selected, juce::StringArray ({ "Fuzz Bass", "Room Mic Destroyer", "Wall of Fuzz" }));
    // The clicked end of the range is the preset loaded into the plugin.
    EXPECT_EQ (plugin.getPresetName (0), "Wall of Fuzz");
}

// A rescan restores the selection by name; a remembered item that went with it leaves the others selected,
// wherever it stood among them.
TEST_F (BrowserFixture, ASelectionRestoredAfterARescanKeepsTheItemsThatRemain)
{
    // The two names sort before and after Middle Kept, so the removed item is first in the
    // remembered selection on one pass and last on the other.
    for (const auto& gone : { juce::String ("Alpha Gone"), juce::String ("Zulu Gone") })
    {
        SCOPED_TRACE (gone);
        // Deletes the user files left by the previous pass, so each pass starts with just these
        // two presets.
        for (const auto& f : userFolder().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();
        addUserPreset ("Middle Kept");
        addUserPreset (gone);
        // The source is refreshed by hand so that it lists the files just written before the
        // browser opens.
        plugin.getUserPresetSource()->refresh();
        openBrowser();

        clickRow ("Middle Kept");
        clickRow (gone, ctrlClick);
        ASSERT_EQ (results().getNumSelected(), 2);

        // Deleting the file alone changes nothing on screen. The source refresh and then the
        // browser refresh make the rescan that restores the selection by name.
        userFile (gone).deleteFile();
        plugin.getUserPresetSource()->refresh();
        browser->refresh();

        ASSERT_EQ (results().getSelectedItems().size(), 1);
        EXPECT_EQ (results().getSelectedItems().getFirst()->getName(), "Middle Kept");
    }
}
