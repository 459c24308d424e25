#pragma once

#include "skin/knobs/GFXKnob.h"

/** A knob running from -1 to +1 that springs back to the middle when released; its parameter
    sees the bend as 0..1, so the middle is 0.5.

    Skin element "PitchBender": the image control's element.
*/
class PitchBender : public GFXKnob
{
public:
    PitchBender();

protected:
    double sliderValueFor (float normalised) const override { return 2.0 * normalised - 1.0; }
    float normalisedFor (double sliderValue) const override { return (float) ((sliderValue + 1.0) * 0.5); }
    void stoppedDragging() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchBender)
};
