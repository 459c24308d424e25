/*
 * An options row that ticks and picks the MIDI CC map a new instance loads. Every change of the
 * row is copied into the map and written to the user settings at once.
 */
#include "editor/MidiSettingsComponent.h"

#include "core/pluginbase/BasePlugin.h"
#include "editor/MidiMapComponent.h"

MidiSettingsComponent::MidiSettingsComponent (BasePlugin& owner)
    : processor (owner)
{
    addAndMakeVisible (mapBox);
    mapBox.addListener (this);
    mapBox.setFile (processor.getMidiControlMap().getMapFile(), false);

    auto& path = mapBox.getPathComponent();
    path.setPattern ("*" + MidiMapComponent::getMapFileExtension (processor));
    path.setChooserTitle ("Default MIDI CC map");
    setSize (0, 20);
}

MidiSettingsComponent::~MidiSettingsComponent()
{
    mapBox.removeListener (this);
}

void MidiSettingsComponent::resourceCheckBoxChanged (DefaultResourceCheckBox*)
{
    auto& map = processor.getMidiControlMap();
    // Both the tick and the file are copied on each change before saving, so the stored settings
    // match the row.
    map.setDefault (mapBox.isTicked());
    map.setMapFile (mapBox.getFile());
    processor.writeUserSettings();
}

void MidiSettingsComponent::resized()
{
    mapBox.setBounds (0, 0, getWidth(), 20);
}
