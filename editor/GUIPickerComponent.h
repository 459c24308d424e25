/*
 * Declares the skin-size page, which keeps only the processor and looks up the editor through it
 * whenever a button is clicked or the page is painted.
 */
#pragma once

#include "editor/StatusBarPage.h"

class BasePlugin;

/** The status bar's skin-size page: "Small" and "Big" load that skin at once. */
class GUIPickerComponent : public StatusBarPage,
                           public juce::Button::Listener
{
public:
    explicit GUIPickerComponent (BasePlugin& processor);
    ~GUIPickerComponent() override;

    juce::TextButton& getBigButton() noexcept { return bigButton; }
    juce::TextButton& getSmallButton() noexcept { return smallButton; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    BasePlugin& processor;
    juce::TextButton bigButton { "Big" }, smallButton { "Small" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIPickerComponent)
};
