#pragma once

#include <juce_core/juce_core.h>

/**
    Where the plug-in's files live on disk, following the XDG base directories.

    Application data (skins, factory packages): the first existing of $XDG_DATA_HOME (default
    ~/.local/share), /usr/local/share and /usr/share, each followed by "Zor Group/<plug-in name>".
    User data (settings, UserStore, user presets): $XDG_DATA_HOME/Zor Group/<plug-in name>.
    VALTRUNE_APPDATA_DIR and VALTRUNE_USERDATA_DIR, when set, name the two folders directly.
*/
struct UserFolders
{
    /** The maker's folder name under every data root. */
    static constexpr const char* makerFolderName = "Zor Group";

    static juce::File getUserDataFolder (const juce::String& pluginName);
    static juce::File getAppDataFolder (const juce::String& pluginName);

    /** $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share. */
    static juce::File getUserDataRoot();
};
