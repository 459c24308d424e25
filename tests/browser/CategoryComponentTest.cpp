/*
 * Tests for tag columns and the container that lays them out. A small listener turns each callback
 * into a word, so a whole run of clicks can be checked against one list in order. Clicks go
 * through a helper that triggers the button and then runs the message loop, so the column has
 * handled the click before anything is asserted. The tests cover item order and index bounds, how
 * a tag steps through its states, header buttons and layout, and tag colours: both from the test
 * look-and-feel and from a look-and-feel set on a parent after the column was built.
 */
#include "browser/CategoriesContainer.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace
{
// Each callback adds one short word to the same list, so a test can compare the whole order of
// events in one check. The component pointer is ignored.
struct RecordingListener : CategoryComponent::Listener
{
    void tagClicked (CategoryComponent*, int index) override          { events.add ("tag " + juce::String (index)); }
    void modeChanged (CategoryComponent*, bool all) override          { events.add (all ? "all" : "any"); }
    void moveLeftClicked (CategoryComponent*) override                { events.add ("left"); }
    void moveRightClicked (CategoryComponent*) override               { events.add ("right"); }
    void addTagClicked (CategoryComponent*) override                  { events.add ("add"); }
    juce::StringArray events;
};

// JUCE delivers a triggered click through the message queue, so the loop is run briefly to make
// the click land before the caller asserts on state or events.
void click (juce::Button& b)
{
    b.triggerClick();
    valtrune::test::runMessageLoopFor (10);
}
}

TEST (CategoryComponent, TagButtonsStepThroughTheirStates)
{
    valtrune::test::ScopedDefaultLookAndFeel laf;
    CategoryComponent column ("Strength", 1000, true);
    RecordingListener listener;
    column.addListener (&listener);
    // The last two arguments are the starting state and the number of states, as the colour test
    // below shows. Fuzz starts at 0 of 2, Crunch at 1 of 3, and Locked has a single state.
    column.addItem ("Fuzz", 1003, 0, 2);
    column.addItem ("Crunch", 1001, 1, 3);
    column.addItem ("Locked", 1002, 0, 1);
    // Sorting goes by text, not by id. Ordered by id the tags would read Crunch, Locked, Fuzz, but
    // Crunch comes first and index 2 holds Locked with id 1002.
    column.sortItems();
    ASSERT_EQ (column.getItem (0)->getButtonText(), "Crunch");
    EXPECT_EQ (column.getTagId (2), 1002);
    // Indices out of range, past the end or negative, give 0 for both the id and the state.
    EXPECT_EQ (column.getTagId (7), 0);
    EXPECT_EQ (column.getTagState (-1), 0);

    // Crunch has three states, so three clicks bring it back to state 1, where it started. Each
    // click reports index 0.
    click (*column.getItem (0));   // mixed -> on
    click (*column.getItem (0));   // on -> off
    click (*column.getItem (0));   // off -> mixed
    EXPECT_EQ (column.getTagState (0), 1);
    click (*column.getItem (1));   // off -> on
    EXPECT_EQ (column.getTagState (1), 1);
    // Fuzz has left the state it was added with, and its change marker shows.
    EXPECT_TRUE (column.getItem (1)->getChangeMarker()->isVisible());
    click (*column.getItem (2));   // a fixed button does nothing
    // Only four events are recorded: the one-state Locked tag does not notify the listener.
    EXPECT_EQ (listener.events, juce::StringArray ({ "tag 0", "tag 0", "tag 0", "tag 1" }));

    // Colours come from the browser palette of the look-and-feel.
    EXPECT_EQ (column.getItem (1)->findColour (juce::TextButton::buttonColourId), laf.laf.findColour (0x0f00700a));
    // The on tag (Fuzz), the middle-state tag (Crunch) and the fixed tag (Locked) each take a
    // different entry of the test look-and-feel's palette.
    EXPECT_EQ (column.getItem (0)->findColour (juce::TextButton::buttonColourId), laf.laf.findColour (0x0f00700b));
    EXPECT_EQ (column.getItem (2)->findColour (juce::TextButton::buttonColourId), laf.laf.findColour (0x0f007009));
}

TEST (CategoryComponent, HeaderButtonsAndLayout)
{
    valtrune::test::ScopedDefaultLookAndFeel laf;
    CategoriesContainer container;
    // Two columns share 290 pixels: each is 141 wide, the first at x 2 and the second at x 147,
    // which leaves a 4-pixel gap between them and 2 pixels at each edge.
    container.setSize (290, 200);
    RecordingListener listener;
    for (auto name : { "Strength", "Destination" })
    {
        auto* column = new CategoryComponent (name, 1000, false);
        column->addListener (&listener);
        column->addItem ("A", 1001, 0, 2);
        container.add (column);
    }
    // Layout is deferred, so the pending update is forced before the bounds are read.
    container.handleUpdateNowIfNeeded();
    EXPECT_EQ (container.getColumn (0)->getBounds(), juce::Rectangle<int> (2, 0, 141, 200));
    EXPECT_EQ (container.getColumn (1)->getBounds(), juce::Rectangle<int> (147, 0, 141, 200));

    auto& header = container.getColumn (0)->getHeader();
    // The header shows the column name in upper case.
    EXPECT_EQ (header.getLabel().getText(), "STRENGTH");
    EXPECT_TRUE (header.getMoveLeftButton().isVisible());
    click (header.getMoveLeftButton());
    click (header.getMoveRightButton());
    EXPECT_EQ (listener.events, juce::StringArray ({ "left", "right" }));

    // A disabled column (filter off) hides its move-left button only.
    container.setColumnsEnabled (false);
    // Turning the columns off hides only the move-left button; move-right stays visible, and
    // turning the columns back on shows move-left again.
    EXPECT_FALSE (header.getMoveLeftButton().isVisible());
    EXPECT_TRUE (header.getMoveRightButton().isVisible());
    container.setColumnsEnabled (true);
    EXPECT_TRUE (header.getMoveLeftButton().isVisible());

    auto* column = container.getColumn (1);
    // Hiding the header buttons hides move-right as well. The add-tag button can still be shown on
    // its own.
    column->setHeaderButtonsVisible (false);
    column->setAddTagButtonVisible (true);
    EXPECT_FALSE (column->getHeader().getMoveRightButton().isVisible());
    // The add-tag button is an 18-pixel square 19 pixels in from the right edge of the 141-wide
    // column, at y 1.
    EXPECT_EQ (column->getHeader().getAddTagButton().getBounds(), juce::Rectangle<int> (141 - 19, 1, 18, 18));
    // Tag buttons are inset 4 pixels on each side, so a 141-wide column gives 133-wide tags that
    // are 20 high.
    EXPECT_EQ (column->getItem (0)->getBounds(), juce::Rectangle<int> (4, 0, 141 - 8, 20));

    // The pixel at x 2 lies left of the 4-pixel tag inset, so it shows the column's own painting
    // in a palette colour.
    const auto image = valtrune::test::render (*container.getColumn (0));
    EXPECT_TRUE (valtrune::test::pixelIs (image, 2, 60, laf.laf.findColour (0x0f007003)));
}

// A host never makes the product's look the process default: a column is built before it joins
// the browser, and its tags must still take the browser's colours once it sits inside it.
TEST (CategoryComponent, TagsTakeTheLookOfTheBrowserTheyJoin)
{
    // Each case gives a state, a state count and the expected button and text colours. The middle
    // state of three is expected to sit halfway between the colours of the first and last states,
    // which is what mixed computes.
    struct Case { int state, stateCount; juce::uint32 button, text; };
    const auto mixed = [] (juce::uint32 a, juce::uint32 b) { return juce::Colour (a).interpolatedWith (juce::Colour (b), 0.5f).getARGB(); };
    const Case cases[] = {
        { 0, 2, 0xff828282, 0xffe6e6e6 },
        { 1, 2, 0xff4a6171, 0xffffffff },
        { 0, 3, 0xff828282, 0xffe6e6e6 },
        { 1, 3, mixed (0xff828282, 0xff4a6171), mixed (0xffe6e6e6, 0xffffffff) },
        { 2, 3, 0xff4a6171, 0xffffffff },
    };

    // The look-and-feel is set only on a parent component, never as the default, and the container
    // joins that parent before any column exists.
    DefaultLookAndFeel look;
    juce::Component browser;
    browser.setLookAndFeel (&look);
    CategoriesContainer container;
    browser.addAndMakeVisible (container);

    for (const auto& c : cases)
    {
        // Each column is created outside the tree and joins only when added, so its colours can
        // come only from the parent it joins.
        auto* column = new CategoryComponent ("Strength", 1000, false);
        column->addItem ("Crunch", 1001, c.state, c.stateCount);
        container.add (column);
        container.handleUpdateNowIfNeeded();

        const auto& tag = *column->getItem (0);
        // The state and count are streamed so that a failure names its case.
        EXPECT_EQ (tag.findColour (juce::TextButton::buttonColourId).getARGB(), c.button) << c.state << " of " << c.stateCount;
        EXPECT_EQ (tag.findColour (juce::TextButton::textColourOffId).getARGB(), c.text) << c.state << " of " << c.stateCount;
    }

    // A click recolours from the same look.
    auto* column = container.getColumn (0);
    // The first column's tag was added at state 0 of 2; one click moves it to state 1 of 2, so it
    // must take the button colour of that case.
    column->getItem (0)->triggerClick();
    valtrune::test::runMessageLoopFor (10);
    EXPECT_EQ (column->getItem (0)->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff4a6171u);

    // Clearing removes the columns before the look-and-feel is taken off the parent.
    container.clear();
    browser.setLookAndFeel (nullptr);
}
