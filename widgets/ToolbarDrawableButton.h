#pragma once

#include "core/binding/ParameterController.h"
#include "widgets/InheritedLookAndFeel.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A toolbar picture button from the icon table, optionally a toggle bound to a boolean parameter.
    It shows a background only when it toggles or is under the mouse or pressed. */
class ToolbarDrawableButton : public juce::DrawableButton,
                              public ParameterController
{
public:
    ToolbarDrawableButton (const juce::String& name, int iconId);

    void parameterValueChanged (Parameter*) override;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    using juce::Button::clicked;
    void clicked() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    InheritedLookAndFeel look;
    void applyIcon();

    int iconId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarDrawableButton)
};
