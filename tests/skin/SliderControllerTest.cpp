/*
 * Checks a slider bound to a float parameter. It must show the parameter's normalised value and
 * text, send drags and wheel moves to the host wrapped in one begin and one end, and still end the
 * gesture when destroyed mid-drag. Unbound, it must behave as a plain framework slider, and
 * VolumeSlider must set up its fixed look.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/SliderController.h"
#include "skin/VolumeSlider.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct BoundSlider : public ::testing::Test
{
    BoundSlider()
    {
        drive.setFormat (Parameter::formatInteger);
        drive.setUnit ("%");
        slider.setSliderStyle (Slider::LinearHorizontal);
        slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        // With a 116-pixel width the track runs from x 8 to x 108, so x 58 is half way: (58 - 8) /
        // 100 = 0.5, which drive shows as 50.
        slider.setBounds (0, 0, 116, 20);   // a track 100 pixels long between the thumb's halves
        slider.addParameter (&drive);
    }

    void dragTo (Slider& s, int x)
    {
        // The press is at x 8, the track's start, so the drag alone decides the value.
        s.mouseDown (mouseAt (s, { 8, 10 }));
        s.mouseDrag (dragEvent (s, { 8, 10 }, { x, 10 }));
    }

    // Members are built in this order and destroyed in reverse, so the slider goes before the host
    // and the parameter it is bound to.
    FloatParameter drive { 5, "Drive", 0.0f, 100.0f, 25.0f };
    HostView host { drive };
    SliderController slider { "Drive" };
};
}

TEST_F (BoundSlider, ShowsTheParameterAndItsTextWithoutWritingBack)
{
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    // The slider works in the normalised 0 to 1 range, so 25 out of 0 to 100 shows as 0.25.
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1e-7);
    EXPECT_NEAR (slider.getValue(), 0.25, 1e-6);

    drive.setValue (60.0f, true);
    // The slider catches up on the message thread, so the test pumps the loop until it does.
    runMessageLoopUntil ([this] { return std::abs (slider.getValue() - 0.6) < 1e-6; });
    EXPECT_NEAR (slider.getValue(), 0.6, 1e-6);
    // Only the parameter's own set is logged, which shows the slider did not echo the value back
    // as a new write.
    EXPECT_EQ (host.str(), "set 60");   // the slider's own update reached nobody

    // Whatever value is asked for, the text is the parameter's.
    EXPECT_EQ (slider.getTextFromValue (0.1), drive.getText());
}

TEST_F (BoundSlider, ADragIsOneGestureAroundItsWrites)
{
    dragTo (slider, 58);
    slider.mouseUp (dragEvent (slider, { 8, 10 }, { 58, 10 }));

    EXPECT_NEAR (drive.getValue(), 50.0f, 0.01f);
    ASSERT_GE (host.events.size(), 3);
    EXPECT_EQ (host.events[0], "begin");
    EXPECT_TRUE (host.events[1].startsWith ("set "));
    // The order must be begin first, then end only once and last, after which the parameter is out
    // of its gesture.
    EXPECT_EQ (host.events.strings.getLast(), "end");
    EXPECT_EQ (host.events.indexOf ("end"), host.events.size() - 1);
    EXPECT_FALSE (drive.isInGesture());
}

TEST_F (BoundSlider, AWheelMoveIsOneGesture)
{
    MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    slider.mouseWheelMove (mouseAt (slider, { 50, 10 }, {}), wheel);

    EXPECT_GT (drive.getValue(), 25.0f);
    // A single wheel step gives exactly begin, one set and end.
    ASSERT_EQ (host.events.size(), 3);
    EXPECT_EQ (host.events[0], "begin");
    EXPECT_EQ (host.events[2], "end");
}

TEST_F (BoundSlider, DeletedMidDragTheGestureStillEnds)
{
    auto doomed = std::make_unique<SliderController> ("Doomed");
    doomed->setBounds (0, 0, 116, 20);
    doomed->addParameter (&drive);
    dragTo (*doomed, 30);
    ASSERT_TRUE (drive.isInGesture());

    // The slider's destruction must close the open gesture, or the parameter would stay in a
    // gesture with nothing left to end it.
    doomed.reset();
    EXPECT_FALSE (drive.isInGesture());
    EXPECT_EQ (host.events.strings.getLast(), "end");
}

TEST (SliderController, UnboundShowsTheFrameworkTextAndWritesNothing)
{
    SliderController slider;
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    slider.setBounds (0, 0, 116, 20);
    // Unbound, the text is whatever a plain framework slider gives for the same value.
    EXPECT_EQ (slider.getTextFromValue (0.5), Slider().getTextFromValue (0.5));

    slider.mouseDown (mouseAt (slider, { 8, 10 }));
    slider.mouseDrag (dragEvent (slider, { 8, 10 }, { 60, 10 }));
    slider.mouseUp (dragEvent (slider, { 8, 10 }, { 60, 10 }));
    // (60 - 8) / 100 = 0.52, which is above 0.4, so the slider still moves its own value while
    // writing to no parameter.
    EXPECT_GT (slider.getValue(), 0.4);
    EXPECT_FALSE (slider.isInUserGesture());
}

TEST (VolumeSlider, OrangeWithAReadOnlyTextAbove)
{
    VolumeSlider slider ("Volume", Slider::LinearHorizontal);
    const Colour orange (0xffb84a00);

    EXPECT_EQ (slider.getName(), "Volume");
    EXPECT_EQ (slider.getSliderStyle(), Slider::LinearHorizontal);
    EXPECT_EQ (slider.getWidth(), 100);
    EXPECT_EQ (slider.getHeight(), 20);
    EXPECT_EQ (slider.getTextBoxPosition(), Slider::TextBoxAbove);
    EXPECT_FALSE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 100);
    EXPECT_EQ (slider.getTextBoxHeight(), 10);
    EXPECT_EQ (slider.findColour (Slider::backgroundColourId), orange);
    EXPECT_EQ (slider.findColour (Slider::thumbColourId), orange.darker (0.8f));
    EXPECT_EQ (slider.findColour (Slider::textBoxTextColourId), Colours::white);
    EXPECT_EQ (slider.findColour (Slider::textBoxOutlineColourId), orange);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);
}
