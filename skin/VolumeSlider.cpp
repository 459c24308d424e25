/*
 * Sets the style, a read-only 100 x 10 text box above the track, a default size of 100 x 20, and
 * colours all taken from one orange: the thumb is the same orange darkened.
 */
#include "skin/VolumeSlider.h"

using namespace juce;

VolumeSlider::VolumeSlider (const String& name, SliderStyle style)
    : SliderController (name)
{
    const Colour orange (0xffb84a00);

    setSliderStyle (style);
    setTextBoxStyle (TextBoxAbove, true, 100, 10);
    setSize (100, 20);

    setColour (backgroundColourId, orange);
    setColour (thumbColourId, orange.darker (0.8f));
    setColour (textBoxTextColourId, Colours::white);
    setColour (textBoxOutlineColourId, orange);
}
