/*
 * Checks the factory presets found on disk. There must be at least 24 of them, and the start-up
 * preset must be present. Each one must name exactly the 26 preset parameters, with values that
 * read back unchanged, and must carry non-empty tags in the Strength and Destination categories.
 * The helper lists the files, and each test walks that list for itself.
 */
#include <gtest/gtest.h>
#include "core/parameters/Parameter.h"
#include "core/content/Preset.h"
#include "core/parameters/ValtruneParameterManager.h"

// The shipped factory presets: readable files in resources/presets/ that the packer signs into the package.
namespace
{
// Only the top level of the presets folder is searched (false turns off recursion), and only files
// with the preset extension, so a preset in a subfolder is not counted.
juce::Array<juce::File> factoryPresetFiles()
{
    return juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets")
               .findChildFiles (juce::File::findFiles, false, "*.vtprs2");
}
}

TEST (FactoryPresets, EnoughPresetsWithTheStartUpPreset)
{
    const auto files = factoryPresetFiles();
    EXPECT_GE (files.size(), 24);
    EXPECT_TRUE (juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets/Hot Rod.vtprs2").existsAsFile());
}

TEST (FactoryPresets, EveryPresetSetsEveryPresetParameterWithinItsRange)
{
    ValtruneParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    // Stops before the loop if the definitions did not load more than the 26 parameters each
    // preset is expected to name.
    ASSERT_GT (manager.getNumParameters(), 26);

    for (const auto& file : factoryPresetFiles())
    {
        SCOPED_TRACE (file.getFileName());
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);

        int named = 0;
        for (const auto* param : xml->getChildByName ("Parameters")->getChildIterator())
        {
            // An unknown name ends the test at once, because ASSERT returns from it; the streamed
            // name shows which one failed.
            auto* p = manager.findParameterByName (param->getStringAttribute ("name"));
            ASSERT_NE (p, nullptr) << param->getStringAttribute ("name");
            ++named;

            // A value outside the range would be clamped on load and not sound as designed.
            const auto text = param->getStringAttribute ("value");
            // The check compares the text read back with the file's own text. A value written in
            // another format than the parameter prints would fail here too, not only one out of
            // range.
            p->setValueFromString (text, false);
            EXPECT_EQ (p->getValueString(), text) << p->getName();
        }

        // False loads the values as well as the header; true reads the header alone.
        const Preset preset (file, manager, false);
        EXPECT_EQ (named, 26);
        EXPECT_EQ (preset.getNumEntries(), 26);
        // Each index from 0 to 25 must have an entry; a missing one comes back from findEntry with
        // index -1.
        for (int i = 0; i < 26; ++i)
            EXPECT_NE (preset.findEntry (i).index, -1) << i;

        const auto& tags = preset.getTags();
        ASSERT_EQ (tags.getNumCategories(), 2);
        EXPECT_EQ (tags.getCategoryName (0), "Strength");
        EXPECT_EQ (tags.getCategoryName (1), "Destination");
        EXPECT_FALSE (tags.getTags (0)->isEmpty());
        EXPECT_FALSE (tags.getTags (1)->isEmpty());
    }
}
