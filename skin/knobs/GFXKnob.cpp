/*
 * Sets up a rotary slider with no text box on 0..1, places it at the skin element's bounds, and
 * maps its value's share of the range to a frame of the strip.
 */
#include "skin/knobs/GFXKnob.h"

GFXKnob::GFXKnob()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
}

GFXKnob::~GFXKnob() = default;

void GFXKnob::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    setBounds (left, top, width, height);
    repaint();
}

int GFXKnob::getFrameToDraw() const noexcept
{
    const auto range = getRange();
    // An empty range gives proportion 0 rather than a division by zero; the bender's -1..+1 at
    // value 0 gives 0.5.
    const auto proportion = range.getLength() > 0.0 ? (getValue() - range.getStart()) / range.getLength() : 0.0;
    return frameWhileBlinking (frameForValue ((float) proportion));
}

void GFXKnob::springBackTo (double value)
{
    setValue (value, juce::sendNotificationAsync);
}
