/*
 * A stepped switch is built from a skin element whose style attribute, read without regard to
 * case, picks rotary, horizontal or vertical dragging and sets whether the editor's double-click
 * resets it. Its value snaps to one of its frames, and a disabled switch shows the first frame. A
 * linear switch maps the pointer across the track between thumb margins. Presses with Shift or the
 * right button move nothing, and a gesture begun is ended by release, even outside the track, or
 * by destruction.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/knobs/GFXSwitch.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Registers a strip of the given frames as switch.png and wraps the extra attributes in a Switch
// element placed at (3, 4); one frame is w by h, which becomes the control's size.
std::unique_ptr<GFXSwitch> switchFrom (TestSkin& skin, const String& attributes, int frames = 3, int w = 100, int h = 20)
{
    skin.addImage ("switch.png", makeStrip (w, h, frames));
    auto element = xml (("<Switch name=\"s\" " + attributes + "><gfx resource=\"switch.png\" framesNum=\""
                         + String (frames) + "\"/><pos left=\"3\" top=\"4\"/></Switch>").toRawUTF8());
    auto control = std::make_unique<GFXSwitch>();
    control->configure (*element, skin.source);
    return control;
}
}

TEST (GFXSwitch, ReadsItsStyleIgnoringCase)
{
    TestSkin skin;
    struct Case { const char* attribute; int style; Slider::SliderStyle slider; };

    // An unknown style such as diagonal falls back to rotary, the same as no style at all.
    for (auto c : { Case { "", GFXSwitch::rotary, Slider::RotaryVerticalDrag },
                    Case { "style=\"horizontal\"", GFXSwitch::horizontal, Slider::LinearHorizontal },
                    Case { "style=\"VERTICAL\"", GFXSwitch::vertical, Slider::LinearVertical },
                    Case { "style=\"diagonal\"", GFXSwitch::rotary, Slider::RotaryVerticalDrag } })
    {
        auto control = switchFrom (skin, c.attribute);
        EXPECT_EQ (control->getStyle(), c.style) << c.attribute;
        EXPECT_EQ (control->getSliderStyle(), c.slider) << c.attribute;
        // Every style keeps the same bounds: the pos plus one frame's size.
        EXPECT_EQ (control->getBounds(), Rectangle<int> (3, 4, 100, 20));
    }
}

// A fader is reset by the editor's double-click only when the skin asks; a rotary switch by default.
TEST (GFXSwitch, ResetFlagDependsOnTheStyle)
{
    TestSkin skin;
    EXPECT_TRUE (switchFrom (skin, "")->getParamReset());
    EXPECT_FALSE (switchFrom (skin, "style=\"Horizontal\"")->getParamReset());
    EXPECT_TRUE (switchFrom (skin, "style=\"Horizontal\" paramReset=\"true\"")->getParamReset());
    // An explicit paramReset overrides the style's default either way: true turns a fader's reset
    // on, and no turns a rotary's off.
    EXPECT_FALSE (switchFrom (skin, "paramReset=\"no\"")->getParamReset());
}

TEST (GFXSwitch, SnapsToItsFramesAndShowsTheFirstWhenDisabled)
{
    TestSkin skin;
    auto control = switchFrom (skin, "");

    struct Case { double value; int frame; };
    // With 3 frames the frame is value × 2, rounded half up: 0.249 gives 0.498 and so frame 0,
    // 0.25 gives 0.5 and so frame 1, and 0.75 gives 1.5 and so frame 2.
    for (auto c : { Case { 0.0, 0 }, Case { 0.249, 0 }, Case { 0.25, 1 }, Case { 0.749, 1 }, Case { 0.75, 2 }, Case { 1.0, 2 } })
    {
        control->setValue (c.value, dontSendNotification);
        EXPECT_EQ (frameShown (*control), c.frame) << "value " << c.value;
    }

    Component parent;
    parent.addAndMakeVisible (*control);
    parent.setEnabled (false);
    // Disabling the parent disables the switch, and it then shows frame 0 although its value is
    // 1.0, which showed frame 2.
    EXPECT_EQ (frameShown (*control), 0);
}

// The thumb radius keeps that many pixels free at each end of a linear track.
TEST (GFXSwitch, LinearValueFollowsThePointerBetweenTheThumbs)
{
    FloatParameter mix (24, "Mix", 0.0f, 100.0f, 0.0f);
    HostView host (mix);
    TestSkin skin;

    struct Case { const char* thumb; int x; double value; };
    // On the 100-pixel track, thumb 10 leaves 10 to 90, so x 50 gives (50 − 10) / 80 = 0.5, x 10
    // gives 0 and x 90 gives 1. Thumb 0 uses the full width, so x 25 gives 0.25, and thumb -4
    // gives the same.
    for (auto c : { Case { "thumb=\"-4\"", 25, 0.25 }, Case { "thumb=\"10\"", 50, 0.5 }, Case { "thumb=\"10\"", 10, 0.0 }, Case { "thumb=\"10\"", 90, 1.0 },
                    Case { "thumb=\"0\"", 25, 0.25 }, Case { "thumb=\"0\"", 100, 1.0 } })
    {
        auto control = switchFrom (skin, String ("style=\"Horizontal\" ") + c.thumb);
        control->connectToParameter (&mix);
        dragThrough (*control, { c.x, 10 }, {});
        EXPECT_NEAR (control->getValue(), c.value, 0.011) << c.thumb << " x " << c.x;
        // The 0-to-100 parameter takes the switch's value as its normalised value.
        EXPECT_NEAR (mix.getNormalisedValue(), (float) control->getValue(), 1.0e-6f);
    }

    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXSwitch, EditorPressesMoveNothingAndGesturesAlwaysEnd)
{
    FloatParameter mix (24, "Mix", 0.0f, 100.0f, 0.0f);
    HostView host (mix);
    TestSkin skin;
    auto control = switchFrom (skin, "style=\"Horizontal\" thumb=\"0\"");
    control->connectToParameter (&mix);

    // Neither modified drag moves the value or sends the host anything.
    dragThrough (*control, { 50, 10 }, { { 80, 10 } }, shiftLeft);
    dragThrough (*control, { 50, 10 }, { { 80, 10 } }, rightButton);
    EXPECT_EQ (control->getValue(), 0.0);
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();

    control->mouseDown (dragEvent (*control, { 50, 10 }, { 50, 10 }));
    // Shift held at release, far outside the track, still ends the gesture.
    control->mouseUp (dragEvent (*control, { 50, 10 }, { 500, 10 }, shiftLeft));
    EXPECT_FALSE (mix.isInGesture());

    control->mouseDown (dragEvent (*control, { 50, 10 }, { 50, 10 }));
    // Destroying the switch while it is still pressed must end the open gesture.
    control.reset();
    EXPECT_FALSE (mix.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXSwitch, WithoutPictureDrawsItsPlainLook)
{
    GFXSwitch control;
    control.setSize (60, 60);
    // With no picture, the plain look's colour reaches the top-right pixel.
    EXPECT_TRUE (pixelIs (render (control), 59, 0, Colour (0xffb3b3b3)));
}
