#pragma once

#include "browser/ContentBrowser.h"
#include "core/content/Preset.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"

#include <cstdlib>

/*  The plug-in's data folders in a temporary place of their own, with the factory package installed
    and user presets made from the shipped ones, so the browser tools and benchmarks show real content
    without touching a user's folders. Make the plug-in after this, and drop it before this goes.
*/
class PluginContentFolders
{
public:
    PluginContentFolders (const juce::File& factoryPackage, const juce::File& shippedPresets)
        : shipped (shippedPresets)
    {
        const auto root = temp.getFile();
        ::setenv ("VALTRUNE_USERDATA_DIR", root.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        ::setenv ("VALTRUNE_APPDATA_DIR", root.getChildFile ("app").getFullPathName().toRawUTF8(), 1);
        const auto packages = root.getChildFile ("app/Presets");
        packages.createDirectory();
        factoryPackage.copyFileTo (packages.getChildFile ("Valtrune 2 Factory.zorpkg"));
        userPresets().createDirectory();
    }

    ~PluginContentFolders()
    {
        temp.getFile().deleteRecursively();
    }

    juce::File userPresets() const { return temp.getFile().getChildFile ("user/UserStore/Presets"); }

    /** A user preset with a shipped preset's settings under a new name and the given tags. */
    void addUserPreset (const juce::String& name, const juce::String& shippedName, const juce::String& tags) const
    {
        const auto file = userPresets().getChildFile (name + ".vtprs2");
        shipped.getChildFile (shippedName + ".vtprs2").copyFileTo (file);
        Preset::writeTagsToFile (file, TagCategories (tags));
    }

    /** Hooks the plug-in's sources and category order up to the browser, as the editor does. */
    static void connect (ContentBrowser& browser, BasePlugin& plugin)
    {
        browser.setCategoryOrder (juce::StringArray::fromTokens (plugin.getTagCategoryOrder(), ";", {}));
        browser.addContentSource (plugin.getFactoryPresetSource());
        browser.setUserContentSource (plugin.getUserPresetSource());
    }

private:
    juce::TemporaryFile temp;
    juce::File shipped;
};
