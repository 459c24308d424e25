#pragma once

#include "core/binding/ParameterController.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A plain slider bound to one parameter on its normalised 0..1 scale. Drags, clicks and wheel
    moves write the parameter inside an edit gesture; the slider's text box shows the
    parameter's display text. */
class SliderController : public juce::Slider,
                         public ParameterController
{
public:
    explicit SliderController (const juce::String& name = {});
    /** Ends an edit gesture still open, so the host's touch never stays latched. */
    ~SliderController() override;

    void parameterValueChanged (Parameter*) override;

    /** With a bound parameter its display text, whatever value is asked for. */
    juce::String getTextFromValue (double value) override;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;

    /** True while the user's edit gesture is open. */
    bool isInUserGesture() const noexcept { return gestureTarget != nullptr; }

private:
    // Held rather than looked up again at the end, so the end reaches the parameter the begin did.
    Parameter* gestureTarget = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderController)
};
