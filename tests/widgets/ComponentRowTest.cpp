/*
 * Tests that a ComponentRow sizes itself to fit its children and places them in order with a fixed
 * spacing. Orientation 0 lays them out horizontally and 1 vertically. The cross axis is aligned by
 * alignment 0, 1 or 2 (start, centre, end), and the row lays itself out again when a child is
 * resized or removed.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ComponentRow.h"

using namespace juce;

TEST (ComponentRow, FitsAndPlacesChildrenByOrientationAndAlignment)
{
    struct Case { int orientation, alignment; Rectangle<int> size, a, b; };
    // Horizontal rows are 40 + 6 + 50 = 96 wide and as tall as the tallest child (30), so the
    // 10-high child sits at y 0, (30 - 10) / 2 = 10 or 20. Vertical rows are 30 + 6 + 10 = 46 high
    // and 50 wide, which gives the 40-wide child x 0, 5 or 10.
    const Case cases[] = {
        { 0, 0, { 0, 0, 96, 30 }, { 0, 0, 40, 30 }, { 46, 0, 50, 10 } },
        { 0, 1, { 0, 0, 96, 30 }, { 0, 0, 40, 30 }, { 46, 10, 50, 10 } },
        { 0, 2, { 0, 0, 96, 30 }, { 0, 0, 40, 30 }, { 46, 20, 50, 10 } },
        { 1, 0, { 0, 0, 50, 46 }, { 0, 0, 40, 30 }, { 0, 36, 50, 10 } },
        { 1, 1, { 0, 0, 50, 46 }, { 5, 0, 40, 30 }, { 0, 36, 50, 10 } },
        { 1, 2, { 0, 0, 50, 46 }, { 10, 0, 40, 30 }, { 0, 36, 50, 10 } },
    };

    for (const auto& c : cases)
    {
        ComponentRow row;
        row.setSpacing (6);
        row.setOrientation (c.orientation);
        row.setAlignment (c.alignment);
        Component a, b;
        a.setSize (40, 30);
        b.setSize (50, 10);
        row.addAndMakeVisible (a);
        row.addAndMakeVisible (b);

        EXPECT_EQ (row.getLocalBounds(), c.size) << c.orientation << "/" << c.alignment;
        EXPECT_EQ (a.getBounds(), c.a) << c.orientation << "/" << c.alignment;
        EXPECT_EQ (b.getBounds(), c.b) << c.orientation << "/" << c.alignment;
    }
}

TEST (ComponentRow, FollowsChildrenBeingResizedAndRemoved)
{
    ComponentRow row;
    row.setSpacing (6);
    Component a, b;
    a.setSize (40, 20);
    b.setSize (50, 20);
    row.addAndMakeVisible (a);
    row.addAndMakeVisible (b);

    // Widening a child re-lays out the row: 60 + 6 + 50 = 116, and b moves to 66.
    a.setSize (60, 20);
    EXPECT_EQ (row.getWidth(), 116);
    EXPECT_EQ (b.getX(), 66);

    row.removeChildComponent (&a);
    EXPECT_EQ (row.getWidth(), 50);
    EXPECT_EQ (b.getX(), 0);

    // With no children left, the row shrinks to zero by zero.
    row.removeChildComponent (&b);
    EXPECT_EQ (row.getBounds().getWidth(), 0);
    EXPECT_EQ (row.getHeight(), 0);
}
