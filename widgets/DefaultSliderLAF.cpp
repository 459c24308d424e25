/*
 * Draws linear sliders on top of LookAndFeel_V3. The track is a flat band centred in the slider's
 * height. Thumbs are narrow rounded rectangles, shaded from the button colour with a gradient, a
 * bevel highlight and a dark outline. Single and two-value horizontal sliders get these thumbs,
 * and every other style keeps the base class's. LinearBar sliders get a bold text box.
 */
#include "widgets/DefaultSliderLAF.h"

using namespace juce;

DefaultSliderLAF::DefaultSliderLAF()
{
    setColour (Slider::rotarySliderOutlineColourId, Colour (0xff000000));
    setColour (Slider::rotarySliderFillColourId, Colour (0xff808080));
}

void DefaultSliderLAF::drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height,
                                                   float, float, float, Slider::SliderStyle, Slider&)
{
    g.setColour (Colour (0xff808080));
    // The band is 6 px tall and centred: with y 0 and height 20 it covers rows 7 to 12.
    g.fillRect (x, y + height / 2 - 3, width, 6);
}

void DefaultSliderLAF::drawLinearSliderThumb (Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float minSliderPos, float maxSliderPos,
                                              Slider::SliderStyle style, Slider& slider)
{
    // With this class's radius of 10, the drawn thumb is 8 px wide.
    const int d = jmin (getSliderThumbRadius (slider), 8);

    if (style == Slider::LinearHorizontal)
    {
        // The thumb is centred on the position: sliderPos 100.7 gives x = 100 - 4 = 96, covering
        // columns 96 to 103.
        drawThumb (g, { (int) sliderPos - d / 2, y, d, height });
    }
    else if (style == Slider::TwoValueHorizontal)
    {
        // The minimum thumb ends on minSliderPos and the maximum thumb starts on maxSliderPos.
        // With min 50 the first covers 43 to 50, so the pair opens outward from the range.
        drawThumb (g, { (int) minSliderPos + 1 - d, y, d, height });
        drawThumb (g, { (int) maxSliderPos, y, d, height });
    }
    else
    {
        // Vertical and other styles keep the base class's thumbs.
        LookAndFeel_V3::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                               style, slider);
    }
}

void DefaultSliderLAF::drawThumb (Graphics& g, Rectangle<int> thumb)
{
    // The rectangle is inset by half a pixel and shrunk by one, so the 1 px strokes fall on whole
    // pixels inside the thumb.
    const auto r = Rectangle<float> ((float) thumb.getX() + 0.5f, (float) thumb.getY() + 0.5f,
                                     (float) thumb.getWidth() - 1.0f, (float) thumb.getHeight() - 1.0f);
    const auto h = (float) thumb.getHeight();
    const auto c = findColour (TextButton::buttonColourId);

    Path outline;
    outline.addRoundedRectangle (r, 2.0f);

    g.setGradientFill (ColourGradient::vertical (c.brighter (0.2f), 0.0f, c.darker (0.25f), h));
    g.fillPath (outline);

    // The highlight's strength is the square of the colour's brightness, so dark buttons get
    // almost none: brightness 0.5 gives alpha 0.1, and brightness 1 gives 0.4.
    const auto b = c.getBrightness();
    const auto a = c.getFloatAlpha();

    // The highlight: the outline nudged down and squeezed vertically, so it reads as a bevel.
    g.setColour (Colours::white.withAlpha (b * b * 0.4f * a));
    g.strokePath (outline, PathStrokeType (1.0f),
                  AffineTransform::scale (1.0f, (h - 1.6f) / h).translated (0.0f, 1.0f));

    g.setColour (Colours::black.withAlpha (0.4f * a));
    // The outline is stroked last so it covers the highlight's edges.
    g.strokePath (outline, PathStrokeType (1.0f));
}

int DefaultSliderLAF::getSliderThumbRadius (Slider&)
{
    return 10;
}

Label* DefaultSliderLAF::createSliderTextBox (Slider& slider)
{
    // The base class builds the label, and only LinearBar sliders change its font.
    auto* box = LookAndFeel_V3::createSliderTextBox (slider);

    if (slider.getSliderStyle() == Slider::LinearBar)
        box->setFont (box->getFont().boldened());

    return box;
}
