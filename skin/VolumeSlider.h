#pragma once

#include "skin/SliderController.h"

/** A parameter slider in the product's orange with a read-only value text above it. */
class VolumeSlider : public SliderController
{
public:
    VolumeSlider (const juce::String& name, juce::Slider::SliderStyle style);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumeSlider)
};
