/*
 * The picture knob takes its bounds from a frame strip, shows the frame matching its value and can
 * blink between that frame and the first. A drag or wheel move writes the parameter inside one
 * host gesture, and listeners hear the drag start and end around the value changes. Presses with
 * Shift or the right button are left to the editor and move nothing. A gesture opened by a press
 * is closed on release, whatever the modifiers, and when the knob is destroyed mid-drag.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/knobs/GFXKnob.h"

using namespace valtrune::test;
using namespace juce;

TEST (GFXKnob, TakesItsBoundsFromTheStripAndShowsTheFrameOfItsValue)
{
    TestSkin skin;
    auto knob = knobWithStrip<GFXKnob> (skin, 101);
    EXPECT_EQ (knob->getBounds(), Rectangle<int> (7, 9, 20, 20));

    struct Case { double value; int frame; };
    // With 101 frames the frame is value × 100, rounded: 0.004 gives 0.4 and so frame 0, and 0.006
    // gives 0.6 and so frame 1.
    for (auto c : { Case { 0.0, 0 }, Case { 0.5, 50 }, Case { 1.0, 100 }, Case { 0.004, 0 }, Case { 0.006, 1 } })
    {
        knob->setValue (c.value, dontSendNotification);
        EXPECT_EQ (frameShown (*knob), c.frame) << "value " << c.value;
    }
}

// While blinking, the dark phases show frame 0.
TEST (GFXKnob, BlinksBetweenItsFrameAndTheFirst)
{
    TestSkin skin;
    auto knob = knobWithStrip<GFXKnob> (skin, 11);
    knob->setValue (1.0, dontSendNotification);

    knob->startBlinking (20);
    // Blinking starts in a dark phase, so frame 0 shows although the value is 1.
    EXPECT_EQ (frameShown (*knob), 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return knob->isBlinkOn(); }));
    // In the lit phase, value 1 on an 11-frame strip shows the last frame, 10.
    EXPECT_EQ (frameShown (*knob), 10);

    knob->stopBlinking();
    // Stopping leaves the value's own frame, not the dark one.
    EXPECT_EQ (frameShown (*knob), 10);
}

TEST (GFXKnob, ADragIsOneGestureThatWritesTheParameterAndTellsTheEditor)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 0.0f);
    HostView host (drive);
    TestSkin skin;
    auto knob = knobWithStrip<GFXKnob> (skin, 11);
    knob->connectToParameter (&drive);
    ControllerLog editor;
    knob->addListener (&editor);

    dragUp (*knob, 125);

    // Drive runs from 0 to 100, so the drag leaves a normalised 0.5, a real 50, and the 11-frame
    // strip shows frame 5.
    EXPECT_NEAR (drive.getNormalisedValue(), 0.5f, 1.0e-4f);
    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
    // The editor hears the drag bracket the value changes: start first, end last.
    EXPECT_EQ (editor.calls[0], "drag started");
    EXPECT_EQ (editor.calls[editor.calls.size() - 1], "drag ended");
    EXPECT_TRUE (editor.calls.contains ("value"));
    EXPECT_EQ (frameShown (*knob), 5);
}

TEST (GFXKnob, FollowsItsParameterWithoutWritingBack)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 0.0f);
    GFXKnob knob;
    knob.connectToParameter (&drive);
    HostView host (drive);

    drive.setNormalisedValue (0.25f, true);
    runMessageLoopUntil ([&] { return knob.getValue() > 0.2; });

    EXPECT_NEAR (knob.getValue(), 0.25, 1.0e-6);
    // The host log holds only the test's own set, so the knob's update from the parameter does not
    // write back.
    EXPECT_EQ (host.joined(), "set 25");
}

TEST (GFXKnob, WithoutParameterTurnsButTellsNoOne)
{
    GFXKnob knob;
    knob.setSize (40, 40);
    ControllerLog editor;
    knob.addListener (&editor);

    dragUp (knob, 250);

    // Without a parameter the knob still turns to its maximum, but its listeners hear nothing.
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    EXPECT_TRUE (editor.calls.isEmpty()) << editor.joined();
}

// Shift and the right button belong to the editor: such a press moves nothing and opens no gesture.
TEST (GFXKnob, LeavesShiftAndRightButtonDragsToTheEditor)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 0.0f);
    HostView host (drive);
    GFXKnob knob;
    knob.setSize (40, 40);
    knob.connectToParameter (&drive);

    for (auto mods : { shiftLeft, rightButton })
        dragUp (knob, 125, mods);

    // Neither press moves the value, and the host logs no event at all, not even a begin.
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();
}

// The host's touch never stays latched: whatever happens after the press, the gesture ends.
TEST (GFXKnob, AGestureBegunIsAlwaysEnded)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 0.0f);
    HostView host (drive);

    for (auto releaseMods : { shiftLeft, rightButton, leftButton })
    {
        GFXKnob knob;
        knob.setSize (40, 40);
        knob.connectToParameter (&drive);
        knob.mouseDown (dragEvent (knob, { 10, 100 }, { 10, 100 }));
        // The modifiers appear only after the press; the release must end the gesture all the
        // same.
        knob.mouseDrag (dragEvent (knob, { 10, 100 }, { 10, 90 }, releaseMods));
        // Released far outside the knob, with or without a modifier pressed meanwhile.
        knob.mouseUp (dragEvent (knob, { 10, 100 }, { 300, -200 }, releaseMods));
        EXPECT_FALSE (drive.isInGesture()) << releaseMods.getRawFlags();
    }

    {
        GFXKnob knob;
        knob.setSize (40, 40);
        knob.connectToParameter (&drive);
        knob.mouseDown (dragEvent (knob, { 10, 100 }, { 10, 100 }));
        knob.mouseDrag (dragEvent (knob, { 10, 100 }, { 10, 80 }));
        // The gesture is open here; the knob then goes out of scope mid-drag, and the check after
        // the block shows its destruction ended it.
        EXPECT_TRUE (drive.isInGesture());
    }   // deleted in the middle of the drag

    EXPECT_FALSE (drive.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXKnob, AWheelMoveIsOneGesture)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 50.0f);
    HostView host (drive);
    GFXKnob knob;
    knob.setSize (40, 40);
    knob.connectToParameter (&drive);

    wheel (knob, 1.0f);

    EXPECT_GT (drive.getNormalisedValue(), 0.5f);
    // The wheel's write is bracketed: the host's first event is a begin and its last an end.
    EXPECT_EQ (host.events[0], "begin");
    EXPECT_EQ (host.events[host.events.size() - 1], "end");
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXKnob, WithoutPictureDrawsItsPlainLook)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 25.0f);
    GFXKnob knob;
    knob.setSize (80, 80);
    const auto unlinked = render (knob);
    // Unlinked, the corner pixel already carries the plain look's colour.
    EXPECT_TRUE (pixelIs (unlinked, 0, 0, Colour (0xffb3b3b3)));

    knob.connectToParameter (&drive);
    const auto linked = render (knob);
    EXPECT_TRUE (pixelIs (linked, 79, 79, Colour (0xffb3b3b3)));
    // -1 means no strip frame is found in the drawing; the plain look uses no strip.
    EXPECT_EQ (frameAt (linked), -1);
}
