#include "editor/PresetSettingsComponent.h"

#include "core/pluginbase/BasePlugin.h"

PresetSettingsComponent::PresetSettingsComponent (BasePlugin& processor)
{
    warningBox.setChecked (false, juce::dontSendNotification);
    // Other instances opened from now on follow the choice at once.
    warningBox.onClick = [&processor] { processor.writeUserSettings(); };
    addAndMakeVisible (warningBox);
    setSize (0, 20);
}

void PresetSettingsComponent::resized()
{
    warningBox.setBounds (0, 0, getWidth(), 20);
}
