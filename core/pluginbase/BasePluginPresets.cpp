// How the plug-in object turns presets into parameter values and back, and keeps each program's
// default preset and stored current preset.

#include "core/pluginbase/BasePlugin.h"
#include "core/parameters/ParameterManager.h"
#include "core/content/PresetChangeDetector.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"

// Ranges come as a flat list of half-open pairs [start, end): {0, 40} covers indices 0 to 39. A
// trailing odd element is ignored, because the loop needs r + 1 inside the list.
bool BasePlugin::isInPresetRanges (int index, int program) const
{
    const auto ranges = getPresetParameterRanges (program);
    for (int r = 0; r + 1 < ranges.size(); r += 2)
        if (index >= ranges[r] && index < ranges[r + 1])
            return true;
    return false;
}

void BasePlugin::storeSettingsInPreset (Preset* preset, int program)
{
    if (preset == nullptr)
        return;

    // Only indices inside the program's ranges are stored, so the name parameter is written
    // separately as the preset's name.
    preset->storeParameters (*parameterManager, getPresetParameterRanges (program));
    preset->setName (getPresetName (program));
}

void BasePlugin::applyPresetValues (Preset* preset, int program, bool makeCurrent)
{
    if (preset == nullptr)
        return;

    const juce::ScopedLock sl (presetLock);

    // A preset that lacks a parameter leaves it at its default, not at its present value.
    if (auto* defaults = getDefaultPreset (program))
    {
        // Missing is every default index minus each range the preset gives. For example, defaults
        // holding 0–9 and a preset giving 0–4 leave 5–9 to be reset from the defaults.
        auto missing = defaults->getIndices();
        const auto& given = preset->getIndices();
        for (int r = 0; r < given.getNumRanges(); ++r)
            missing.removeRange (given.getRange (r));

        for (int i = 0; i < missing.size(); ++i)
        {
            const int index = missing[i];
            const auto& entry = defaults->findEntry (index);
            if (isInPresetRanges (index, program) && entry.index != -1)
                parameterManager->setParameterValue (index, entry.value);
        }
    }

    // Entries are applied after the defaults, so a preset value always wins over a default for the
    // same index. Entries whose change is ignored are passed over.
    for (int i = 0; i < preset->getNumEntries(); ++i)
    {
        const auto* entry = preset->getEntry (i);
        if (isInPresetRanges (entry->index, program) && ! parameterManager->isChangeIgnored (entry->index))
            parameterManager->setParameterValue (entry->index, entry->value);
    }

    setPresetName (preset->getName(), program);

    // The snapshot is taken after the values and the name are set, so the stored current preset
    // matches what was just applied.
    if (makeCurrent)
        storeSettingsInPreset (getStoredCurrentPreset (program), program);

    // This comes last because the detector is reset against the stored current preset, which
    // makeCurrent may have just refreshed. The applied preset then reads as unmodified.
    resetPresetModified (program);
}

void BasePlugin::applyPreset (Preset* preset, int program, bool makeCurrent)
{
    if (preset == nullptr)
        return;

    applyPresetValues (preset, program, makeCurrent);
    // The hook runs only after the values, the name and the modified flag are settled.
    presetApplied (program);
}

void BasePlugin::loadPreset (Preset* preset, int program, bool makeCurrent)
{
    applyPreset (preset, program, makeCurrent);
}

void BasePlugin::setPresetName (const juce::String& name, int program)
{
    parameterManager->setParameterValue (getPresetNameParameterIndex (program), name);
}

juce::String BasePlugin::getPresetName (int program) const
{
    return parameterManager->getValueString (getPresetNameParameterIndex (program));
}

Preset* BasePlugin::getDefaultPreset (int program)
{
    // Only program 0 has presets. Other programs get null, which applyPreset and
    // storeSettingsInPreset take as doing nothing.
    return program == 0 ? &defaultPreset : nullptr;
}

Preset* BasePlugin::getStoredCurrentPreset (int program)
{
    return program == 0 ? &storedCurrentPreset : nullptr;
}

std::unique_ptr<juce::XmlElement> BasePlugin::getCurrentSettings()
{
    // The state always comes from program 0, the only program with presets.
    Preset preset;
    storeSettingsInPreset (&preset, 0);
    return preset.createXml (*parameterManager, true);
}

void BasePlugin::loadSettingsFromPreset (const juce::XmlElement& element)
{
    Preset preset;
    preset.loadFromXml (&element, *parameterManager, false);
    // Because makeCurrent is true, a restored state also becomes the stored current preset, and it
    // is unmodified afterwards.
    applyPreset (&preset, 0, true);
}

int BasePlugin::getPresetOfParameter (int index) const
{
    // The unsigned cast rejects negative indices too. Any preset parameter belongs to program 0,
    // and -1 means none.
    return hasPresets() && (unsigned int) index < (unsigned int) getNumPresetParameters() ? 0 : -1;
}

void BasePlugin::restoreDefaultPreset (int program)
{
    applyPreset (getDefaultPreset (program), program, true);
}

void BasePlugin::restoreCurrentPreset (int program)
{
    applyPreset (getStoredCurrentPreset (program), program, true);
}

bool BasePlugin::isPresetModified (int) const
{
    return presetChangeDetector != nullptr && presetChangeDetector->isChanged();
}

void BasePlugin::resetPresetModified (int program)
{
    if (presetChangeDetector != nullptr)
        presetChangeDetector->reset (getStoredCurrentPreset (program));
}

void BasePlugin::restoreParameterFromCurrentPreset (int index)
{
    const int program = getPresetOfParameter (index);
    if (program < 0)
        return;

    const juce::ScopedLock sl (presetLock);
    // Program is 0 here, so the stored current preset is never null.
    const auto& entry = getStoredCurrentPreset (program)->findEntry (index);
    if (entry.index != -1)
        parameterManager->setParameterValue (index, entry.value);
}

void BasePlugin::setLoadedPresetSource (ContentSource* source, const juce::String& name, int program)
{
    if (program != 0)
        return;

    const juce::ScopedLock sl (presetLock);
    // The source and the name are set together under the lock, so getLoadedPresetSource always
    // compares a matching pair.
    loadedPresetSource = source;
    loadedPresetName = name;
}

ContentSource* BasePlugin::getLoadedPresetSource (int program) const
{
    if (program != 0)
        return nullptr;

    // The name is the check: a preset applied by any other road carries its own.
    const juce::ScopedLock sl (presetLock);
    return loadedPresetName == getPresetName (program) ? loadedPresetSource : nullptr;
}

PresetChangeDetector* BasePlugin::getPresetChangeDetector() const
{
    return presetChangeDetector.get();
}

void BasePlugin::finishInitialisation()
{
    // The plug-in starts on the factory start-up preset; a package without it (or no valid package)
    // leaves the sound of the definitions.
    if (factoryPresets != nullptr && getDefaultPresetName().isNotEmpty())
    {
        factoryPresets->loadItem (getDefaultPresetName());
        // The start-up preset becomes the stored current one, so restoreCurrentPreset returns to
        // it rather than to the definitions.
        storeSettingsInPreset (&storedCurrentPreset, 0);
    }

    createEditorIfNeeded();
    parameterManager->notifyAll();
    // The reset is done after the start-up values are applied, so the plug-in starts unmodified.
    resetPresetModified (0);

    // The debug state is loaded last, over the start-up preset.
    if (usesDebugState())
        loadDebugState();
}
