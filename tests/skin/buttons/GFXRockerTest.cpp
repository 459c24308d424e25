/*
 * Exercises the rocker, a control split into a "more" half and a "less" half, each firing its own
 * actions. The tests feed synthesized mouse events to mouseDown, mouseDrag and mouseUp directly.
 * They then compare the drawn frame against GFXRocker's resting, morePressed and lessPressed
 * frames, and compare the ControllerLog text against the expected action ids. Vertical and
 * horizontal layouts are checked for which pixel falls on which side. A drag that leaves the
 * control and comes back shows the frame tracking the pointer.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "skin/buttons/GFXRocker.h"

using namespace valtrune::test;
using namespace juce;

TEST (GFXRocker, AVerticalRockerSplitsAtItsMiddle)
{
    TestSkin skin;
    // A 20 × 40 strip with three frames, matching the three named frame constants.
    skin.addImage ("rocker.png", makeStrip (20, 40, 3));
    auto rocker = fromSkin<GFXRocker> (skin, "<Rocker><gfx resource=\"rocker.png\" framesNum=\"3\"/></Rocker>");
    rocker->addAction ("onLessClick", 1003, "Select previous preset");
    rocker->addAction ("onMoreClick", 1002, "Select next preset");
    rocker->addAction ("onMoreClickWithCtrl", 1004, "Browse presets");
    ControllerLog editor;
    rocker->addListener (&editor);
    EXPECT_EQ (frameShown (*rocker), GFXRocker::resting);

    // On a 40-pixel-high rocker the upper half is "more": y = 19 is the last more row and y = 20
    // is the first less row.
    rocker->mouseDown (mouseAt (*rocker, { 5, 19 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::morePressed);
    rocker->mouseUp (mouseAt (*rocker, { 5, 19 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::resting);

    rocker->mouseDown (mouseAt (*rocker, { 5, 20 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::lessPressed);
    rocker->mouseUp (mouseAt (*rocker, { 5, 20 }));

    // Command on the more side picks onMoreClickWithCtrl, so this press adds event 1004.
    rocker->mouseDown (mouseAt (*rocker, { 5, 2 }, commandLeft));
    rocker->mouseUp (mouseAt (*rocker, { 5, 2 }, commandLeft));
    // No Command action for "less": nothing.
    rocker->mouseDown (mouseAt (*rocker, { 5, 30 }, commandLeft));
    rocker->mouseUp (mouseAt (*rocker, { 5, 30 }, commandLeft));

    // The events appear in press order: more (1002), less (1003), then Command-more (1004). The
    // Command press on the less side adds nothing.
    EXPECT_EQ (editor.joined(), "event 1002, event 1003, event 1004");
}

TEST (GFXRocker, AHorizontalRockerHasMoreOnTheRight)
{
    TestSkin skin;
    // Horizontal rockers put "more" on the right: on a width of 40, x = 21 is more and x = 20 is
    // still less.
    auto rocker = fromSkin<GFXRocker> (skin, "<Rocker type=\"horizontal\"><size width=\"40\" height=\"20\"/></Rocker>");
    EXPECT_EQ (rocker->getOrientation(), GFXRocker::horizontalRocker);
    EXPECT_TRUE (rocker->isOnMoreSide ({ 21, 5 }));
    EXPECT_FALSE (rocker->isOnMoreSide ({ 20, 5 }));
    // The type value is matched exactly, so "Horizontal" with a capital letter falls back to a
    // vertical rocker.
    EXPECT_EQ (fromSkin<GFXRocker> (skin, "<Rocker type=\"Horizontal\"/>")->getOrientation(), GFXRocker::verticalRocker);
}

TEST (GFXRocker, ShowsItsRestingFrameWhileThePointerIsAwayAndIgnoresEditorPresses)
{
    GFXRocker rocker;
    rocker.setSize (20, 40);
    rocker.addAction ("onMoreClick", 1002, "Select next preset");
    ControllerLog editor;
    rocker.addListener (&editor);

    // dragEvent carries both the press point and the current point, so the drag to (60, 5) lies
    // outside the 20-pixel width.
    rocker.mouseDown (dragEvent (rocker, { 5, 5 }, { 5, 5 }));
    rocker.mouseDrag (dragEvent (rocker, { 5, 5 }, { 60, 5 }));
    // While the pointer is off the control, the resting frame shows even though the button is
    // still held.
    EXPECT_EQ (rocker.getShownFrame(), GFXRocker::resting);
    // Coming back inside the more half restores the pressed frame. The release there then fires
    // the action.
    rocker.mouseDrag (dragEvent (rocker, { 5, 5 }, { 5, 8 }));
    EXPECT_EQ (rocker.getShownFrame(), GFXRocker::morePressed);
    rocker.mouseUp (dragEvent (rocker, { 5, 5 }, { 5, 8 }));
    EXPECT_EQ (editor.joined(), "event 1002");

    // Shift and right presses belong to the editor: they neither show a pressed frame nor fire the
    // more action.
    for (auto mods : { shiftLeft, rightButton })
    {
        rocker.mouseDown (mouseAt (rocker, { 5, 5 }, mods));
        EXPECT_EQ (rocker.getShownFrame(), GFXRocker::resting);
        rocker.mouseUp (mouseAt (rocker, { 5, 5 }, mods));
    }

    EXPECT_EQ (editor.joined(), "event 1002");
}
