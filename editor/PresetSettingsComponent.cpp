#include "editor/PresetSettingsComponent.h"

PresetSettingsComponent::PresetSettingsComponent (BasePlugin&)
{
    warningBox.setChecked (false, juce::dontSendNotification);
    addAndMakeVisible (warningBox);
    setSize (0, 20);
}

void PresetSettingsComponent::resized()
{
    warningBox.setBounds (0, 0, getWidth(), 20);
}
