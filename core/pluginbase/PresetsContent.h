#pragma once

#include "core/pluginbase/BasePlugin.h"
#include "core/content/ContentSource.h"
#include "core/content/Preset.h"

/**
    A content source whose items are presets: it can read an item as a preset and apply it to the plug-in.
    The user's folder and the factory package derive from it.
*/
template <class PresetType>
class PresetsContent : public ContentSource
{
public:
    PresetsContent (BasePlugin& owner, const juce::String& sourceName, int programNumber)
        : ContentSource (sourceName), plugin (owner), program (programNumber) {}

    /** Reads the item whole and applies it to the plug-in as the current preset. An item that holds
        no preset (unreadable or foreign data) is refused: applying it would reset every parameter. */
    bool loadItem (const juce::String& itemName) override
    {
        std::unique_ptr<PresetType> preset (readPreset (itemName, false));
        if (preset == nullptr || preset->loadFailed())
            return false;

        presetRead (*preset);
        plugin.applyPreset (preset.get(), program, true);
        plugin.setLoadedPresetSource (this, plugin.getPresetName (program), program);
        return true;
    }

    /** A new preset read from the item (caller owns), or null when there is no such item. */
    virtual PresetType* readPreset (const juce::String& itemName, bool headerOnly) = 0;
    /** Runs on every preset read for loading. */
    virtual void presetRead (PresetType&) {}

    int getProgram() const noexcept { return program; }

protected:
    ParameterManager& getManager() const { return plugin.getParameterManager(); }

    BasePlugin& plugin;
    const int program;
};
