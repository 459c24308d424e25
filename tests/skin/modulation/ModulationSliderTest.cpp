/*
 * Tests ModulationSlider: its default range, style and font, how the modulation value is clamped
 * and repainted, and, from renderings, where the red modulation bar, the pointer and the printed
 * scale fall. The fixture gives the slider a fixed 216 x 40 size, so each expected pixel follows
 * from the track geometry noted on the fixture. renderAt sets the value without notification, then
 * the modulation, then renders, so every picture shows both at once.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "skin/modulation/ModulationSlider.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// The bar's colour, compared exactly with each pixel read back.
const Colour liveRed (0xffa90000);

/** A slider 216 wide: the track runs 200 pixels from x = 8, the track line is y = 20. */
struct ModulationFixture : public ::testing::Test
{
    ModulationFixture() { slider.setBounds (0, 0, 216, 40); }

    Image renderAt (double value, float modulation)
    {
        slider.setValue (value, dontSendNotification);
        slider.setModulationValue (modulation);
        return render (slider);
    }

    static bool isRed (const Image& image, int x, int y) { return image.getPixelAt (x, y) == liveRed; }

    ScopedDefaultLookAndFeel laf;
    ModulationSlider slider;
};
}

TEST_F (ModulationFixture, ASliderFromMinusOneToOneWithoutTextBox)
{
    EXPECT_DOUBLE_EQ (slider.getMinimum(), -1.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.0001);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    EXPECT_EQ (slider.getTextBoxPosition(), Slider::NoTextBox);
    EXPECT_EQ (slider.getSliderStyle(), Slider::LinearHorizontal);
    EXPECT_EQ (slider.getLookAndFeel().getSliderThumbRadius (slider), 8);
    EXPECT_EQ (slider.getFont().getTypefaceName(), DefaultLookAndFeel::getDefaultFont().getTypefaceName());
    EXPECT_EQ (slider.getFont().getHeight(), 13.0f);
}

// A value of 5 clamps to 1.0. Then 1.2 also clamps to 1.0, which is no change, so the repaint
// count stays the same; -3 clamps to -1.0, a change, so it repaints.
TEST_F (ModulationFixture, TheModulationValueIsClampedAndRepaintsOnlyOnChange)
{
    RepaintCountingDesktop desktop;
    desktop.addAndMakeVisible (slider);

    slider.setModulationValue (5.0f);
    EXPECT_EQ (slider.getModulationValue(), 1.0f);

    const int before = desktop.repaints;
    slider.setModulationValue (1.2f);
    EXPECT_EQ (desktop.repaints, before);

    slider.setModulationValue (-3.0f);
    EXPECT_EQ (slider.getModulationValue(), -1.0f);
    EXPECT_GT (desktop.repaints, before);
}

TEST_F (ModulationFixture, TheRedBarIsTheModulationTimesTheAmount)
{
    // The bar lies 10 pixels under the track line, from the middle (x = 108).
    const auto none = renderAt (0.0, 1.0f);
    // With value 0 the bar has no length even at full modulation, so no pixel of row 30 is red.
    for (int x = 0; x < 216; ++x)
        ASSERT_FALSE (isRed (none, x, 30)) << "x = " << x;

    const auto half = renderAt (0.5, 1.0f);   // reaches 108 + 0.5 x 200 / 2 = 158
    EXPECT_TRUE (isRed (half, 130, 30));
    EXPECT_TRUE (isRed (half, 150, 30));
    EXPECT_FALSE (isRed (half, 165, 30));
    EXPECT_FALSE (isRed (half, 90, 30));

    // The bar grows from the middle: 1.0 times -0.5 gives -0.5, which is 50 of the 100 pixels of
    // the left half.
    const auto down = renderAt (1.0, -0.5f);  // reaches 108 - 50 = 58
    EXPECT_TRUE (isRed (down, 70, 30));
    EXPECT_FALSE (isRed (down, 50, 30));
}

TEST_F (ModulationFixture, ThePointerSitsOnTheValueOverThePrintedScale)
{
    // Value 1 with no modulation puts the pointer at 8 + 200 = 208, and leaves no red bar in the
    // way.
    const auto image = renderAt (1.0, 0.0f);   // the pointer at the right end, x = 208

    EXPECT_TRUE (pixelIs (image, 208, 22, Colours::white));
    EXPECT_TRUE (pixelIs (image, 108, 22, Colours::black));   // the tick of 0
    EXPECT_TRUE (pixelIs (image, 7, 22, Colours::black));     // the tick of -1.0
    EXPECT_TRUE (pixelIs (image, 58, 22, Colours::black));    // the tick of -0.5
    EXPECT_TRUE (pixelIs (image, 60, 33, Colours::black));    // the track

    // gtest streams the message only when the check fails, so the image is written to the output
    // folder only then, and its path is printed.
    EXPECT_GT (countPixels (image, { 98, 5, 20, 13 }, isOpaqueInk), 10)   // the label "0.0"
        << saveImageForInspection (image).getFullPathName();
}
