#pragma once

#include "core/binding/ParameterController.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A check box bound to a boolean parameter: a small rounded box with a tick, then its text. */
class CheckBox_V2 : public juce::TextButton,
                    public ParameterController
{
public:
    explicit CheckBox_V2 (const juce::String& text = {});

    bool isChecked() const noexcept { return getToggleState(); }
    void setChecked (bool shouldBeChecked, juce::NotificationType notification);

    /** Width = text width in the button font + 1.2 x height; a negative height keeps the current one. */
    void changeWidthToFitText (int height);

    juce::Drawable* getTick() const noexcept { return tick.get(); }

    void parameterValueChanged (Parameter*) override;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    using juce::Button::clicked;
    void clicked() override;
    void buttonStateChanged() override;
    void enablementChanged() override;
    void resized() override;

private:
    void updateTick();

    std::unique_ptr<juce::Drawable> tick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckBox_V2)
};
