/*
 * Resolves the folders for user data and application data. An absolute path in an override
 * environment variable wins. Otherwise user data is a maker/plug-in subfolder of the XDG data
 * root, and application data is that subfolder under the first of three roots where it already
 * exists.
 */
#include "core/content/UserFolders.h"

namespace
{
juce::File folderFromEnvironment (const char* variable)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});
    // An unset, empty or relative value yields a default-constructed File, which callers compare
    // against to detect that the override is absent.
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
}
}

juce::File UserFolders::getUserDataRoot()
{
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    const auto xdg = folderFromEnvironment ("XDG_DATA_HOME");
    if (xdg != juce::File())
        return xdg;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

juce::File UserFolders::getUserDataFolder (const juce::String& pluginName)
{
    const auto overridden = folderFromEnvironment ("VALTRUNE_USERDATA_DIR");
    if (overridden != juce::File())
        return overridden;
    return getUserDataRoot().getChildFile (makerFolderName).getChildFile (pluginName);
}

juce::File UserFolders::getAppDataFolder (const juce::String& pluginName)
{
    const auto overridden = folderFromEnvironment ("VALTRUNE_APPDATA_DIR");
    if (overridden != juce::File())
        return overridden;

    // The user root is tried first, so a copy under the user's home shadows the system-wide
    // copies.
    const juce::File candidates[] = { getUserDataRoot(), juce::File ("/usr/local/share"), juce::File ("/usr/share") };
    for (const auto& root : candidates)
    {
        const auto folder = root.getChildFile (makerFolderName).getChildFile (pluginName);
        if (folder.isDirectory())
            return folder;
    }
    // When no candidate exists, the folder under the user root is returned even though it is not
    // on disk.
    return candidates[0].getChildFile (makerFolderName).getChildFile (pluginName);
}
