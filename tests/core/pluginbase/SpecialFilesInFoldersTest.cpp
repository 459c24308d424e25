/*
 * Checks that each kind in special::allKinds, placed at the names the plug-in looks for first,
 * costs start-up nothing. No FIFO is waited on, start-up stays under a second of CPU, and the real
 * package and preset beside these entries still load. A second test puts a sparse 3 GiB file,
 * holding only an end record, where the package is sought first. It bounds both the CPU time and
 * the peak memory growth of start-up.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"
#include "tests/core/SpecialFiles.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"

/*  The plug-in's folders may hold anything under the names it looks for: a FIFO (an ordinary open
    waits on it for ever), a folder, a link loop, a device. Each is passed over at once, and the
    real files beside it are read as ever.
*/

using namespace presets;

TEST (SpecialFilesInFolders, ThePlugInOpensAtOnceAndReadsTheRealFilesBesideThem)
{
    for (const auto kind : special::allKinds)
    {
        SCOPED_TRACE (special::nameOf (kind));
        Folders folders;
        const auto skins = folders.appData.getChildFile ("Skins");
        skins.createDirectory();
        folders.packageFolder().createDirectory();
        folders.userPresetsFolder().createDirectory();

        // Named to come first: the factory package, the skin chooser's list, the user's presets.
        const auto package = folders.packageFolder().getChildFile ("A Factory.zorpkg");
        const auto skin = skins.getChildFile ("Aaa.zorskin");
        const auto preset = folders.userPresetsFolder().getChildFile ("Aaa.vtprs2");
        // The settings file written below names this entry as the default MIDI CC map, so
        // start-up's loading of that map reaches it too.
        const auto map = folders.temp.folder().getChildFile ("Aaa.vtccmap");
        for (const auto& file : { package, skin, preset, map })
            ASSERT_TRUE (special::make (kind, file));

        ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg")));
        folders.userPresetsFolder().getChildFile ("Real.vtprs2").replaceWithText ("<Preset/>");
        folders.userData.createDirectory();
        folders.settingsFile().replaceWithText ("<UserSettings application=\"Valtrune 2\"><MidiControlMap default=\"yes\" file=\""
                                                + map.getFullPathName() + "\"/></UserSettings>");

        // The watchdog is armed on all four names before the plug-in is made. A nonzero
        // getUnblocked count fails the test as a FIFO that was waited on.
        auto watchdog = special::watchFifos ({ package, skin, preset, map });
        std::unique_ptr<PluginAudioProcessor> processor;
        const auto cost = special::costOf ([&] { processor = makeValtrune(); });

        EXPECT_EQ (watchdog.getUnblocked(), 0) << "a FIFO was waited on";
        EXPECT_LT (cost.cpuMilliseconds, 1000.0);

        auto* factory = processor->getPlugin().getFactoryPresetSource();
        ASSERT_NE (factory, nullptr);
        EXPECT_GT (factory->getNumItems(), 0) << "the real package is the factory source";

        auto* user = processor->getPlugin().getUserPresetSource();
        ASSERT_NE (user, nullptr);
        // Exactly one user preset: the special entry named Aaa.vtprs2 is not counted, only Real.
        EXPECT_EQ (user->getNumItems(), 1);
        EXPECT_TRUE (user->containsItemNamed ("Real"));
    }
}

TEST (SpecialFilesInFolders, AHugeSparseFileNamedLikeThePackageCostsNothingAtStartUp)
{
    Folders folders;
    folders.packageFolder().createDirectory();
    // 3 << 30 is 3,221,225,472 bytes, and length - 22 is 3,221,225,450, which still fits the
    // uint32 cast below.
    constexpr juce::int64 length = 3LL << 30;
    ASSERT_TRUE (special::writeSparse (folders.packageFolder().getChildFile ("A Factory.zorpkg"), length,
                                       special::endRecord (0, (juce::uint32) (length - 22), 2)));
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg")));

    std::unique_ptr<PluginAudioProcessor> processor;
    const auto cost = special::costOf ([&] { processor = makeValtrune(); });
    EXPECT_LT (cost.cpuMilliseconds, 1000.0);
    // The bound is in kilobytes, so 64 * 1024 is 64 MiB, far under the 3 GiB the file claims.
    EXPECT_LT (cost.peakGrowthKilobytes, 64 * 1024);
    ASSERT_NE (processor->getPlugin().getFactoryPresetSource(), nullptr);
}
