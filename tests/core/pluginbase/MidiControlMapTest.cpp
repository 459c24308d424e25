/*
 * Exercises a MidiControlMap bound to a ParameterManager that holds three automatable float
 * parameters and one that is not automatable. The fixture's controller() feeds channel 1
 * controller messages through handleController, as the audio side would. The tests cover moving
 * assignments between controllers and learn mode, which can be kept or rolled back. They also
 * check that XML loading only accepts maps carrying this plugin's name, and that saving or loading
 * a map clears the temporaries left beside it by killed saves.
 */
#include <gtest/gtest.h>
#include "tests/core/KilledWrites.h"

#include "core/parameters/FloatParameter.h"
#include "core/pluginbase/MidiControlMap.h"
#include "core/platform/SafeFileWriting.h"
#include "core/parameters/ParameterManager.h"
#include "tests/core/PluginTestRig.h"

namespace
{
struct MidiControlMapTest : ::testing::Test
{
    MidiControlMapTest()
    {
        a = add (0, "A", true);
        b = add (1, "B", true);
        c = add (2, "C", true);
        // "Fixed" is not automatable, so the load test expects it never to get a controller, even
        // when a file names it.
        fixed = add (3, "Fixed", false);
        // Setting a name makes loadFromXml reject maps for other plugins; the unnamed map at the
        // end of AcceptsOnlyMapsForThisPlugin accepts any name.
        map.setName ("Valtrune 2");
    }

    Parameter* add (int index, const juce::String& name, bool automatable)
    {
        // Every parameter starts at normalised 0, which the learn test relies on to show that b
        // was not driven.
        auto parameter = std::make_unique<FloatParameter> (index, name, 0.0f, 1.0f, 0.0f);
        parameter->setAutomatable (automatable);
        // The manager keeps ownership; the returned raw pointer stays valid for the fixture's
        // lifetime.
        return manager.addParameter (std::move (parameter));
    }

    void controller (int number, int value)
    {
        map.handleController (juce::MidiMessage::controllerEvent (1, number, value));
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text) { return juce::parseXML (text); }

    ParameterManager manager;
    // The map is declared after manager, so manager is already constructed when the map takes a
    // reference to it.
    MidiControlMap map { manager };
    Parameter *a, *b, *c, *fixed;
};
}

TEST_F (MidiControlMapTest, ControllerValueSetsNormalisedValueOverOneHundredTwentySeven)
{
    map.assign (a, 10);

    // The value is divided by 127, not 128, so 127 reaches exactly 1.0 and 64 gives about 0.504.
    for (auto [value, expected] : { std::pair { 127, 1.0f }, { 0, 0.0f }, { 64, 64.0f / 127.0f } })
    {
        controller (10, value);
        EXPECT_FLOAT_EQ (a->getNormalisedValue(), expected) << "controller value " << value;
    }

    // Handled controllers set the activity flag to 1, and exchange(0) both reads it and clears it
    // for the next check.
    EXPECT_EQ (map.getActivityFlag().exchange (0), 1);
    controller (11, 127);   // nothing on 11
    // An unassigned controller leaves a at the last value it was given.
    EXPECT_FLOAT_EQ (a->getNormalisedValue(), 64.0f / 127.0f);
}

TEST_F (MidiControlMapTest, AssignMovesAParameterAndReportsWhereItWas)
{
    // assign returns the controller the parameter held before the call, or -1 if it held none.
    EXPECT_EQ (map.assign (a, -1), -1);   // unassigned stays unassigned
    EXPECT_EQ (map.assign (a, 5), -1);
    EXPECT_EQ (map.assign (a, 5), 5);
    EXPECT_EQ (map.assign (a, 6), 5);
    EXPECT_EQ (map.getParameterOf (5), nullptr);
    EXPECT_EQ (map.getControllerOf (a), 6);

    // Each controller drives at most one parameter, so a new owner unassigns the old one rather
    // than sharing.
    map.assign (b, 6);   // b takes 6; a is dropped from it
    EXPECT_EQ (map.getControllerOf (a), -1);
    EXPECT_EQ (map.assign (b, -1), 6);
    EXPECT_EQ (map.getParameterOf (6), nullptr);
}

TEST_F (MidiControlMapTest, ControllerNumbersOutsideTheRangeAreIgnored)
{
    map.assign (a, 3);

    for (int bad : { 128, 500, -2, -1000 })
    {
        // Only 0 to 127 are valid. A number outside that range returns -1 and leaves the existing
        // assignment on 3 untouched.
        EXPECT_EQ (map.assign (a, bad), -1) << bad;
        EXPECT_EQ (map.getControllerOf (a), 3) << bad;
    }
}

TEST_F (MidiControlMapTest, LearnMovesAlongControllersAndGivesEachBackWhatItHeld)
{
    map.assign (b, 10);
    map.assign (c, 11);
    map.assign (a, 20);

    // While learning, the next controller that arrives claims a. The parameter it displaces is
    // held aside and returned when a moves on, which is why b is back on 10 once a moves to 11.
    map.beginLearn (a);
    controller (10, 127);
    EXPECT_EQ (map.getParameterOf (10), a);
    EXPECT_EQ (map.getParameterOf (20), nullptr);   // a left its old controller
    EXPECT_FLOAT_EQ (a->getNormalisedValue(), 1.0f);
    EXPECT_FLOAT_EQ (b->getNormalisedValue(), 0.0f);

    controller (11, 0);
    EXPECT_EQ (map.getParameterOf (11), a);
    EXPECT_EQ (map.getParameterOf (10), b);

    // endLearn(false) rolls back to the assignments from before beginLearn: b on 10, c on 11, a on
    // 20.
    map.endLearn (false);
    EXPECT_EQ (map.getLearnedParameter(), nullptr);
    EXPECT_EQ (map.getParameterOf (10), b);
    EXPECT_EQ (map.getParameterOf (11), c);
    EXPECT_EQ (map.getParameterOf (20), a);
}

TEST_F (MidiControlMapTest, KeptLearnStaysAndASecondLearnOfTheSameParameterStartsAfresh)
{
    map.assign (b, 10);

    map.beginLearn (a);
    controller (10, 64);
    // endLearn(true) makes the learnt assignment permanent and drops the displaced b.
    map.endLearn (true);
    EXPECT_EQ (map.getParameterOf (10), a);   // b was replaced for good

    // No controller arrives between the two learns, so the audio side has not seen the first end.
    map.beginLearn (a);
    controller (12, 64);
    map.endLearn (true);

    EXPECT_EQ (map.getParameterOf (12), a);
    // The second learn must start from the state left by the first kept end. If it did not, a
    // moving off 10 would hand 10 back to b.
    EXPECT_EQ (map.getParameterOf (10), nullptr) << "the first learn's displaced parameter came back";
}

TEST_F (MidiControlMapTest, EndLearnWithoutLearnChangesNothing)
{
    map.assign (a, 1);
    // Without an active learn, endLearn has nothing to roll back, so it leaves a on 1.
    map.endLearn (false);
    EXPECT_EQ (map.getParameterOf (1), a);
}

TEST_F (MidiControlMapTest, LoadSkipsBadEntriesAndReplacesEverything)
{
    map.assign (c, 99);

    // Entries with an out-of-range CC, a non-automatable or unknown parameter are skipped. Later
    // entries for the same parameter win, and an ASSIGN element without CC is still read. The load
    // replaces the whole map, so c loses 99.
    map.loadFromXml (parse (R"(<MidiControlMap name="Valtrune 2">
                                 <assign CC="128" param="A"/>
                                 <assign CC="-1" param="A"/>
                                 <assign CC="4" param="Fixed"/>
                                 <assign CC="5" param="Missing"/>
                                 <assign CC="7" param="B"/>
                                 <assign CC="8" param="B"/>
                                 <ASSIGN param="A"/>
                               </MidiControlMap>)").get());

    EXPECT_EQ (map.getControllerOf (a), 0);   // "CC" missing reads as 0
    EXPECT_EQ (map.getControllerOf (b), 8);   // a later entry moves it
    EXPECT_EQ (map.getControllerOf (c), -1);
    EXPECT_EQ (map.getControllerOf (fixed), -1);
    // Controller 7 is free again because b's later entry moved it to 8.
    EXPECT_EQ (map.getParameterOf (7), nullptr);
}

TEST_F (MidiControlMapTest, AcceptsOnlyMapsForThisPlugin)
{
    struct Case { const char* xml; bool accepted; };
    // The root tag may be MidiCCMap or any case of MidiControlMap, and the name may come from name
    // or application, compared case-insensitively. A different name, or a different root tag, is
    // rejected.
    const Case cases[] = {
        { R"(<MidiCCMap application="VALTRUNE 2"><assign CC="1" param="A"/></MidiCCMap>)", true },
        { R"(<midicontrolmap name="valtrune 2"><assign CC="1" param="A"/></midicontrolmap>)", true },
        { R"(<MidiControlMap name="Other" application="Other"><assign CC="1" param="A"/></MidiControlMap>)", false },
        { R"(<HostParametersMap name="Valtrune 2"><assign CC="1" param="A"/></HostParametersMap>)", false },
    };

    for (const auto& testCase : cases)
    {
        // a is reset to 50 on each round, so a rejected load shows as 50 and an accepted one as 1.
        map.assign (a, 50);
        map.loadFromXml (parse (testCase.xml).get());
        EXPECT_EQ (map.getControllerOf (a), testCase.accepted ? 1 : 50) << testCase.xml;
    }

    MidiControlMap unnamed (manager);
    unnamed.loadFromXml (parse (R"(<MidiControlMap name="Anything"><assign CC="2" param="B"/></MidiControlMap>)").get());
    EXPECT_EQ (unnamed.getControllerOf (b), 2);
}

TEST_F (MidiControlMapTest, FileRoundTripKeepsAssignmentsInControllerOrder)
{
    map.assign (b, 64);
    map.assign (a, 3);

    // Children are written in controller order, so a (on 3) comes before b (on 64) even though b
    // was assigned first.
    auto xml = map.createXml();
    EXPECT_EQ (xml->getTagName(), "MidiControlMap");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Valtrune 2");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("param"), "A");
    EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("CC"), 64);

    rig::UniqueTempFolder temp;
    const auto file = temp.folder().getChildFile ("mine.vtccmap");
    ASSERT_TRUE (map.saveToFile (file));
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    MidiControlMap loaded (manager);
    loaded.setName ("Valtrune 2");
    ASSERT_TRUE (loaded.loadFromFile (file));
    EXPECT_EQ (loaded.getControllerOf (a), 3);
    EXPECT_EQ (loaded.getControllerOf (b), 64);

    // A missing file returns false and leaves the loaded assignments as they were.
    EXPECT_FALSE (loaded.loadFromFile (temp.folder().getChildFile ("missing.vtccmap")));
    EXPECT_EQ (loaded.getControllerOf (a), 3);

    loaded.setMapFile (file);
    loaded.assign (a, -1);
    // loadDefaultFile reads the map file only when the default flag is set.
    loaded.loadDefaultFile();   // default flag off: nothing
    EXPECT_EQ (loaded.getControllerOf (a), -1);
    loaded.setDefault (true);
    loaded.loadDefaultFile();
    EXPECT_EQ (loaded.getControllerOf (a), 3);
}

TEST_F (MidiControlMapTest, LoadingTheDefaultMapClearsWhatAKilledSaveLeftBesideIt)
{
    rig::UniqueTempFolder temp;
    const auto file = temp.folder().getChildFile ("Live Set Controllers.vtccmap");
    map.assign (a, 3);
    ASSERT_TRUE (map.saveToFile (file));

    // A save killed half-way leaves its temporary under the name every write gives one.
    const auto left = leaveTemporaryOf (file, juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5),
                                        "<MidiControlMap name=\"Valtrune 2\"><assign CC=");
    // A real map file that shares the folder is not a temporary, so it must survive the cleanup.
    const auto othersOwn = temp.folder().getChildFile ("Other.vtccmap");
    othersOwn.replaceWithText ("<MidiControlMap/>");

    MidiControlMap loaded (manager);
    loaded.setName ("Valtrune 2");
    loaded.setMapFile (file);
    loaded.setDefault (true);
    // Loading the default map removes the five-minute-old temporary beside it but keeps the map
    // itself.
    loaded.loadDefaultFile();

    EXPECT_EQ (loaded.getControllerOf (a), 3);
    EXPECT_FALSE (left.exists());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (othersOwn.existsAsFile());
}

// Only the default map's folder was cleared, at start-up: killed saves of maps anywhere else left
// their temporaries for good.
TEST_F (MidiControlMapTest, ASaveClearsWhatKilledSavesOfAnyMapLeftInItsFolder)
{
    // Saving New.vtccmap clears old temporaries in its folder, including those for other maps. It
    // keeps a temporary modified just now, a temporary for a file with a different extension, and
    // hidden user files whose names only resemble temporaries.
    rig::UniqueTempFolder temp;
    const auto leave = [&] (const char* target, juce::Time modified)
    {
        return leaveTemporaryOf (temp.folder().getChildFile (target), modified, "<MidiControlMap name=\"Valtrune 2\"><assign CC=");
    };

    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);
    // Both temporaries are five minutes old, which is old enough to count as left by a killed
    // save.
    const auto killed = { leave ("Live.vtccmap", old), leave ("Studio.vtccmap", old) };
    const auto writing = leave ("Studio.vtccmap", juce::Time::getCurrentTime());
    const auto notAMap = leave ("Lead.vtprs2", old);

    // The user's own hidden files, named like the framework's temporaries, are not ours to remove;
    // what an earlier release left of the map being saved is.
    const auto make = [&] (const juce::String& name)
    {
        const auto file = temp.folder().getChildFile (name);
        file.replaceWithText ("the user's own");
        file.setLastModificationTime (old);
        return file;
    };
    const juce::File usersOwn[] = { make (".Guitar rig_temp2024.vtccmap"), make (".GUITAR_temp2024.VTCCMAP"),
                                    make (".New_temp1a.vtccmap"), make (earlierTemporaryName ("Live.vtccmap", "1a")) };
    // Only the earlier-style temporary of the map being saved is removed; the one for
    // Live.vtccmap, listed in usersOwn, stays.
    const auto earlier = make (earlierTemporaryName ("New.vtccmap", "1a"));

    map.assign (a, 3);
    ASSERT_TRUE (map.saveToFile (temp.folder().getChildFile ("New.vtccmap")));

    for (const auto& left : killed)
        EXPECT_FALSE (left.exists()) << left.getFileName();
    EXPECT_FALSE (earlier.exists());
    EXPECT_TRUE (writing.exists()) << "another instance may be writing it now";
    EXPECT_TRUE (notAMap.exists());
    for (const auto& file : usersOwn)
        EXPECT_TRUE (file.exists()) << file.getFileName();
}
