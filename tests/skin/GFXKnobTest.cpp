/*
 * Checks the picture-strip knob and its spring-back variants, the pitch bender and the mod wheel.
 * Each test shows that a drag, wheel move or release opens and closes one parameter gesture, seen
 * by a `HostView` as begin/set/end events and by a `ControllerLog` as editor calls. A knob built
 * from a skin sets its bounds from the strip's frame size and shows the frame for its value. When
 * no parameter is linked, it moves but reports nothing. The bender and wheel return to their rest
 * value right after release, and the parameter follows on a later turn of the message loop.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/GFXKnob.h"
#include "skin/ModWheel.h"
#include "skin/PitchBender.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** A knob of 20 x 20 frames read from a skin, with the given number of frames. */
template <typename Knob = GFXKnob>
std::unique_ptr<Knob> knobWithStrip (TestSkin& skin, int frames)
{
    // The strip image is stored before the element that names it is read, so configure can find
    // it.
    skin.addImage ("knob.png", makeStrip (20, 20, frames));
    auto element = xml (("<Knob name=\"k\"><gfx resource=\"knob.png\" framesNum=\"" + String (frames)
                         + "\"/><pos left=\"7\" top=\"9\"/></Knob>").toRawUTF8());
    auto knob = std::make_unique<Knob>();
    knob->configure (*element, skin.source);
    return knob;
}

/** Drags the knob up by the given number of pixels (250 pixels cover its whole range). */
void dragUp (Component& c, int pixels, ModifierKeys mods = leftButton)
{
    // The drag starts at y = 200 and moves up in two steps: half the distance, then all of it.
    dragThrough (c, { 10, 200 }, { { 10, 200 - pixels / 2 }, { 10, 200 - pixels } }, mods);
}
}

TEST (GFXKnob, TakesItsBoundsFromTheStripAndShowsTheFrameOfItsValue)
{
    TestSkin skin;
    auto knob = knobWithStrip (skin, 101);
    EXPECT_EQ (knob->getBounds(), Rectangle<int> (7, 9, 20, 20));

    struct Case { double value; int frame; };
    // 101 frames map value 0 to 1 to frames 0 to 100. The cases fit rounding to the nearest frame:
    // 0.004 gives 0.4 → 0 and 0.006 gives 0.6 → 1.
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
    auto knob = knobWithStrip (skin, 11);
    knob->setValue (1.0, dontSendNotification);

    // Blinking starts in its dark phase, showing frame 0. The test then waits for the lit phase,
    // which shows frame 10, the frame for 1.0 among 11.
    knob->startBlinking (20);
    EXPECT_EQ (frameShown (*knob), 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return knob->isBlinkOn(); }));
    EXPECT_EQ (frameShown (*knob), 10);

    knob->stopBlinking();
    EXPECT_EQ (frameShown (*knob), 10);
}

TEST (GFXKnob, ADragIsOneGestureThatWritesTheParameterAndTellsTheEditor)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 0.0f);
    HostView host (drive);
    TestSkin skin;
    auto knob = knobWithStrip (skin, 11);
    knob->connectToParameter (&drive);
    ControllerLog editor;
    knob->addListener (&editor);

    // 125 of the 250 pixels that cover the range give a normalised value of 0.5, shown as frame 5
    // of 11.
    dragUp (*knob, 125);

    EXPECT_NEAR (drive.getNormalisedValue(), 0.5f, 1.0e-4f);
    // The two drag steps share one begin and one end.
    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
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

    // The change reaches the knob through the message loop. The host sees only the set, with no
    // gesture, so the knob writes nothing back.
    drive.setNormalisedValue (0.25f, true);
    runMessageLoopUntil ([&] { return knob.getValue() > 0.2; });

    EXPECT_NEAR (knob.getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (host.joined(), "set 25");
}

TEST (GFXKnob, WithoutParameterTurnsButTellsNoOne)
{
    GFXKnob knob;
    knob.setSize (40, 40);
    ControllerLog editor;
    knob.addListener (&editor);

    // 250 pixels cover the whole range, giving 1.0, yet no editor call is made.
    dragUp (knob, 250);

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

    // Each drag is pressed with the given modifiers held from the start.
    for (auto mods : { shiftLeft, rightButton })
        dragUp (knob, 125, mods);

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
        // Each pass presses, drags and releases 300 pixels to the right and 200 above the knob,
        // with the modifier applied during the drag and the release.
        knob.mouseDown (dragEvent (knob, { 10, 100 }, { 10, 100 }));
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
        // The knob goes out of scope at the closing brace while the drag is still open.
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

    // One wheel step raises the value above its 0.5 start, with begin first and end last.
    wheel (knob, 1.0f);

    EXPECT_GT (drive.getNormalisedValue(), 0.5f);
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
    // With no strip, the knob fills itself with the grey 0xffb3b3b3, both before and after it is
    // linked, and no strip frame is found.
    EXPECT_TRUE (pixelIs (unlinked, 0, 0, Colour (0xffb3b3b3)));

    knob.connectToParameter (&drive);
    const auto linked = render (knob);
    EXPECT_TRUE (pixelIs (linked, 79, 79, Colour (0xffb3b3b3)));
    EXPECT_EQ (frameAt (linked), -1);
}

TEST (PitchBender, ShowsItsParameterAroundTheMiddle)
{
    FloatParameter bend (1, "Bend", 0.0f, 1.0f, 0.5f);
    PitchBender bender;
    bender.connectToParameter (&bend);
    // The bender's value is 2n − 1 for normalised n: 0.5 gives 0 and 0.25 gives −0.5.
    EXPECT_DOUBLE_EQ (bender.getValue(), 0.0);

    bend.setNormalisedValue (0.25f, true);
    runMessageLoopUntil ([&] { return bender.getValue() < 0.0; });
    EXPECT_DOUBLE_EQ (bender.getValue(), -0.5);
}

// Released at +1, the bender springs back to the middle on a later turn of the message loop; the
// host sees the spring-back as an edit of its own.
TEST (PitchBender, SpringsBackToTheMiddleWhenReleased)
{
    FloatParameter bend (1, "Bend", 0.0f, 1.0f, 0.5f);
    HostView host (bend);
    TestSkin skin;
    auto bender = knobWithStrip<PitchBender> (skin, 21);
    bender->connectToParameter (&bend);

    bender->mouseDown (dragEvent (*bender, { 10, 300 }, { 10, 300 }));
    // A 300-pixel drag up reaches normalised 1.0, shown as frame 20, the last of 21.
    bender->mouseDrag (dragEvent (*bender, { 10, 300 }, { 10, 0 }));
    EXPECT_FLOAT_EQ (bend.getNormalisedValue(), 1.0f);
    EXPECT_EQ (frameShown (*bender), 20);

    bender->mouseUp (dragEvent (*bender, { 10, 300 }, { 10, 0 }));
    // The control is at the middle at once; the parameter follows later. Frame 10 is the middle of
    // 21, and the drag and the spring-back each open their own gesture, giving two begins.
    EXPECT_DOUBLE_EQ (bender->getValue(), 0.0);
    runMessageLoopUntil ([&] { return bend.getNormalisedValue() == 0.5f; });

    EXPECT_FLOAT_EQ (bend.getNormalisedValue(), 0.5f);
    EXPECT_EQ (frameShown (*bender), 10);
    EXPECT_EQ (host.count ("begin"), 2);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (ModWheel, ReturnsToItsMinimumWhenReleased)
{
    FloatParameter mod (2, "Mod", 0.0f, 1.0f, 0.0f);
    HostView host (mod);
    ModWheel wheelControl;
    wheelControl.setSize (20, 60);
    wheelControl.connectToParameter (&mod);

    dragUp (wheelControl, 100);
    // The wheel drops to its minimum on release, and the parameter follows on a later turn of the
    // loop.
    EXPECT_DOUBLE_EQ (wheelControl.getValue(), 0.0);
    runMessageLoopUntil ([&] { return mod.getNormalisedValue() == 0.0f; });

    EXPECT_FLOAT_EQ (mod.getNormalisedValue(), 0.0f);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}
