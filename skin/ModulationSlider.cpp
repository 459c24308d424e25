/*
 * A horizontal slider from -1 to 1 that draws its own scale, labels, red modulation bar and
 * triangular pointer through a private look-and-feel. resized measures the label widths and caches
 * the track geometry. The look-and-feel callbacks hand painting back to drawScale and drawThumb,
 * which read those cached values. The red bar's length is the stored modulation value times the
 * slider's value, so it changes when either one does.
 */
#include "skin/ModulationSlider.h"

using namespace juce;

ModulationSlider::ModulationSlider()
    : Slider (String())
{
    // The look-and-feel is a member, so the destructor detaches it again before the member goes
    // away.
    setLookAndFeel (&ownLookAndFeel);
    setSliderStyle (LinearHorizontal);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    // The fine step keeps the value close to continuous across the range.
    setRange (-1.0, 1.0, 0.0001);
    setValue (0.0, sendNotificationAsync);
}

ModulationSlider::~ModulationSlider()
{
    setLookAndFeel (nullptr);
}

void ModulationSlider::setModulationValue (float newValue)
{
    // Out-of-range input is held at the ends and only a real change repaints: 1.5 becomes 1.0, and
    // a second call with 1.5 repaints nothing.
    newValue = jlimit (-1.0f, 1.0f, newValue);

    if (newValue != modulationValue)
    {
        modulationValue = newValue;
        repaint();
    }
}

void ModulationSlider::resized()
{
    Slider::resized();

    // drawScale uses these widths to place the labels; the "-0" and "+0" widths shift "-0.5" and
    // "+0.5" left so that the decimal point sits on the quarter tick.
    minusOneWidth  = font.getStringWidth ("-1.0");
    minusHalfWidth = font.getStringWidth ("-0.5");
    minusZeroWidth = font.getStringWidth ("-0");
    zeroWidth      = font.getStringWidth ("0.0");
    plusZeroWidth  = font.getStringWidth ("+0");
    plusHalfWidth  = font.getStringWidth ("+0.5");
    plusOneWidth   = font.getStringWidth ("+1.0");

    const auto w = (float) getWidth();
    trackY = (float) getHeight() / 2.0f;
    // The pointer's centre reaches both ends, so the track is inset by half a thumb on each side:
    // with a width of 200 and a thumb of 10, trackStart is 5, trackLength 190 and scale 0.95. A
    // zero width gives a scale of 0 instead of a division by zero.
    trackLength = w - thumbWidth;
    trackStart = thumbWidth / 2.0f;
    scale = w > 0.0f ? trackLength / w : 0.0f;
}

void ModulationSlider::drawScale (Graphics& g)
{
    const int w = getWidth();
    const float y0 = trackY;
    const float length = trackLength;
    const float x0 = trackStart;
    const int ix0 = (int) x0;
    const int iy0 = (int) y0;

    g.setFont (font);

    // The bar starts at the track's centre (w / 2 equals trackStart + trackLength / 2) and spans m
    // times half the track. With a modulation of 0.5 and a value of -1, m is -0.5 and the bar runs
    // a quarter of the track to the left.
    const float m = modulationValue * (float) getValue();
    g.setColour (Colour (0xffa90000));
    g.drawLine ((float) w / 2.0f, y0 + 10.0f, (float) w / 2.0f + m * length / 2.0f, y0 + 10.0f, 4.0f);

    g.setColour (Colours::black);
    g.fillRect ((int) std::floor (x0) - 2, iy0 + 12, (int) std::ceil ((float) w - x0 - 3.0f), 3);

    // There are nineteen minor ticks at twentieths of the track; multiples of five are skipped
    // because major ticks are drawn there below. w * scale equals trackLength, so x is x0 +
    // trackLength * i / 20.
    for (int i = 1; i < 20; ++i)
    {
        if (i % 5 == 0)
            continue;

        const int x = (int) ((float) w * (float) i * scale / 20.0f) + ix0;
        g.drawVerticalLine (x, y0 + 7.0f, y0 + 14.0f);
    }

    // The major ticks are 3 px wide at -1, 0 and +1, and 2 px wide at -0.5 and +0.5.
    const int majorTop = iy0 - 1;
    g.fillRect (ix0 - 2, majorTop, 3, 15);
    g.fillRect (w / 2 - 1, majorTop, 3, 15);
    g.fillRect ((int) (length + x0), majorTop, 3, 15);
    g.fillRect ((int) (length * 0.25f + x0), majorTop, 2, 15);
    g.fillRect ((int) (length * 0.75f + x0) - 1, majorTop, 2, 15);

    const int labelY = iy0 - 15;
    const int halfThumb = (int) (thumbWidth / 2.0f);
    g.drawText ("-1.0", halfThumb, labelY, minusOneWidth, 13, Justification::right, true);
    g.drawText ("-0.5", (int) (length / 4.0f + x0 - (float) minusZeroWidth), labelY, minusHalfWidth, 13,
                Justification::left, true);
    g.drawText ("0.0", (int) (length / 2.0f + x0 - (float) zeroWidth / 2.0f), labelY, zeroWidth, 13,
                Justification::centred, true);
    g.drawText ("+0.5", (int) (length * 0.75f + x0 - (float) plusZeroWidth) - 1, labelY, plusHalfWidth, 13,
                Justification::left, true);
    g.drawText ("+1.0", w - plusOneWidth - halfThumb, labelY, plusOneWidth, 13, Justification::left, true);
}

void ModulationSlider::drawThumb (Graphics& g, int y, int height, float sliderPos)
{
    Path pointer;
    // A downward triangle one thumb wide and 12.5 px tall, moved so its apex sits under sliderPos
    // and its top edge lies on the slider's vertical centre.
    pointer.addTriangle (1.0f, 0.5f, thumbWidth - 1.0f, 0.5f, thumbWidth / 2.0f, 13.0f);
    pointer.applyTransform (AffineTransform::translation (sliderPos + 0.5f - thumbWidth / 2.0f,
                                                          (float) y + (float) height / 2.0f));
    g.setColour (Colours::white);
    g.fillPath (pointer);
    g.setColour (Colours::black);
    g.strokePath (pointer, PathStrokeType (1.0f));
}

//==============================================================================
void ModulationSlider::OwnLookAndFeel::drawLinearSliderBackground (Graphics& g, int, int, int, int, float, float,
                                                                   float, Slider::SliderStyle, Slider& slider)
{
    // Only a ModulationSlider gets a background; any other slider given this look-and-feel draws
    // none.
    if (auto* modulation = dynamic_cast<ModulationSlider*> (&slider))
        modulation->drawScale (g);
}

void ModulationSlider::OwnLookAndFeel::drawLinearSliderThumb (Graphics& g, int, int y, int, int height,
                                                              float sliderPos, float, float,
                                                              Slider::SliderStyle, Slider& slider)
{
    if (auto* modulation = dynamic_cast<ModulationSlider*> (&slider))
        modulation->drawThumb (g, y, height, sliderPos);
}

int ModulationSlider::OwnLookAndFeel::getSliderThumbRadius (Slider& slider)
{
    // Half the pointer width, the same inset resized gives the track, so the slider's pointer
    // positions line up with the drawn scale.
    if (auto* modulation = dynamic_cast<ModulationSlider*> (&slider))
        return (int) (modulation->getThumbWidth() * 0.5f);

    return LookAndFeel_V2::getSliderThumbRadius (slider);
}
