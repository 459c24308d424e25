#pragma once

#include "widgets/DefaultResourceCheckBox.h"

class BasePlugin;

/** The options page "MIDI": the MIDI CC map file a new instance loads, when ticked. */
class MidiSettingsComponent : public juce::Component,
                              public DefaultResourceCheckBox::Listener
{
public:
    explicit MidiSettingsComponent (BasePlugin& processor);
    ~MidiSettingsComponent() override;

    DefaultResourceCheckBox& getMapBox() noexcept { return mapBox; }

    void resourceCheckBoxChanged (DefaultResourceCheckBox*) override;
    void resized() override;

private:
    BasePlugin& processor;
    DefaultResourceCheckBox mapBox { "MIDI CC map" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSettingsComponent)
};
