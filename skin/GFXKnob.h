#pragma once

#include "skin/BaseGFXController.h"
#include "skin/EditorPressFilter.h"

/** The skin's rotary control: a film strip whose frame follows a parameter's normalised value,
    turned by dragging vertically (or with the wheel). Every drag is one change gesture of the
    parameter, so the host records it as one edit.

    Without a picture it draws the slider's own look with the value above and the parameter's
    name below (the editor's generic control grid uses it so).

    Skin element "Knob": the image control's element.
*/
class GFXKnob : public BaseGFXController,
                public juce::Slider
{
public:
    GFXKnob();
    ~GFXKnob() override;

    using BaseGFXController::addListener;
    using juce::Slider::addListener;

    using BaseGFXController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    /** Shows the parameter's value without writing anything back. */
    void parameterValueChanged (Parameter* parameter) override;

    /** The frame of the strip shown for the slider's current value. */
    int getFrameToDraw() const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

protected:
    /** The slider value that shows a parameter's normalised value, and back; a plain knob's
        slider runs 0..1 like the parameter. */
    virtual double sliderValueFor (float normalised) const { return normalised; }
    virtual float normalisedFor (double sliderValue) const { return (float) sliderValue; }

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void blinkStateChanged() override { repaint(); }

    /** Sets the slider to value and lets the change reach the parameter on a later turn of the
        message loop: how the bender and the wheel spring back when released. */
    void springBackTo (double value);

private:
    EditorPressFilter press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXKnob)
};
