/*
 * Runs each text from hostile::xmlTexts through every reader that takes a file or chunk from
 * outside: state chunks, presets and their tag headers, the MIDI control and host parameter maps,
 * bundle definitions and the settings file. Most cases use the ValtruneFixture's plug-in, while
 * the start-up cases build their own Folders and a processor with makeValtrune, so each starts
 * from the files placed beforehand. Further cases check how temporaries left by interrupted writes
 * are recognised by name and age. Start-up is also timed against one second of process CPU time.
 */
#include <gtest/gtest.h>
#include "tests/core/HostileInputs.h"
#include "tests/core/PresetsTestRig.h"
#include "core/pluginbase/EventsMap.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"
#include "tests/core/KilledWrites.h"
#include "tests/core/ScopedResourceFolder.h"

#include <ctime>
#include <functional>

/*  Files a damaged project or a hostile download may hand the plug-in: each reader refuses,
    repairs or ignores them, and the plug-in still opens at once.
*/

using namespace presets;

namespace
{
struct HostileFiles : ValtruneFixture
{
    // Creates the parent folder first, then writes the bytes raw, so a text need not be valid text
    // or XML.
    juce::File write (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    juce::File userPreset (const juce::String& name) const { return folders.userPresetsFolder().getChildFile (name + ".vtprs2"); }
};
}

TEST_F (HostileFiles, StateChunksAreIgnored)
{
    // Drive is set to 7 first, so an accepted chunk would show up as a changed value.
    param (*processor, "Drive").setValue (7.0f, false);

    for (const auto& text : hostile::xmlTexts())
    {
        // Each text is tried alone and after a correct state header, so the reader gets past the
        // root and meets the text inside.
        for (const auto& whole : { text, "<PluginState application=\"Valtrune 2\"><ParametersState>" + text })
        {
            const auto chunk = hostile::chunkOf (whole);
            processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
            EXPECT_EQ (param (*processor, "Drive").getValue(), 7.0f) << whole;
        }
    }
}

TEST_F (HostileFiles, PresetFilesFailToLoadAndTheirHeadersStayReadable)
{

    for (const auto& text : hostile::xmlTexts())
    {
        const auto file = write (userPreset ("Broken"), "<Preset tags=\"A:b\">" + text);
        // A full load fails, but the load with true still reads the tags "A:b" from the opening
        // element.
        EXPECT_TRUE (Preset (file, manager, false).loadFailed()) << text;
        EXPECT_EQ (Preset (file, manager, true).getTags().toString(), "A:b") << text;
        EXPECT_FALSE (Preset::writeTagsToFile (file, TagCategories ("C:d"))) << text;
        // Rewriting the tags is refused and the size is unchanged: 19 is the length of <Preset
        // tags="A:b">, so the file still holds only the prefix and the text.
        EXPECT_EQ (file.getSize(), (juce::int64) (text.size() + 19)) << text;

        std::vector<char> bytes (text.begin(), text.end());
        juce::MemoryInputStream entry (bytes.data(), bytes.size(), false);
        // The same text as an in-memory stream named X must also fail to load.
        EXPECT_TRUE (Preset (entry, manager, false, "X").loadFailed()) << text;
    }
}

TEST_F (HostileFiles, MapFilesAreRefused)
{
    for (const auto& text : hostile::xmlTexts())
    {
        const auto map = write (folders.temp.folder().getChildFile ("m.vtccmap"), text);
        EXPECT_FALSE (plugin.getMidiControlMap().loadFromFile (map)) << text;
        plugin.loadHostParametersMapFile (write (folders.temp.folder().getChildFile ("m.vthpmap"), text));
        // The host map load returns no result, so its effect is checked instead: slot 0 keeps Low
        // Cut.
        EXPECT_EQ (plugin.getHostParameterName (0), "Low Cut") << text;
    }
}

TEST_F (HostileFiles, BundleDefinitionsThatDoNotParseDefineNothing)
{
    for (const auto& text : hostile::xmlTexts())
    {
        valtrune::test::ScopedTempFolder bundle;
        write (bundle.folder().getChildFile ("parameters.xml"), "<PluginParameters>" + text);
        write (bundle.folder().getChildFile ("events.xml"), "<EventsMap>" + text);
        // A new resource folder for each text, holding both definition files with a correct root
        // before the text.
        ScopedResourceFolder resources (bundle.folder().getFullPathName());

        ParameterManager parameters;
        parameters.loadFromResource ("parameters.xml");
        EXPECT_EQ (parameters.getNumParameters(), 0) << text;

        EventsMap events;
        events.loadFromResource ("events.xml");
        EXPECT_EQ (events.getUid ("Anything"), -1) << text;
    }
}

TEST (HostileFilesStartUp, SettingsFilesAreIgnoredAndWrittenAnewAtClose)
{
    for (const auto& text : hostile::xmlTexts())
    {
        // New Folders each time, so each processor starts from this text alone.
        Folders folders;
        folders.userData.createDirectory();
        folders.settingsFile().replaceWithData (text.data(), text.size());
        {
            auto processor = makeValtrune();
            EXPECT_FALSE (processor->getPlugin().getMidiControlMap().isDefault()) << text;
        }
        // A parsed UserSettings root shows that the broken file was replaced by a complete write.
        const auto written = parseUntrustedXmlFile (folders.settingsFile());
        ASSERT_NE (written, nullptr) << text;
        EXPECT_EQ (written->getTagName(), "UserSettings");
    }
}

// A killed write's temporary, ours by its name, goes at the next start; a hidden file of the
// user's named like one (".notes_temp1a.txt" beside the settings) stays.
TEST (HostileFilesStartUp, TemporariesOfKilledWritesAreNeverListedAndGoWhenOld)
{
    Folders folders;
    const auto presets = folders.userPresetsFolder();
    presets.createDirectory();
    const auto now = juce::Time::getCurrentTime();
    // Five minutes back makes a temporary old enough to remove; the one stamped now must survive.
    const auto old = now - juce::RelativeTime::minutes (5);

    const auto make = [] (const juce::File& file, const juce::String& text, juce::Time time)
    {
        file.replaceWithText (text);
        file.setLastModificationTime (time);
        return file;
    };

    const auto real = make (presets.getChildFile ("Real.vtprs2"), "<Preset/>", old);
    // Temporaries in two naming forms, each holding a cut-off preset or settings text like a write
    // stopped midway.
    const auto killed = leaveTemporaryOf (presets.getChildFile ("Lead.vtprs2"), old, "<Preset tags=\"A:");
    const auto killedEarlier = make (presets.getChildFile (earlierTemporaryName ("Real.vtprs2", "1a2b3c4d")), "<Pre", old);
    const auto writing = leaveTemporaryOf (presets.getChildFile ("Pad.vtprs2"), now, "<Pre");
    const auto settings = leaveTemporaryOf (folders.settingsFile(), old, "<UserSett");
    const auto settingsEarlier = make (folders.userData.getChildFile (earlierTemporaryName ("Valtrune 2.ini", "deadbeef")), "<UserSett", old);

    // Files named close to those forms but made by the user; none of them may be removed.
    const juce::File usersOwn[] = {
        make (presets.getChildFile ("Bass_temp5.vtprs2"), "<Preset/>", old),
        make (presets.getChildFile (".Lead_temp1a2b3c4d.vtprs2"), "<Preset/>", old),
        make (folders.userData.getChildFile (".notes_temp1a.txt"), "my notes", old),
        make (folders.userData.getChildFile (".Valtrune 2_tempdeadbeef.ini"), "my copy", old),
    };

    auto processor = makeValtrune();
    auto& user = *processor->getPlugin().getUserPresetSource();
    // Only Real and Bass_temp5 are listed; no temporary appears as a preset, the recent one
    // included.
    EXPECT_EQ (user.getNumItems(), 2);
    EXPECT_TRUE (user.containsItemNamed ("Real"));
    EXPECT_TRUE (user.containsItemNamed ("Bass_temp5"));

    for (const auto& gone : { killed, killedEarlier, settings, settingsEarlier })
        EXPECT_FALSE (gone.exists()) << gone.getFileName();
    // The temporary stamped now is kept, since its write may still be under way.
    EXPECT_TRUE (writing.exists());
    EXPECT_TRUE (real.exists());
    for (const auto& file : usersOwn)
        EXPECT_TRUE (file.exists()) << file.getFileName();

    // Saving leaves nothing beside the files it wrote.
    ASSERT_NE (user.createItem ("Saved", {}), nullptr);
    processor.reset();
    // The one match is the recent temporary beside Pad; the save and the close leave none of their
    // own.
    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, false, ".valtrune-tmp-*").size(), 1);
    // The old settings temporary is gone, and closing wrote the settings without leaving one.
    EXPECT_EQ (folders.userData.findChildFiles (juce::File::findFiles, false, ".valtrune-tmp-*").size(), 0);
    for (const auto& file : usersOwn)
        EXPECT_TRUE (file.exists()) << file.getFileName();
}

TEST (HostileFilesStartUp, TemporaryNames)
{
    // A name counts only as a dot, lowercase "valtrune-tmp-", exactly 16 lowercase hex digits,
    // then the end or an extension. 15 or 17 digits, uppercase hex, a "g", a suffix after the
    // digits, a missing dot or a capital V each fail.
    const std::pair<const char*, bool> cases[] = {
        { ".valtrune-tmp-0123456789abcdef.vtprs2", true }, { ".valtrune-tmp-fedcba9876543210.ini", true },
        { ".valtrune-tmp-0000000000000000", true },
        { ".Lead_temp1a2b3c4d.vtprs2", false }, { ".Valtrune 2_temp0.ini", false }, { ".a_b_tempff", false },
        { ".notes_temp1a.txt", false }, { "valtrune-tmp-0123456789abcdef.vtprs2", false },
        { ".valtrune-tmp-.vtprs2", false }, { ".valtrune-tmp-0123456789abcde.vtprs2", false },
        { ".valtrune-tmp-0123456789abcdef0.vtprs2", false }, { ".valtrune-tmp-0123456789ABCDEF.vtprs2", false },
        { ".valtrune-tmp-0123456789abcdeg.vtprs2", false }, { ".valtrune-tmp-0123456789abcdef-x.vtprs2", false },
        { ".Valtrune-tmp-0123456789abcdef.vtprs2", false },
    };

    // The check goes by the name; no file is created for these cases.
    const juce::File folder ("/tmp");
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (isTemporaryOfWrite (folder.getChildFile (name)), expected) << name;
}

static double processCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    // Process CPU time in milliseconds from POSIX clock_gettime, adding the seconds and nanosecond
    // parts.
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

// What once hung the host, stalled every instance's start-up or cost gigabytes, all together: the
// plug-in opens and takes the state within a second of processor time each time.
TEST (HostileFilesStartUp, ThePlugInOpensWithinASecondWhateverItIsHanded)
{
    // The factory signing key from the test support, used to give one bomb a valid signature.
    const auto key = valtrune::test::factoryPrivateKey();
    // A small correct content with one preset, paired below with an overlong hash.
    const auto goodContent = [] { ContentPackageWriter writer (ContentPackageWriter::Descriptor {}); writer.addEntry ("A.vtprs2", juce::String ("<Preset/>")); return writer.createContent(); }();

    using Setup = std::function<void (Folders&)>;
    // Builds a setup that writes the factory package zip with a hash entry and a content entry.
    const auto package = [] (juce::String hash, juce::MemoryBlock content)
    {
        return Setup ([hash, content] (Folders& f)
        {
            f.packageFolder().createDirectory();
            hostile::writeZip (f.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg"),
                               { { "hash", hostile::bytesOf (hash) }, { "content", content } });
        });
    };

    // setup, when set, prepares the folders before start-up; chunk, when not empty, goes to
    // setStateInformation after it.
    struct Case { juce::String what; Setup setup; std::string chunk; };
    std::vector<Case> cases = {
        { "long package hash", package (hostile::longHash(), goodContent), {} },
        { "unsigned package bomb", package ("1234abcd", hostile::bombContent()), {} },
        { "signed package bomb", package (ContentPackageWriter::sign (hostile::bombContent(), key), hostile::bombContent()), {} },
        { "preset with 40,000 tags", [] (Folders& f)
            {
                f.userPresetsFolder().createDirectory();
                for (int i = 0; i < 3; ++i)
                    f.userPresetsFolder().getChildFile ("Tags " + juce::String (i) + ".vtprs2").replaceWithText (hostile::presetWithManyTags());
            }, {} },
    };

    // Each text is tried in four places: as a state chunk, as the settings file, as a user preset,
    // and as both map files named by otherwise correct settings.
    for (const auto& text : hostile::xmlTexts())
    {
        cases.push_back ({ "state chunk", {}, text });
        cases.push_back ({ "settings file", [text] (Folders& f)
            {
                f.userData.createDirectory();
                f.settingsFile().replaceWithData (text.data(), text.size());
            }, {} });
        cases.push_back ({ "user preset", [text] (Folders& f)
            {
                f.userPresetsFolder().createDirectory();
                f.userPresetsFolder().getChildFile ("P.vtprs2").replaceWithData (text.data(), text.size());
            }, {} });
        cases.push_back ({ "default maps", [text] (Folders& f)
            {
                const auto cc = f.temp.folder().getChildFile ("m.vtccmap"), host = f.temp.folder().getChildFile ("m.vthpmap");
                cc.replaceWithData (text.data(), text.size());
                host.replaceWithData (text.data(), text.size());
                f.userData.createDirectory();
                f.settingsFile().replaceWithText ("<UserSettings application=\"Valtrune 2\"><MidiControlMap default=\"yes\" file=\""
                                                  + cc.getFullPathName() + "\"/><HostParametersMap default=\"yes\" file=\""
                                                  + host.getFullPathName() + "\"/></UserSettings>");
            }, {} });
    }

    for (const auto& c : cases)
    {
        // New folders per case, so no case sees another's files.
        Folders folders;
        if (c.setup)
            c.setup (folders);

        // The process's own processor time: a loaded machine stretches the wall clock, not this.
        const auto start = processCpuMilliseconds();
        auto processor = makeValtrune();
        if (! c.chunk.empty())
        {
            const auto chunk = hostile::chunkOf (c.chunk);
            processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        const auto elapsed = processCpuMilliseconds() - start;

        // Under 1000 ms of CPU per case; the case name and chunk go into the failure message.
        EXPECT_LT (elapsed, 1000.0) << c.what << ": " << c.chunk;
        // No case may end with factory presets listed: none of the packages here may be accepted,
        // and the other cases have no package.
        EXPECT_EQ (processor->getPlugin().getFactoryPresetSource() != nullptr
                       && processor->getPlugin().getFactoryPresetSource()->getNumItems() > 0, false) << c.what;
        processor.reset();
    }
}
