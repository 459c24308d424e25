#pragma once

#include "skin/panel/GFXSliderController.h"

/** The skin's rotary control: a film strip whose frame follows a parameter's normalised value,
    turned by dragging vertically (or with the wheel). Every drag is one change gesture of the
    parameter, so the host records it as one edit.

    Without a picture it draws the slider's own look with the value above and the parameter's
    name below (the editor's generic control grid uses it so).

    Skin element "Knob": the image control's element.
*/
class GFXKnob : public GFXSliderController
{
public:
    GFXKnob();
    ~GFXKnob() override;

    using GFXSliderController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    /** The frame of the strip for the slider's value as a proportion of its range. */
    int getFrameToDraw() const noexcept override;

protected:
    juce::String getUnlinkedValueText() const override { return juce::String::formatted ("%f", getValue()); }

    /** Sets the slider to value and lets the change reach the parameter on a later turn of the
        message loop: how the bender and the wheel spring back when released. */
    void springBackTo (double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXKnob)
};
