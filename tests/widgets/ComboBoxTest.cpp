/*
 * Tests the two combo widgets: ComboBoxEx, which shows the chosen item of a PopupMenuEx and can be
 * bound to an IntParameter, and ComboBoxButton, whose button face opens its menu and which binds
 * to an EnumParameter. Each fixture test runs under ScopedDefaultLookAndFeel on a 400 by 300
 * TestDesktop. Menus are opened with mouse events on the combo, and a row is picked with
 * chooseFromOpenMenu. Where a menu choice or a parameter change only shows after the message loop
 * runs, the test waits with runMessageLoopUntil. The tests check shown text, italics, ticks,
 * listener counts and parameter writes.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "widgets/ComboBoxButton.h"
#include "widgets/ComboBoxEx.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Item 1 carries a fifth string that the combo shows in place of "One" once it is selected. Item 2
// is the item the tests treat as disabled.
PopupMenuEx makeMenu (const String& title = {})
{
    PopupMenuEx menu (title);
    menu.addItem (0, "Zero");
    menu.addItem (1, "One", false, true, "The one");
    menu.addItem (2, "Two", false, false);
    return menu;
}

// Presses the mouse inside one row of the menu's first window. The arithmetic takes rows as 16
// pixels high below a 6-pixel top and aims 8 pixels into the row, so row 1 is pressed at (20, 30).
void chooseFromOpenMenu (PopupMenuEx& menu, int row)
{
    auto* window = menu.getComponent()->getWindow (0);
    window->mouseDown (mouseAt (*window, { 20, 6 + 16 * row + 8 }));
}

// Members are built in declaration order and destroyed in reverse, so the desktop goes before the
// look and feel it was drawn with.
struct ComboFixture : public ::testing::Test
{
    ScopedDefaultLookAndFeel look;
    TestDesktop desktop { 400, 300 };
};
}

TEST_F (ComboFixture, ComboBoxExShowsTheSelectedItemOrDashes)
{
    ComboBoxEx combo;
    combo.setMenu (makeMenu(), false);
    // With nothing selected, the combo shows dashes in an italic font.
    EXPECT_EQ (combo.getShownText(), "---");
    EXPECT_TRUE (combo.getFont().isItalic());

    combo.setSelectedIndex (1, false);
    EXPECT_EQ (combo.getShownText(), "The one");
    EXPECT_FALSE (combo.getFont().isItalic());
    // Selecting an item ticks it in the combo's own menu.
    EXPECT_TRUE (combo.getOwnMenu().findItem (1)->ticked);

    combo.setSelectedIndex (2, false); // disabled item
    EXPECT_EQ (combo.getShownText(), "Two");
    EXPECT_TRUE (combo.getFont().isItalic());
    // The tick moves, so item 1 is no longer ticked once item 2 is chosen.
    EXPECT_FALSE (combo.getOwnMenu().findItem (1)->ticked);

    // An index that is not in the menu falls back to the dashes.
    combo.setSelectedIndex (9, false);
    EXPECT_EQ (combo.getShownText(), "---");
}

TEST_F (ComboFixture, ComboBoxExWritesEveryChangeAndTellsOnlyWhenAsked)
{
    IntParameter p (1, "Mode", 0, 5, 0);
    ComboBoxEx combo;
    combo.setMenu (makeMenu(), false);
    combo.addParameter (&p);
    // Binding to a parameter whose value is 0 selects index 0 at once.
    EXPECT_EQ (combo.getSelectedIndex(), 0);

    struct Recorder : public ComboBoxEx::Listener
    {
        void comboBoxExChanged (ComboBoxEx*) override { ++calls; }
        int calls = 0;
    } recorder;
    combo.addListener (&recorder);

    // Every change writes the parameter, but listeners hear only when the second argument is true.
    combo.setSelectedIndex (1, false);
    EXPECT_EQ (p.getIntValue(), 1);
    EXPECT_EQ (recorder.calls, 0);
    combo.setSelectedIndex (2, true);
    EXPECT_EQ (recorder.calls, 1);

    // A change made on the parameter side reaches the combo only through the message loop, and it
    // does not call the listeners.
    p.setIntValue (0, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return combo.getSelectedIndex() == 0; }));
    EXPECT_EQ (recorder.calls, 1);
}

TEST_F (ComboFixture, ComboBoxExChoosesFromItsMenu)
{
    ComboBoxEx combo;
    combo.setName ("Combo");
    combo.setBounds (10, 10, 120, 20);
    desktop.addAndMakeVisible (combo);
    combo.setMenu (makeMenu(), false);

    combo.mouseDown (mouseAt (combo, { 5, 5 }));
    EXPECT_TRUE (combo.isOpen());
    ASSERT_TRUE (combo.getOwnMenu().isOpen());
    // The menu opens right below the combo: its top-left is (10, 10 + 20) = (10, 30).
    EXPECT_EQ (combo.getOwnMenu().getComponent()->getWindow (0)->getPosition(), Point<int> (10, 30));

    // While the menu is open, the top edge is drawn in the accent colour at 75% alpha, within a
    // tolerance of 6.
    const auto open = render (combo);
    EXPECT_TRUE (pixelIs (open, 60, 0, Colour (0xffff4500).withAlpha (0.75f), 6));

    chooseFromOpenMenu (combo.getOwnMenu(), 1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return combo.getSelectedIndex() == 1; }));
    EXPECT_FALSE (combo.isOpen());

    // Once closed, the top edge turns white, the body becomes light grey and an arrow is drawn 8
    // pixels in from the right.
    const auto closed = render (combo);
    EXPECT_TRUE (pixelIs (closed, 60, 0, Colours::white, 6));
    EXPECT_TRUE (pixelIs (closed, 60, 10, Colour (0xffe3e3e3)));
    EXPECT_TRUE (pixelIs (closed, 120 - 13, 10, Colour::greyLevel (0.75f), 6));
    EXPECT_TRUE (pixelIs (closed, 120 - 8, 9, Colours::black, 40)); // the arrow
}

// One menu serves two combos. Only the combo that opened it takes the choice, so the second stays
// unselected (-1) and closed.
TEST_F (ComboFixture, AChoiceFromAMenuShownForAnotherControlChangesNothing)
{
    PopupMenuEx shared = makeMenu();
    ComboBoxEx first, second;
    first.setName ("First");
    second.setName ("Second");
    for (auto* c : { &first, &second })
    {
        c->setBounds (10, 10, 120, 20);
        desktop.addAndMakeVisible (c);
        c->setExternalMenu (&shared);
    }

    first.mouseDown (mouseAt (first, { 5, 5 }));
    chooseFromOpenMenu (shared, 1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return first.getSelectedIndex() == 1; }));
    EXPECT_EQ (second.getSelectedIndex(), -1);
    EXPECT_FALSE (second.isOpen());
}

// With its second argument true, setMenu skips a menu whose non-empty title equals the current
// one. Untitled menus always replace it.
TEST_F (ComboFixture, SetMenuSkipsOnlyTitledMenusOfTheSameTitle)
{
    ComboBoxEx combo;
    combo.setMenu (makeMenu ("Skins"), false);
    combo.setSelectedIndex (0, false);

    PopupMenuEx sameTitle ("Skins");
    sameTitle.addItem (0, "Other");
    combo.setMenu (sameTitle, true);
    EXPECT_EQ (combo.getShownText(), "Zero");

    PopupMenuEx untitledA, untitledB;
    untitledA.addItem (0, "A");
    untitledB.addItem (0, "B");
    combo.setMenu (untitledA, true);
    EXPECT_EQ (combo.getShownText(), "A");
    combo.setMenu (untitledB, true);
    EXPECT_EQ (combo.getShownText(), "B");

    // Handing the combo its own menu keeps that menu's single item rather than emptying it.
    combo.setMenu (combo.getOwnMenu(), false);
    EXPECT_EQ (combo.getOwnMenu().getNumItems(), 1);
}

TEST_F (ComboFixture, ComboBoxButtonFromAnEnumParameter)
{
    // The semicolon-separated names become three menu items, and the default "High" is shown.
    EnumParameter quality (100002, "Real-time quality", "Normal;High;Ultra", "High");
    ComboBoxButton combo;
    combo.setName ("Quality");
    combo.setBounds (10, 10, 150, 20);
    desktop.addAndMakeVisible (combo);
    combo.setParameter (&quality);

    EXPECT_EQ (combo.getOwnMenu().getNumItems(), 3);
    EXPECT_EQ (combo.getFace().getButtonText(), "High");
    EXPECT_EQ (combo.getFace().getBounds(), combo.getLocalBounds());
    // The 12-pixel icon square ends one pixel inside the right edge: x = 150 - 12 - 1 = 137.
    EXPECT_EQ (combo.getFace().getIconArea(), Rectangle<int> (150 - 12 - 1, 3, 12, 12));

    struct Recorder : public ComboBoxButton::Listener
    {
        void comboBoxButtonChanged (ComboBoxButton*) override { ++calls; }
        int calls = 0;
    } recorder;
    combo.addListener (&recorder);

    // Clicking the face opens the menu and turns the face's toggle on.
    combo.buttonClicked (&combo.getFace());
    EXPECT_TRUE (combo.getFace().getToggleState());
    // Row 2 writes 2 to the parameter, shows "Ultra", calls the listener once and turns the face
    // off.
    chooseFromOpenMenu (combo.getOwnMenu(), 2);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return recorder.calls == 1; }));
    EXPECT_EQ (quality.getIntValue(), 2);
    EXPECT_EQ (combo.getFace().getButtonText(), "Ultra");
    EXPECT_FALSE (combo.getFace().getToggleState());

    combo.setSelectedIndex (0, false);
    EXPECT_EQ (quality.getIntValue(), 2); // without notify nothing is written

    // A parameter change updates the selection but does not call the listener again.
    quality.setIntValue (1, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return combo.getSelectedIndex() == 1; }));
    EXPECT_EQ (recorder.calls, 1);
}

TEST_F (ComboFixture, ComboBoxButtonDismissedTurnsItsFaceOff)
{
    ComboBoxButton combo;
    combo.setBounds (10, 10, 150, 20);
    desktop.addAndMakeVisible (combo);
    combo.setMenu (makeMenu(), false);
    combo.buttonClicked (&combo.getFace());
    auto* component = combo.getOwnMenu().getComponent();
    // A press far from any item, at (390, 290) of the menu component, dismisses the menu. The face
    // turns off and no item is selected.
    component->mouseDown (mouseAt (*component, { 390, 290 }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! combo.getFace().getToggleState(); }));
    EXPECT_EQ (combo.getSelectedIndex(), -1);
}

TEST_F (ComboFixture, AnEnumWithoutNamesStillBinds)
{
    // An empty name list still binds, and the face shows the dashes.
    EnumParameter empty (7, "Empty", "", "");
    ComboBoxButton combo;
    combo.setParameter (&empty);
    EXPECT_TRUE (combo.hasParameter (&empty));
    EXPECT_EQ (combo.getFace().getButtonText(), "---");
}
