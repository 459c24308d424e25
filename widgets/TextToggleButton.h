#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button that toggles on click and shows one text when on and another when off. */
class TextToggleButton : public juce::TextButton
{
public:
    TextToggleButton (const juce::String& onText, const juce::String& offText);

protected:
    void buttonStateChanged() override;

private:
    juce::String onText, offText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextToggleButton)
};
