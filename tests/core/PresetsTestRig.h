#pragma once

#include "core/pluginbase/BasePlugin.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/Parameter.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tests/core/PackageTestKeys.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tools/ContentPackageWriter.h"

#include <gtest/gtest.h>

/*  A rig for the plug-in's disk side: user and application data folders of the test's own (through the
    plug-in's environment overrides), factory packages built from the shipped presets, and the product
    plug-in made over them.
*/
namespace presets
{
/** The shipped factory presets in the source tree. */
inline juce::File shippedPresetsFolder()
{
    return juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets");
}

/** Writes a signed package of the given preset files (all shipped presets by default). */
inline bool writePackage (const juce::File& package, juce::Array<juce::File> files = {},
                          const juce::String& key = valtrune::test::factoryPrivateKey(),
                          const juce::String& author = "Zor Group")
{
    if (files.isEmpty())
        files = shippedPresetsFolder().findChildFiles (juce::File::findFiles, false, "*.vtprs2");

    ContentPackageWriter::Descriptor desc;
    desc.product = "Valtrune 2";
    desc.name = "Factory";
    desc.author = author;
    ContentPackageWriter writer (desc);
    for (const auto& f : files)
        writer.addEntry (f.getFileName(), f.loadFileAsString());
    package.getParentDirectory().createDirectory();
    return writer.writeTo (package, key);
}

/** User data and application data folders of the test's own. */
struct Folders
{
    Folders()
        : userData (temp.folder().getChildFile ("user")),
          appData (temp.folder().getChildFile ("app")),
          userEnv ("VALTRUNE_USERDATA_DIR", userData.getFullPathName()),
          appEnv ("VALTRUNE_APPDATA_DIR", appData.getFullPathName())
    {
        appData.createDirectory();
    }

    /** Where the plug-in looks for factory packages. */
    juce::File packageFolder() const { return appData.getChildFile ("Presets"); }
    /** The product's user data folder (its revision subfolder is not made here). */
    juce::File settingsFile() const { return userData.getChildFile ("Valtrune 2.ini"); }
    juce::File userPresetsFolder() const { return userData.getChildFile ("UserStore/Presets"); }

    valtrune::test::ScopedTempFolder temp;
    juce::File userData, appData;
    ScopedEnvironment userEnv, appEnv;
};

/** The product plug-in, made by its processor over the current folders. */
inline std::unique_ptr<PluginAudioProcessor> makeValtrune()
{
    return std::make_unique<PluginAudioProcessor> (&createPluginObject);
}

/** The product plug-in over folders of the test's own. */
struct ValtruneFixture : ::testing::Test
{
    Folders folders;
    std::unique_ptr<PluginAudioProcessor> processor = makeValtrune();
    BasePlugin& plugin = processor->getPlugin();
    ParameterManager& manager = plugin.getParameterManager();
};

inline Parameter& param (PluginAudioProcessor& processor, const juce::String& name)
{
    return *processor.getPlugin().getParameterManager().findParameterByName (name);
}

/** The value texts of the preset parameters, index order. */
inline juce::StringArray presetValues (BasePlugin& plugin)
{
    juce::StringArray values;
    for (int i = 0; i < plugin.getNumPresetParameters(); ++i)
        values.add (plugin.getParameterManager().getValueString (i));
    return values;
}

/** What the preset file sets, index order, as the plug-in's parameters write it. */
inline juce::StringArray valuesOfPresetFile (BasePlugin& plugin, const juce::File& file)
{
    Preset preset (file, plugin.getParameterManager(), false);
    juce::StringArray values;
    for (int i = 0; i < plugin.getNumPresetParameters(); ++i)
    {
        auto* p = plugin.getParameterManager().getParameter (i);
        const auto old = p->getValueString();
        p->setValueFromString (preset.findEntry (i).value, false);
        values.add (p->getValueString());
        p->setValueFromString (old, false);
    }
    return values;
}
}
