/*
 * Exercises the plug-in's user settings file end to end. Each test gets fresh folders, writes the
 * file or leaves it out, makes instances with makeValtrune, changes choices, then checks what the
 * file holds and what the next instance reads. An instance reads the file when made and writes it
 * when destroyed or on writeUserSettings, merging with what is on disk. Further tests cover broken
 * files kept aside, locks held by other processes with waits measured on ClockMovedByWaits, the
 * XML reader's limits, foreign content and paths that are no UTF-8. CapturedLog collects log lines
 * while it is alive.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"
#include "tests/core/ClockMovedByWaits.h"
#include "tests/core/LockHolderProcess.h"
#include "core/platform/ScopedFileLock.h"
#include "core/platform/UntrustedXml.h"
#include "tests/core/ByteNames.h"

#include <functional>
#include <map>
#include <sys/stat.h>

using namespace presets;

namespace
{
// Fixture giving each test its own Folders. writeSettings makes sure the user data folder exists,
// then puts the given text in the settings file as it stands, broken or not.
struct UserSettings : ::testing::Test
{
    Folders folders;

    void writeSettings (const juce::String& text)
    {
        folders.userData.createDirectory();
        folders.settingsFile().replaceWithText (text);
    }
};

/** What the plug-in writes to the log while it lives. */
class CapturedLog final : public juce::Logger
{
public:
    // Installs itself as the current logger when made and puts the previous one back when
    // destroyed, so only messages logged during its lifetime land in lines. Where it is declared
    // relative to a processor decides whether that processor's closing write is caught.
    CapturedLog() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }

    juce::StringArray lines;

private:
    void logMessage (const juce::String& message) override { lines.add (message); }

    // The logger that was current before this one, restored by the destructor.
    juce::Logger* previous;
};
}

TEST_F (UserSettings, WithoutAFileTheQualitiesStartAtTheirDefaults)
{
    auto processor = makeValtrune();
    auto& manager = processor->getPlugin().getParameterManager();
    const auto fromDefinitions = manager.findParameterByName ("Processing Quality")->getValueString();
    // With no settings file, each of these four indices reads the same value string as the
    // Processing Quality parameter's definition.
    for (int index : { 100001, 100002, 100003, 100004 })
        EXPECT_EQ (manager.getValueString (index), fromDefinitions) << index;
    // Without a file, the MIDI CC map is not marked as the default.
    EXPECT_FALSE (processor->getPlugin().getMidiControlMap().isDefault());
}

TEST_F (UserSettings, SavedAtCloseAndReadAtStart)
{
    const auto mapFile = folders.temp.folder().getChildFile ("mine.vtccmap");
    {
        auto processor = makeValtrune();
        auto& plugin = processor->getPlugin();
        plugin.getParameterManager().setParameterValue (100002, "Very High");
        plugin.getParameterManager().setParameterValue (100004, "Ultra");
        plugin.getMidiControlMap().setDefault (true);
        plugin.getMidiControlMap().setMapFile (mapFile);
    }

    // The processor above was destroyed at the end of its block, so this is the file it wrote at
    // close.
    const auto xml = juce::parseXML (folders.settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "UserSettings");
    EXPECT_EQ (xml->getStringAttribute ("application"), "Valtrune 2");
    ASSERT_NE (xml->getChildByName ("Presets"), nullptr);
    EXPECT_NE (xml->getChildByName ("Presets")->getChildByName ("Author"), nullptr);
    EXPECT_EQ (xml->getChildByName ("MidiControlMap")->getStringAttribute ("default"), "yes");
    EXPECT_EQ (xml->getChildByName ("MidiControlMap")->getStringAttribute ("file"), mapFile.getFullPathName());
    // The host parameters map was never touched, yet it is still written: default no and no file
    // attribute.
    EXPECT_EQ (xml->getChildByName ("HostParametersMap")->getStringAttribute ("default"), "no");
    EXPECT_FALSE (xml->getChildByName ("HostParametersMap")->hasAttribute ("file"));
    ASSERT_NE (xml->getChildByName ("DefaultProcessingQuality"), nullptr);

    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    auto& manager = plugin.getParameterManager();
    EXPECT_EQ (manager.getValueString (100002), "Very High");
    EXPECT_EQ (manager.getValueString (100004), "Ultra");
    // At start the value chosen for 100002 also shows at 100001, and the one for 100004 at 100003.
    EXPECT_EQ (manager.getValueString (100001), "Very High");
    EXPECT_EQ (manager.getValueString (100003), "Ultra");
    EXPECT_TRUE (plugin.getMidiControlMap().isDefault());
    EXPECT_EQ (plugin.getMidiControlMap().getMapFile(), mapFile);
}

TEST_F (UserSettings, DefaultFlagIsYesInAnyCaseOnly)
{
    // Only yes counts, in any letter case; true and 1 give false.
    for (const auto& [text, expected] : { std::pair<const char*, bool> { "YES", true }, { "yes", true },
                                         { "true", false }, { "1", false } })
    {
        writeSettings (juce::String (R"(<UserSettings application="Valtrune 2"><MidiControlMap default=")")
                       + text + R"("/></UserSettings>)");
        auto processor = makeValtrune();
        EXPECT_EQ (processor->getPlugin().getMidiControlMap().isDefault(), expected) << text;
    }
}

TEST_F (UserSettings, ForeignOrBrokenFilesAreIgnored)
{
    // Three inputs that must each be ignored: another application's file, a file cut short inside
    // a tag, and an empty one. In each, 100001 keeps the value from the definitions.
    for (const char* text : { R"(<UserSettings application="Other"><DefaultProcessingQuality><Preset><Parameters>
                                <param name="Default Real-time Processing Quality" value="Ultra"/></Parameters></Preset>
                                </DefaultProcessingQuality></UserSettings>)",
                              "<UserSettings application=\"Valtrune 2\"><DefaultProcessingQ",
                              "" })
    {
        writeSettings (text);
        auto processor = makeValtrune();
        auto& manager = processor->getPlugin().getParameterManager();
        EXPECT_EQ (manager.getValueString (100001), manager.findParameterByName ("Processing Quality")->getValueString());
    }
}

TEST_F (UserSettings, DefaultQualityEntriesApplyInOrderSoTheLastOfTwoWins)
{
    // Both param entries name the same parameter; the later one, Very High, must win.
    writeSettings (R"(<UserSettings application="Valtrune 2"><DefaultProcessingQuality><Preset><Parameters>
                      <param name="Default Offline Processing Quality" value="Ultra"/>
                      <param name="Default Offline Processing Quality" value="Very High"/>
                      </Parameters></Preset></DefaultProcessingQuality></UserSettings>)");
    auto processor = makeValtrune();
    auto& manager = processor->getPlugin().getParameterManager();
    EXPECT_EQ (manager.getValueString (BasePlugin::defaultOfflineQualityIndex), "Very High");
    // The offline quality itself starts from the default read from the file.
    EXPECT_EQ (manager.getValueString (BasePlugin::offlineQualityIndex), "Very High");
}

TEST_F (UserSettings, AFailedWriteKeepsTheOldFile)
{
    writeSettings (R"(<UserSettings application="Valtrune 2"><MidiControlMap default="yes"/></UserSettings>)");
    const auto before = folders.settingsFile().loadFileAsString();

    auto processor = makeValtrune();
    // A folder that cannot take the temporary file: the write fails, the settings survive.
    folders.userData.setReadOnly (true);
    // Destroying the processor attempts the closing write into the read-only folder.
    processor.reset();
    // Made writable again before the check, so the folder is usable afterwards whatever the
    // result.
    folders.userData.setReadOnly (false);

    if (::geteuid() != 0) // root writes anyway
    {
        EXPECT_EQ (folders.settingsFile().loadFileAsString(), before);
    }
}

TEST_F (UserSettings, TheChosenMidiMapIsLoadedAtStart)
{
    const auto mapFile = folders.temp.folder().getChildFile ("studio.vtccmap");
    // The map assigns CC 74 to Tone; the settings written below name it as the default to load.
    mapFile.replaceWithText (R"(<MidiControlMap name="Valtrune 2"><assign CC="74" param="Tone"/></MidiControlMap>)");
    writeSettings ("<UserSettings application=\"Valtrune 2\"><MidiControlMap default=\"yes\" file=\""
                   + mapFile.getFullPathName() + "\"/></UserSettings>");

    auto processor = makeValtrune();
    EXPECT_EQ (processor->getPlugin().getMidiControlMap().getControllerOf (&param (*processor, "Tone")), 74);
}

TEST_F (UserSettings, ARevisionSubfolderTakesTheFolderPlaceOnlyWhenItExists)
{
    // A throwaway instance, made only to learn the revision string used as a subfolder name.
    const auto revision = makeValtrune()->getPlugin().getRevision();
    ASSERT_TRUE (revision.isNotEmpty());

    {
        auto processor = makeValtrune();
        // No revision subfolder exists yet, so both folders are the plain ones.
        EXPECT_EQ (processor->getPlugin().getUserDataFolder(), folders.userData);
        EXPECT_EQ (processor->getPlugin().getAppDataFolder(), folders.appData);
    }

    // A file of that name is not a folder: the plain folders stay.
    folders.appData.getChildFile (revision).replaceWithText ("not a folder");
    EXPECT_EQ (makeValtrune()->getPlugin().getAppDataFolder(), folders.appData);
    folders.appData.getChildFile (revision).deleteFile();

    const auto userRevision = folders.userData.getChildFile (revision);
    const auto appRevision = folders.appData.getChildFile (revision);
    ASSERT_TRUE (userRevision.createDirectory());
    ASSERT_TRUE (appRevision.createDirectory());
    // Removed so the checks below show the settings went only into the revision folder.
    folders.settingsFile().deleteFile();

    {
        auto processor = makeValtrune();
        auto& plugin = processor->getPlugin();
        EXPECT_EQ (plugin.getUserDataFolder(), userRevision);
        EXPECT_EQ (plugin.getAppDataFolder(), appRevision);
        // Named folders follow the user data folder: UserPresets resolves to UserStore/Presets
        // under the revision folder.
        EXPECT_EQ (plugin.getFolder ("UserPresets"), userRevision.getChildFile ("UserStore/Presets"));
        plugin.getParameterManager().setParameterValue (100002, "Very High");
    }

    // The settings went into the revision's folder, and are read back from there.
    EXPECT_TRUE (userRevision.getChildFile ("Valtrune 2.ini").existsAsFile());
    EXPECT_FALSE (folders.settingsFile().existsAsFile());
    EXPECT_EQ (makeValtrune()->getPlugin().getParameterManager().getValueString (100002), "Very High");
}

TEST_F (UserSettings, AnInstanceClosingLaterKeepsWhatAnotherChangedMeanwhile)
{
    const auto mapFile = folders.temp.folder().getChildFile ("live.vtccmap");
    // A setting changed through one instance and recognised through another.
    struct Setting
    {
        const char* name;
        std::function<void (BasePlugin&)> change;
        std::function<bool (BasePlugin&)> isChanged;
    };
    const Setting settings[] = {
        { "default real-time quality",
          [] (BasePlugin& p) { p.getParameterManager().setParameterValue (BasePlugin::defaultRealtimeQualityIndex, "Ultra"); },
          [] (BasePlugin& p) { return p.getParameterManager().getValueString (BasePlugin::defaultRealtimeQualityIndex) == "Ultra"; } },
        { "default offline quality",
          [] (BasePlugin& p) { p.getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Very High"); },
          [] (BasePlugin& p) { return p.getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex) == "Very High"; } },
        { "default MIDI CC map",
          [&] (BasePlugin& p) { p.getMidiControlMap().setDefault (true); p.getMidiControlMap().setMapFile (mapFile); },
          [&] (BasePlugin& p) { return p.getMidiControlMap().isDefault() && p.getMidiControlMap().getMapFile() == mapFile; } },
    };

    // Every pair of settings, nine runs. On the diagonal only the first instance changes anything;
    // off it, each instance changes a different setting.
    for (const auto& mine : settings)
        for (const auto& theirs : settings)
        {
            SCOPED_TRACE (juce::String (mine.name) + " changed in the instance that closes first, "
                          + (&mine == &theirs ? juce::String ("nothing") : juce::String (theirs.name))
                          + " in the one that closes later");
            folders.settingsFile().deleteFile();
            // Made and closed once, so every run starts from the same written file.
            makeValtrune().reset(); // the file as a first session leaves it

            auto first = makeValtrune();
            auto later = makeValtrune();
            mine.change (first->getPlugin());
            if (&mine != &theirs)
                theirs.change (later->getPlugin());
            // The first instance closes before the later one. The later one's closing write must
            // merge with what the first wrote, not put its own stale copy over it.
            first.reset();
            later.reset();

            auto next = makeValtrune();
            EXPECT_TRUE (mine.isChanged (next->getPlugin()));
            EXPECT_TRUE (theirs.isChanged (next->getPlugin()));
        }
}

TEST_F (UserSettings, AChangeWrittenAtOnceReachesInstancesOpenedAfterIt)
{
    auto first = makeValtrune();
    auto& plugin = first->getPlugin();
    plugin.getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    ASSERT_TRUE (plugin.writeUserSettings());

    auto next = makeValtrune();
    // An instance opened after the explicit write starts its offline quality from the default just
    // written.
    EXPECT_EQ (next->getPlugin().getParameterManager().getValueString (BasePlugin::offlineQualityIndex), "Ultra");

    // Nothing changed since: writing again leaves the file alone, temporaries included.
    const auto written = folders.settingsFile().getLastModificationTime();
    // A pause so that a second write would show as a new modification time.
    juce::Thread::sleep (20);
    ASSERT_TRUE (plugin.writeUserSettings());
    EXPECT_EQ (folders.settingsFile().getLastModificationTime(), written);
    // Only the settings file remains in the folder, so no temporary file was left behind.
    EXPECT_EQ (folders.userData.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

// Entries went by their position: a changed choice landed in the first of two repeated elements
// while start-up reads the last, and in the wrong entry of a list in another order.
TEST_F (UserSettings, AChoiceSticksWhereTheFileRepeatsAnElementOrOrdersAList)
{
    const auto mapFile = folders.temp.folder().getChildFile ("mine.vtccmap");
    // Each file lays out known settings differently from one element per setting in the written
    // order: a repeated element, or a list in another order.
    const struct
    {
        const char* what;
        const char* file;
    } cases[] = {
        { "two MIDI CC map elements",
          R"(<UserSettings application="Valtrune 2"><MidiControlMap default="no" file="/a.vtccmap"/>
             <MidiControlMap default="no" file="/b.vtccmap"/></UserSettings>)" },
        { "the offline default before the real-time one",
          R"(<UserSettings application="Valtrune 2"><DefaultProcessingQuality><Preset><Parameters>
             <param name="Default Offline Processing Quality" value="High"/>
             <param name="Default Real-time Processing Quality" value="Normal"/>
             </Parameters></Preset></DefaultProcessingQuality></UserSettings>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeSettings (c.file);
        {
            auto processor = makeValtrune();
            auto& plugin = processor->getPlugin();
            plugin.getMidiControlMap().setDefault (true);
            plugin.getMidiControlMap().setMapFile (mapFile);
            plugin.getParameterManager().setParameterValue (BasePlugin::defaultRealtimeQualityIndex, "Ultra");
            // The explicit write merges these choices into the file as laid out.
            ASSERT_TRUE (plugin.writeUserSettings());
        }

        auto next = makeValtrune();
        auto& plugin = next->getPlugin();
        EXPECT_TRUE (plugin.getMidiControlMap().isDefault());
        EXPECT_EQ (plugin.getMidiControlMap().getMapFile(), mapFile);
        EXPECT_EQ (plugin.getParameterManager().getValueString (BasePlugin::defaultRealtimeQualityIndex), "Ultra");
        // The entry not chosen keeps its value: High from the second file, and Normal where the
        // file has no offline entry.
        EXPECT_EQ (plugin.getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex),
                   juce::String (c.file).contains ("Offline") ? "High" : "Normal");
    }
}

// A file that did not parse was taken for no file: the instance's whole copy went over it, undoing
// what other instances had chosen.
TEST_F (UserSettings, AFileThatDoesNotParseIsReadAgainNotWrittenOver)
{
    writeSettings (R"(<UserSettings application="Valtrune 2"><MidiControlMap default="no"/></UserSettings>)");
    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();

    // Another program is half-way through writing the file in place.
    const juce::String halfWritten = R"(<UserSettings application="Valtrune 2"><MidiControlMap default="ye)";
    // The file on disk is replaced, under the running instance, with text that cannot be parsed.
    writeSettings (halfWritten);
    plugin.getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    // The write refuses rather than taking the file for empty, and leaves the half-written text in
    // place.
    EXPECT_FALSE (plugin.writeUserSettings());
    EXPECT_EQ (folders.settingsFile().loadFileAsString(), halfWritten);

    // It finished: the choice made meanwhile goes over what it wrote.
    writeSettings (R"(<UserSettings application="Valtrune 2"><MidiControlMap default="yes"/></UserSettings>)");
    // The file now parses, and the merged write keeps default yes from it while adding the pending
    // offline choice.
    EXPECT_TRUE (plugin.writeUserSettings());
    processor.reset();

    auto next = makeValtrune();
    EXPECT_TRUE (next->getPlugin().getMidiControlMap().isDefault());
    EXPECT_EQ (next->getPlugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
}

TEST_F (UserSettings, AFileThatStaysBrokenIsKeptAsideAndWrittenAnew)
{
    const juce::String broken = R"(<UserSettings application="Valtrune 2"><DefaultProcessingQ)";
    const auto keptAside = folders.userData.getChildFile ("Valtrune 2.ini.unreadable");

    // Run once with an explicit write after a change, and once with only the closing write of an
    // instance that changed nothing. Both must keep the broken file aside.
    for (const bool changeSomething : { true, false })
    {
        SCOPED_TRACE (changeSomething ? "a choice made" : "nothing changed");
        keptAside.deleteFile();
        writeSettings (broken);
        {
            auto processor = makeValtrune();
            if (changeSomething)
            {
                processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
                EXPECT_TRUE (processor->getPlugin().writeUserSettings());
            }
        }

        // The kept-aside copy holds the broken text byte for byte.
        EXPECT_EQ (keptAside.loadFileAsString(), broken);
        auto next = makeValtrune();
        EXPECT_EQ (next->getPlugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex),
                   changeSomething ? "Ultra" : "Normal");
        // Either way, a file that parses replaces the broken one.
        EXPECT_NE (parseUntrustedXmlFile (folders.settingsFile()), nullptr);
    }
}

// A write that cannot get the file from the other processes within its bound keeps its changes
// for the next write, instead of dropping them or writing without the lock.
TEST_F (UserSettings, AWriteThatCannotGetTheLockKeepsItsChoiceForTheNext)
{
    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    ASSERT_TRUE (plugin.writeUserSettings());
    const auto before = folders.settingsFile().loadFileAsString();

    plugin.getParameterManager().setParameterValue (BasePlugin::defaultRealtimeQualityIndex, "Very High");
    {
        // A lock on the settings file, taken with a zero wait and held across the write attempt.
        // The write must fail and leave the file as it was.
        const ScopedFileLock otherProcess (folders.settingsFile(), 0);
        ASSERT_TRUE (otherProcess.isLocked());
        EXPECT_FALSE (plugin.writeUserSettings());
        EXPECT_EQ (folders.settingsFile().loadFileAsString(), before);
    }

    // With the lock gone, the next call writes the pending change without it being made again.
    EXPECT_TRUE (plugin.writeUserSettings());
    EXPECT_EQ (makeValtrune()->getPlugin().getParameterManager().getValueString (BasePlugin::defaultRealtimeQualityIndex),
               "Very High");
}

// Another process kept the lock (a scanner stuck on the file): every choice held the editor's
// message thread for a second, the wait of a write.
TEST_F (UserSettings, AChoiceWaitsForAnotherProcessAFewTensOfMillisecondsOnly)
{
    // A clock that only moves when the plug-in waits, so waitedMs measures waiting rather than
    // wall time.
    ClockMovedByWaits clock;
    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    plugin.setSettingsWaitClock (clock);
    ASSERT_TRUE (plugin.writeUserSettings());

    // A separate process that holds the lock on the settings file for as long as it lives.
    const LockHolderProcess scanner (folders.settingsFile());
    ASSERT_TRUE (scanner.isHolding());
    plugin.getMidiControlMap().setDefault (true);
    EXPECT_FALSE (plugin.writeUserSettings());
    EXPECT_GT (clock.waitedMs, 0) << "a holder in the middle of its write is not waited for";
    // The refused write may wait at most 50 ms on that clock.
    EXPECT_LE (clock.waitedMs, 50);
}

// A choice made while another process kept the lock waited for the next choice, and was lost when
// none came before the close.
TEST_F (UserSettings, AChoiceMadeWhileAnotherProcessHoldsTheFileIsWrittenOnceItLetsGo)
{
    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    ASSERT_TRUE (plugin.writeUserSettings());
    const auto mapFile = folders.temp.folder().getChildFile ("while held.vtccmap");

    LockHolderProcess scanner (folders.settingsFile());
    ASSERT_TRUE (scanner.isHolding());
    plugin.getMidiControlMap().setMapFile (mapFile);
    EXPECT_FALSE (plugin.writeUserSettings());
    // 100 ms of message loop while the lock is still held: nothing reaches the file.
    valtrune::test::runMessageLoopFor (100);
    EXPECT_FALSE (folders.settingsFile().loadFileAsString().contains (mapFile.getFileName()));

    scanner.letGo();
    // After the holder lets go, the pending write must land by itself within 10 s of message loop,
    // with no further choice made.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil (
        [&] { return folders.settingsFile().loadFileAsString().contains (mapFile.getFileName()); }, 10000));
    EXPECT_EQ (makeValtrune()->getPlugin().getMidiControlMap().getMapFile(), mapFile);
}

// The host waits on its message thread for the closing write: 5 s for a holder that does not let go
// read as a hang. What cannot be written then is lost, and the log says which choices.
TEST_F (UserSettings, TheClosingWriteGivesUpWithinAThirdOfASecondAndLogsWhatIsLost)
{
    ClockMovedByWaits clock;
    const CapturedLog log;
    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    plugin.setSettingsWaitClock (clock);
    const auto mapFile = folders.temp.folder().getChildFile ("lost.vtccmap");

    const LockHolderProcess scanner (folders.settingsFile());
    ASSERT_TRUE (scanner.isHolding());
    plugin.getMidiControlMap().setMapFile (mapFile);
    plugin.getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    // Reset so only the closing write's waits are counted, not any before it.
    clock.waitedMs = 0;
    // The closing write meets the held lock, must give up within 350 ms of waiting, and logs what
    // is lost.
    processor.reset();

    EXPECT_GT (clock.waitedMs, 0) << "a holder in the middle of its write is not waited for";
    EXPECT_LE (clock.waitedMs, 350) << "the host is held past a third of a second";

    const auto text = log.lines.joinIntoString ("\n");
    EXPECT_TRUE (text.contains ("the settings were not saved at close")) << text;
    EXPECT_TRUE (text.contains ("is kept busy by another instance")) << text;
    EXPECT_TRUE (text.contains ("MidiControlMap: file=\"" + mapFile.getFullPathName() + "\"")) << text;
    EXPECT_TRUE (text.contains ("param \"Default Offline Processing Quality\": value=\"Ultra\"")) << text;
    // Only changed settings are listed; the real-time default was not touched.
    EXPECT_FALSE (text.contains ("Default Real-time Processing Quality")) << "a setting not changed is named: " << text;
}

// Each reader limit in turn: a file right at it, one choice, and the next start has the choice.
// The choice may carry the merged file past the limit; what the plug-in does not know of the file
// then goes, and what it does know stays.
TEST_F (UserSettings, AChoiceOverAFileAtAReaderLimitIsReadAtTheNextStart)
{
    const juce::String start = R"(<?xml version="1.0" encoding="UTF-8"?><UserSettings application="Valtrune 2">)";
    const juce::String ownSettings = R"(<MidiControlMap default="yes"/><HostParametersMap default="no"/>)";
    // Makes empty attributes named a<from> up to a<to - 1>: attributes (0, 3) gives a0, a1 and a2.
    const auto attributes = [] (int from, int to) {
        juce::String text;
        for (int i = from; i < to; ++i)
            text << " a" << i << "=\"\"";
        return text;
    };

    // Foreign elements nested to the deepest the reader takes, with many at the bottom: written
    // indented, each of these 4 bytes took a line of 500 spaces.
    juce::String deep;
    // UserSettings is depth 1, so starting at 2 gives maxXmlDepth - 2 nested d elements and puts
    // each x at exactly maxXmlDepth.
    for (int depth = 2; depth < maxXmlDepth; ++depth)
        deep << "<d>";
    for (int i = 0; i < 70000; ++i)
        deep << "<x/>";
    for (int depth = 2; depth < maxXmlDepth; ++depth)
        deep << "</d>";

    juce::String manyNames;
    // maxXmlAttributeNames - 2 distinct names in elements of at most 250 each. At 1024 that is a0
    // to a1021 over elements of 250, 250, 250, 250 and 22.
    for (int element = 0; element * 250 < maxXmlAttributeNames - 2; ++element)
        manyNames << "<Foreign" << attributes (element * 250, juce::jmin ((element + 1) * 250, maxXmlAttributeNames - 2)) << "/>";

    // Pads with a p element of x's so the whole file is exactly maxXmlFileBytes. The padding is
    // the limit, minus the unpadded text's UTF-8 bytes, minus the 7 bytes of <p></p>.
    const auto filled = [&] (const juce::String& body) {
        auto text = start + ownSettings + body + "</UserSettings>";
        const auto padding = (int) maxXmlFileBytes - (int) text.getNumBytesAsUTF8() - (int) juce::String ("<p></p>").length();
        return start + ownSettings + "<p>" + juce::String::repeatedString ("x", padding) + "</p>" + body + "</UserSettings>";
    };

    // Per case: the limit, a file exactly at it, whether the foreign d elements survive the write,
    // and the expected log line. The attribute case gives MidiControlMap default plus
    // maxXmlAttributes - 1 others.
    const struct
    {
        const char* limit;
        juce::String file;
        bool keepsForeign;
        const char* logged;
    } cases[] = {
        { "attributes of one element",
          start + "<MidiControlMap default=\"yes\"" + attributes (0, maxXmlAttributes - 1) + "/><HostParametersMap default=\"no\"/></UserSettings>",
          false, "an element has more than 256 attributes" },
        { "distinct attribute names", start + ownSettings + manyNames + "</UserSettings>", false, "it uses more than 1024 attribute names" },
        { "depth", start + ownSettings + deep + "</UserSettings>", true, nullptr },
        { "bytes", filled (""), false, "it would be longer than 32 MiB" },
    };

    // A 200-character map file name lengthens the merged file, which can carry it past the limit.
    const auto mapFile = folders.temp.folder().getChildFile (juce::String::repeatedString ("m", 200) + ".vtccmap");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.limit);
        writeSettings (c.file);
        ASSERT_NE (parseUntrustedXmlFile (folders.settingsFile()), nullptr) << "the file is not at the limit but past it";
        {
            auto processor = makeValtrune();
            processor->getPlugin().getMidiControlMap().setMapFile (mapFile);
            // Declared after the processor, so it is destroyed first and catches only the explicit
            // write's messages, not the closing write's.
            const CapturedLog log;
            EXPECT_TRUE (processor->getPlugin().writeUserSettings());
            // The line logged when the merged file would pass a limit; for depth nothing is
            // expected.
            const auto expected = c.logged == nullptr ? juce::String() : "Valtrune 2: the settings file would not be read back, as "
                                                                             + juce::String (c.logged) + "; what this version does not know of it is left out";
            EXPECT_EQ (log.lines.joinIntoString ("\n"), expected);
        }

        const auto written = parseUntrustedXmlFile (folders.settingsFile());
        EXPECT_NE (written, nullptr) << "the next start refuses the file";
        // Only the depth case keeps the foreign d elements; in the other cases the unknown content
        // is dropped.
        EXPECT_EQ (written != nullptr && written->getChildByName ("d") != nullptr, c.keepsForeign);

        auto next = makeValtrune();
        EXPECT_EQ (next->getPlugin().getMidiControlMap().getMapFile(), mapFile);
        EXPECT_TRUE (next->getPlugin().getMidiControlMap().isDefault()) << "a setting the plug-in knows was lost";
    }
}

// Every broken file in turn is kept aside under a name of its own, up to a bound; then the oldest goes.
TEST_F (UserSettings, EachFileThatStaysBrokenIsKeptAsideUnderItsOwnName)
{
    // Maps each file in the user data folder whose name contains .unreadable to its content.
    const auto keptAside = [this] {
        std::map<juce::String, juce::String> kept;
        for (const auto& f : folders.userData.findChildFiles (juce::File::findFiles, false, "*.unreadable*"))
            kept[f.getFileName()] = f.loadFileAsString();
        return kept;
    };

    const auto now = juce::Time::getCurrentTime();
    for (int i = 1; i <= 7; ++i)
    {
        const auto broken = "<UserSettings application=\"Valtrune 2\"><Broken" + juce::String (i);
        writeSettings (broken);
        // Each one broke an hour after the one before.
        folders.settingsFile().setLastModificationTime (now - juce::RelativeTime::hours (10 - i));
        auto processor = makeValtrune();
        processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
        // Each write finds the file broken and keeps it aside before writing a good one.
        EXPECT_TRUE (processor->getPlugin().writeUserSettings());
    }

    // Five names are the bound. Broken1 to Broken5 fill them, then Broken6 takes the name of the
    // oldest, Broken1, and Broken7 that of the next oldest, Broken2.
    const std::map<juce::String, juce::String> expected {
        { "Valtrune 2.ini.unreadable", R"(<UserSettings application="Valtrune 2"><Broken6)" },
        { "Valtrune 2.ini.unreadable-2", R"(<UserSettings application="Valtrune 2"><Broken7)" },
        { "Valtrune 2.ini.unreadable-3", R"(<UserSettings application="Valtrune 2"><Broken3)" },
        { "Valtrune 2.ini.unreadable-4", R"(<UserSettings application="Valtrune 2"><Broken4)" },
        { "Valtrune 2.ini.unreadable-5", R"(<UserSettings application="Valtrune 2"><Broken5)" },
    };
    EXPECT_EQ (keptAside(), expected);
}

// With every kept-aside name taken by something not a file of ours, the broken file was never
// replaced and nothing was said: each choice was lost at the next start. What stands at those names
// stays; the file goes under the next free name, or the choice waits and the log says why.
TEST_F (UserSettings, KeptAsideNamesTakenByWhatIsNotOursAreLeftAndAnotherIsFound)
{
    const juce::String broken = R"(<UserSettings application="Valtrune 2"><Broken)";
    // The first kept-aside name has no number; the nth one ends in -n.
    const auto name = [this] (int number) {
        return folders.userData.getChildFile ("Valtrune 2.ini.unreadable" + (number > 1 ? "-" + juce::String (number) : juce::String()));
    };
    const auto theirs = folders.temp.folder().getChildFile ("theirs.txt");

    // Five kinds of entry, used in turn: an empty folder, a folder holding a file, a link to the
    // user's file, a dangling link and a FIFO.
    const std::function<void (const juce::File&)> makeOneOf[] = {
        [] (const juce::File& f) { f.createDirectory(); },
        [] (const juce::File& f) { f.getChildFile ("inside").create(); },
        [&] (const juce::File& f) { theirs.createSymbolicLink (f, true); },
        [&] (const juce::File& f) { f.getSiblingFile ("gone").createSymbolicLink (f, true); },
        [] (const juce::File& f) { ::mkfifo (f.getFullPathName().toRawUTF8(), 0600); },
    };

    // With 5 names taken the sixth is free; with 20 every name tried is taken, and the write must
    // give up.
    for (const int taken : { 5, 20 })
    {
        SCOPED_TRACE (juce::String (taken) + " names taken");
        folders.userData.deleteRecursively();
        writeSettings (broken);
        ASSERT_TRUE (theirs.replaceWithText ("the user's own"));
        // Name i gets kind (i - 1) mod 5: name 1 a folder, name 2 a folder with a file, up to name
        // 5 a FIFO, then round again.
        for (int i = 1; i <= taken; ++i)
            makeOneOf[(size_t) (i - 1) % std::size (makeOneOf)] (name (i));

        // lstat does not follow links, so a link is compared as a link and a FIFO is not opened;
        // -1 means nothing stands at that name.
        const auto typeOf = [&] (int i) {
            struct stat status {};
            return ::lstat (name (i).getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & S_IFMT) : -1;
        };
        std::vector<int> before;
        for (int i = 1; i <= taken; ++i)
            before.push_back (typeOf (i));

        const CapturedLog log;
        bool written = false;
        {
            auto processor = makeValtrune();
            processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
            written = processor->getPlugin().writeUserSettings();
        }

        // Whatever stood at each name is still there and of the same kind.
        for (int i = 1; i <= taken; ++i)
            EXPECT_EQ (typeOf (i), before[(size_t) i - 1]) << name (i).getFileName();
        EXPECT_EQ (theirs.loadFileAsString(), "the user's own");
        EXPECT_TRUE (name (2).getChildFile ("inside").existsAsFile());

        auto next = makeValtrune();
        const auto quality = next->getPlugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex);

        if (taken < 20)
        {
            EXPECT_TRUE (written);
            // The broken file went under the first free name, taken + 1.
            EXPECT_EQ (name (taken + 1).loadFileAsString(), broken);
            EXPECT_EQ (quality, "Ultra");
        }
        else
        {
            EXPECT_FALSE (written);
            EXPECT_EQ (folders.settingsFile().loadFileAsString(), broken) << "the broken file is the user's to look at";
            // The log gives the reason, naming the first name and the 19 after it.
            EXPECT_TRUE (log.lines.joinIntoString ("\n").contains ("\"Valtrune 2.ini\" cannot be read and could not be kept aside: "
                                                                   "\"Valtrune 2.ini.unreadable\" and the 19 names after it are taken"))
                << log.lines.joinIntoString ("\n");
        }
    }
}

// Another program's settings with text beside elements: the one-line form of the framework's writer
// wrote a null line ending there.
TEST_F (UserSettings, AChoiceOverAFileWithTextBetweenElementsIsReadAtTheNextStart)
{
    // Text stands beside the elements, along with a foreign Other element with a child, which the
    // write must keep.
    writeSettings (R"(<UserSettings application="Valtrune 2">note<Other><Inner/></Other><MidiControlMap default="yes"/></UserSettings>)");
    {
        auto processor = makeValtrune();
        processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
        EXPECT_TRUE (processor->getPlugin().writeUserSettings());
    }

    auto next = makeValtrune();
    EXPECT_EQ (next->getPlugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
    EXPECT_TRUE (next->getPlugin().getMidiControlMap().isDefault());
    const auto written = parseUntrustedXmlFile (folders.settingsFile());
    ASSERT_NE (written, nullptr);
    EXPECT_NE (written->getChildByName ("Other"), nullptr);
}

// A MIDI CC map saved in a folder whose name is bytes that are no UTF-8, and chosen to load at start:
// its path went into the settings as it stood, and every settings write failed for the rest of the
// session, with a log line blaming the file's size. Written with U+FFFD, the path still names the
// map at the next start, which loads it.
TEST_F (UserSettings, AMapInAFolderWhoseNameIsNoUtf8IsWrittenAndReadBack)
{
    for (const auto& name : bytenames::all)
    {
        SCOPED_TRACE (name.shape);
        // A folder name made of the raw bytes of each case in bytenames::all.
        const auto folder = folders.temp.folder().getChildFile ("Maps " + bytenames::bytes (name.raw));
        const auto mapFile = folder.getChildFile ("studio.vtccmap");
        ASSERT_TRUE (bytenames::makeFolder (folder));
        {
            auto processor = makeValtrune();
            auto& map = processor->getPlugin().getMidiControlMap();
            map.assign (&param (*processor, "Tone"), 74);
            ASSERT_TRUE (map.saveToFile (mapFile));
            // Cleared, then loaded again, to show the map round-trips through the folder.
            map.assign (&param (*processor, "Tone"), -1);
            ASSERT_TRUE (map.loadFromFile (mapFile));
            EXPECT_EQ (map.getControllerOf (&param (*processor, "Tone")), 74);

            map.setDefault (true);
            map.setMapFile (mapFile);
            const CapturedLog log;
            // Two writes in one session, so a failure that only shows after the first write is
            // caught too.
            EXPECT_TRUE (processor->getPlugin().writeUserSettings());
            processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
            EXPECT_TRUE (processor->getPlugin().writeUserSettings()) << "a later write failed too";
            EXPECT_EQ (log.lines.joinIntoString ("\n"), "");
        }

        const auto written = parseUntrustedXmlFile (folders.settingsFile());
        ASSERT_NE (written, nullptr) << "the next start refuses the file";
        // The attribute holds the read-back form of the name. The next start's map file must still
        // match the original path byte for byte.
        const auto readBack = folders.temp.folder().getFullPathName() + "/Maps " + juce::String::fromUTF8 (name.readBack) + "/studio.vtccmap";
        ASSERT_NE (written->getChildByName ("MidiControlMap"), nullptr);
        EXPECT_EQ (written->getChildByName ("MidiControlMap")->getStringAttribute ("file"), readBack);

        auto next = makeValtrune();
        EXPECT_TRUE (next->getPlugin().getMidiControlMap().isDefault());
        // STREQ on raw UTF-8 compares bytes, so a path equal only as juce::String would not pass.
        EXPECT_STREQ (next->getPlugin().getMidiControlMap().getMapFile().getFullPathName().toRawUTF8(), mapFile.getFullPathName().toRawUTF8());
        EXPECT_EQ (next->getPlugin().getMidiControlMap().getControllerOf (&param (*next, "Tone")), 74);
        EXPECT_EQ (next->getPlugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
        // Removed so each name starts without a settings file.
        ASSERT_TRUE (folders.settingsFile().deleteFile());
    }
}

// Another program's element kept in the settings file: its carriage returns read back as line
// feeds after a write of ours, and a tab or line end in one of its attributes as a space.
TEST_F (UserSettings, AnotherProgramsLineEndsAndTabsSurviveAChoice)
{
    // The attribute carries tab, LF, CR and CRLF as character references. The text carries CR and
    // CRLF references and a literal tab.
    writeSettings (R"(<UserSettings application="Valtrune 2"><Other v="a&#9;b&#10;c&#13;d&#13;&#10;e">)"
                   R"(one&#13;two&#13;&#10;three	four</Other></UserSettings>)");
    {
        auto processor = makeValtrune();
        processor->getPlugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
        EXPECT_TRUE (processor->getPlugin().writeUserSettings());
    }

    const auto written = parseUntrustedXmlFile (folders.settingsFile());
    ASSERT_NE (written, nullptr);
    const auto* other = written->getChildByName ("Other");
    ASSERT_NE (other, nullptr);
    // After our write, each of these characters in the attribute reads back as it was, none turned
    // into a space or an LF.
    EXPECT_EQ (other->getStringAttribute ("v"), juce::String ("a\tb\nc\rd\r\ne"));
    // The text keeps CR and CRLF apart from LF, and keeps the tab.
    EXPECT_EQ (other->getAllSubText(), juce::String ("one\rtwo\r\nthree\tfour"));
}
