#pragma once

#include "skin/panel/BaseGFXController.h"
#include "skin/panel/EditorPressFilter.h"

/** The film-strip controls worked as a framework slider (the knob and the switch): the slider
    shows the linked parameter's value without writing it back, writes the user's changes with
    notification, and brackets every drag and wheel move in the parameter's change gesture.
    Presses the editor uses are left alone.

    Without a picture it draws the slider's own look inside a light outline, with the value
    above and the parameter's name below.
*/
class GFXSliderController : public BaseGFXController,
                            public juce::Slider
{
public:
    using BaseGFXController::addListener;
    using juce::Slider::addListener;
    using BaseGFXController::configure;

    /** Shows the parameter's value without writing anything back. */
    void parameterValueChanged (Parameter* parameter) override;

    /** The frame of the strip shown now. */
    virtual int getFrameToDraw() const noexcept = 0;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;

protected:
    GFXSliderController() = default;

    /** The slider value that shows a parameter's normalised value, and back; by default the
        slider runs 0..1 like the parameter. */
    virtual double sliderValueFor (float normalised) const { return normalised; }
    virtual float normalisedFor (double sliderValue) const { return (float) sliderValue; }

    /** The value text of the look without picture when no parameter is linked. */
    virtual juce::String getUnlinkedValueText() const = 0;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void blinkStateChanged() override { repaint(); }

private:
    EditorPressFilter press;

    JUCE_DECLARE_NON_COPYABLE (GFXSliderController)
};
