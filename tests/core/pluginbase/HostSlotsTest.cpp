/*
 * Tests the layer that shows a fixed set of 26 index-based slots to a VST 2.4 host, driving it
 * through the framework's LegacyAudioParametersWrapper as that client does. HostRecorder is the
 * processor's listener for the fixture's lifetime and records what would reach the host: value
 * reports, gestures and processor-changed notifications. Its suppressNextEcho flag copies the
 * client's guard against echoing a host write, and its mutex lets a restore thread and the test
 * thread report at once. hostWrites plays the host's setParameter. The cases cover the default
 * slot layout, out-of-range slots, echo handling, host rounding of stored values, restores on one
 * and two threads, gestures, reassignment and the quality parameters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "core/parameters/ParameterManager.h"
#include "tests/core/PluginTestRig.h"

// The framework's index-based parameter adapter, exactly as its VST 2.4 client uses it.
#include <juce_audio_processors/format_types/juce_LegacyAudioParameter.cpp>

// The legacy index-based processor calls are deprecated in the framework; their warnings are
// silenced up to the end of the file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
/** Stands where the VST 2.4 client stands: hears what the processor tells the host. */
struct HostRecorder : juce::AudioProcessorListener
{
    // Locked because the threaded restore test reports from two threads into automated at the same
    // time.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float value) override
    {
        const std::lock_guard<std::mutex> lock (recordLock);

        if (suppressNextEcho)   // the client's guard against echoing the host's own write
        {
            // One-shot: it swallows only the report that follows a hostWrites call, so later
            // editor changes are recorded again.
            suppressNextEcho = false;
            return;
        }

        automated.add ({ slot, value });
    }

    // Counts every notification and, separately, those claiming a latency or parameter-info
    // change, so a slot rename can be told from a latency claim.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++displayUpdates;
        latencyClaims += details.latencyChanged ? 1 : 0;
        parameterInfoChanges += details.parameterInfoChanged ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override { gestures.add ("begin " + juce::String (slot)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override { gestures.add ("end " + juce::String (slot)); }

    // Slot and normalised value of each recorded report, in arrival order.
    juce::Array<std::pair<int, float>> automated;
    juce::StringArray gestures;
    int displayUpdates = 0, latencyClaims = 0, parameterInfoChanges = 0;
    // Raised by hostWrites just before it writes and lowered by the first report after that.
    bool suppressNextEcho = false;
    std::mutex recordLock;
};

struct HostSlotsTest : ::testing::Test
{
    HostSlotsTest() { processor->addListener (&host); }
    // The destructor body runs before either member is destroyed, so the listener is removed while
    // both still exist.
    ~HostSlotsTest() override { processor->removeListener (&host); }

    /** The client's setParameter: only a different value is applied, with the echo guard up. */
    void hostWrites (int slot, float value)
    {
        // A wrapper built per write, as the client does; getParamForIndex gives null for a slot it
        // lacks, which the next check handles.
        juce::LegacyAudioParametersWrapper parameters (*processor, false);
        auto* parameter = parameters.getParamForIndex (slot);

        // Exact float comparison: the client forwards only a different value, so writing the
        // current one sends nothing and leaves the guard down.
        if (parameter == nullptr || parameter->getValue() == value)
            return;

        // Raised before the write so that the report the write triggers synchronously is the one
        // swallowed.
        host.suppressNextEcho = true;
        parameter->setValueNotifyingHost (value);
    }

    // The BasePlugin behind the processor, on which the slot API is called.
    BasePlugin& plugin() { return processor.effect(); }

    rig::TestProcessor processor;
    HostRecorder host;
};
}

TEST_F (HostSlotsTest, MapsTheAutomatableAmongTheFirstPresetParametersInOrder)
{
    // Index 5 is not automatable: slots 0-4 hold 0-4, slots 5-24 hold 6-25, slot 25 stays free.
    for (int slot = 0; slot < 25; ++slot)
    {
        auto* parameter = plugin().getHostSlotParameter (slot);
        ASSERT_NE (parameter, nullptr) << slot;
        // Example: slot 4 holds index 4, but slot 5 holds index 6 because index 5 is skipped.
        EXPECT_EQ (parameter->getIndex(), slot < 5 ? slot : slot + 1);
    }

    EXPECT_EQ (plugin().getHostSlotParameter (25), nullptr);
    // Slot 25 is free, yet index 26 stays unmapped: only indices 0-25 are candidates.
    EXPECT_FALSE (plugin().isParameterMappedToHost (5));
    EXPECT_FALSE (plugin().isParameterMappedToHost (26));
    EXPECT_TRUE (plugin().isParameterMappedToHost (25));
}

TEST_F (HostSlotsTest, TheHostSeesTwentySixSlotsThroughTheFrameworksAdapter)
{
    juce::LegacyAudioParametersWrapper parameters (*processor, false);
    // All 26 slots are exposed, including slot 25, which has no parameter.
    ASSERT_EQ (parameters.getNumParameters(), 26);
    EXPECT_FALSE (parameters.isUsingManagedParameters());

    auto* drive = parameters.getParamForIndex (0);
    EXPECT_EQ (drive->getName (32), "Drive");
    // Slot 0 shows index 0's own value text and its normalised value 0.25, which is also its
    // default.
    EXPECT_EQ (drive->getCurrentValueAsText(), "+2.5 dB");
    EXPECT_FLOAT_EQ (drive->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (drive->getDefaultValue(), 0.25f);
    EXPECT_TRUE (drive->isAutomatable());
    EXPECT_FALSE (drive->isMetaParameter());
    EXPECT_TRUE (parameters.getParamForIndex (6)->isMetaParameter());   // slot 6 holds index 7

    auto* free = parameters.getParamForIndex (25);
    // A free slot has the placeholder name with N = slot + 1, shows its stored value with eight
    // decimals, and stays automatable so the host can still write to it.
    EXPECT_EQ (free->getName (32), "Parameter 26");
    EXPECT_EQ (free->getCurrentValueAsText(), "0.00000000");
    EXPECT_FLOAT_EQ (free->getDefaultValue(), 0.0f);
    EXPECT_TRUE (free->isAutomatable());
}

TEST_F (HostSlotsTest, OutOfRangeSlotsAreEmptyAndNotAutomatable)
{
    // 26 is one past the last slot, 255 and 256 lie further out, and the negatives cover -1 and
    // below.
    for (int slot : { 26, 255, 256, -1, -100 })
    {
        EXPECT_EQ (processor->getParameterName (slot), "") << slot;
        EXPECT_EQ (processor->getParameterText (slot), "") << slot;
        EXPECT_EQ (processor->getParameter (slot), 0.0f) << slot;
        EXPECT_EQ (processor->getParameterDefaultValue (slot), 0.0f) << slot;
        EXPECT_FALSE (processor->isParameterAutomatable (slot)) << slot;
        EXPECT_FALSE (processor->isMetaParameter (slot)) << slot;
        processor->setParameter (slot, 0.5f);   // ignored, no crash
    }

    // The range check keeps both ends, 0 and 25, valid.
    EXPECT_TRUE (processor->isParameterAutomatable (0));
    EXPECT_TRUE (processor->isParameterAutomatable (25));
}

TEST_F (HostSlotsTest, AnUnmappedSlotKeepsWhatTheHostWrote)
{
    const int changesBefore = processor.core().parameterChanges;

    // Slot 25 holds no parameter. The value is kept on the slot bit for bit (checked with
    // EXPECT_EQ), its text has eight decimals, and it counts as no parameter change.
    hostWrites (25, 0.123456789f);

    EXPECT_EQ (processor->getParameter (25), 0.123456789f);
    EXPECT_EQ (processor->getParameterText (25), juce::String (0.123456789f, 8));
    EXPECT_EQ (processor.core().parameterChanges, changesBefore);
    EXPECT_TRUE (host.automated.isEmpty());
}

TEST_F (HostSlotsTest, AnEditorChangeReachesTheHostOnceAndAHostChangeDoesNotComeBack)
{
    auto* drive = processor.parameter (0);

    // An editor change with notification goes out once, on slot 0 with the new normalised value.
    drive->setNormalisedValue (0.75f, true);
    ASSERT_EQ (host.automated.size(), 1);
    EXPECT_EQ (host.automated[0].first, 0);
    EXPECT_FLOAT_EQ (host.automated[0].second, 0.75f);

    host.automated.clear();
    // The host's write reaches the parameter and becomes the core's last change, while the report
    // it triggers is swallowed by the echo guard.
    hostWrites (0, 0.5f);
    EXPECT_FLOAT_EQ (drive->getNormalisedValue(), 0.5f);
    EXPECT_EQ (processor.core().lastChanged, drive);
    EXPECT_TRUE (host.automated.isEmpty());

    // An unchanged value and a change that is not on a slot reach the host not at all.
    drive->setNormalisedValue (0.5f, true);
    // Index 5 sits on no slot in the default layout.
    processor.parameter (5)->setNormalisedValue (0.9f, true);
    EXPECT_TRUE (host.automated.isEmpty());
}

// Hosts keep six significant digits of a slot and set it again when a project opens; that copy
// must leave the exact value alone, while any difference a host can store still moves it.
TEST_F (HostSlotsTest, AHostWriteOfTheStoredDigitsKeepsTheExactValue)
{
    // exact is set first, written is what the host sends back, and moves says whether the
    // parameter must change.
    struct Case { float exact; float written; bool moves; };
    const Case cases[] {
        { 0.123456789f, 0.123457f,  false },
        { 0.123456789f, 0.123456f,  false },    // a host that cuts the digits off
        { 0.123456789f, 0.123458f,  true },
        { 0.123456789f, 0.123455f,  true },
        { 0.00123456789f, 0.00123457f, false },
        { 0.00123456789f, 0.00123459f, true },
        { 0.99999994f,  1.0f,       false },
        { 0.7f,         0.700002f,  true },
        { 0.0f,         0.000001f,  true },
        { 0.5f,         0.5f,       false },
    };

    auto* drive = processor.parameter (0);

    for (const auto& c : cases)
    {
        drive->setNormalisedValue (c.exact, true);
        // The value as the parameter stored it; the checks compare against this rather than
        // c.exact.
        const float exact = drive->getNormalisedValue();
        const int changesBefore = processor.core().parameterChanges;
        host.automated.clear();

        // Called directly, without hostWrites, so no echo guard is raised; the empty record
        // afterwards shows that a host write is not reported back even unguarded.
        processor->setParameter (0, c.written);

        // parameterChanges counts the changes the core saw; a rise is what moves means.
        EXPECT_EQ (processor.core().parameterChanges != changesBefore, c.moves) << c.exact << " <- " << c.written;
        if (c.moves)
            EXPECT_NE (drive->getNormalisedValue(), exact) << c.exact << " <- " << c.written;
        else
            EXPECT_EQ (drive->getNormalisedValue(), exact) << c.exact << " <- " << c.written;
        EXPECT_TRUE (host.automated.isEmpty());
    }
}

TEST_F (HostSlotsTest, TheHostsOwnStateRestoreIsNotEchoedButLaterChangesAre)
{
    auto* drive = processor.parameter (0);
    drive->setNormalisedValue (0.75f, true);
    processor.parameter (3)->setNormalisedValue (0.1f, true);
    processor.parameter (6)->setNormalisedValue (0.9f, true);   // never one of the values set below
    juce::MemoryBlock state;
    // The state holds 0.75, 0.1 and 0.9; the next lines move two of them so that the restore has
    // real changes to make.
    processor->getStateInformation (state);

    drive->setNormalisedValue (0.2f, true);
    processor.parameter (3)->setNormalisedValue (0.9f, true);
    host.automated.clear();

    // These values come from the host, so setting them must report nothing back to it.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (drive->getNormalisedValue(), 0.75f);
    EXPECT_FLOAT_EQ (processor.parameter (3)->getNormalisedValue(), 0.1f);
    EXPECT_TRUE (host.automated.isEmpty()) << host.automated.size() << " restored values went back to the host";

    // Afterwards, on the same thread, a change from inside the plug-in reaches the host again.
    drive->setNormalisedValue (0.3f, true);
    ASSERT_EQ (host.automated.size(), 1);
    EXPECT_EQ (host.automated[0].first, 0);

    // A restore on another thread keeps the changes made here meanwhile going to the host.
    host.automated.clear();
    // Drops to false after the 50th restore, which ends the editor loop below.
    std::atomic<bool> restoring { true };
    std::thread hostThread ([&]
    {
        for (int i = 0; i < 50; ++i)
            processor->setStateInformation (state.getData(), (int) state.getSize());
        restoring = false;
    });

    int editorChanges = 0;
    while (restoring.load())
    {
        // Alternating 0.25 and 0.5, neither of them the restored 0.9, makes every iteration a real
        // change that must reach the host.
        processor.parameter (6)->setNormalisedValue ((editorChanges % 2) == 0 ? 0.25f : 0.5f, true);
        ++editorChanges;
    }
    hostThread.join();

    int echoedEditorChanges = 0;
    for (const auto& report : host.automated)
    {
        EXPECT_EQ (report.first, 5) << "only the slot of index 6 may reach the host";
        echoedEditorChanges += report.first == 5 ? 1 : 0;
    }
    // The count must match exactly: one more would mean a restore of index 6 to 0.9 went back to
    // the host, one fewer that an editor change was lost during a restore.
    EXPECT_EQ (echoedEditorChanges, editorChanges);
}

TEST_F (HostSlotsTest, GesturesOfMappedParametersReachTheHost)
{
    processor.parameter (6)->beginChangeGesture();
    processor.parameter (6)->endChangeGesture();
    processor.parameter (5)->beginChangeGesture();   // on no slot
    processor.parameter (5)->endChangeGesture();

    // Index 6 sits on slot 5, so its gesture is reported there; index 5 has no slot and sends
    // none.
    EXPECT_EQ (host.gestures, juce::StringArray ({ "begin 5", "end 5" }));
}

// A claimed latency change makes the host's wrapper rewrite the latency on this thread while the
// host may be switching the plug-in on from its own; a new slot only renames what the host shows.
TEST_F (HostSlotsTest, AssigningASlotRefreshesTheHostsNamesWithoutClaimingALatencyChange)
{
    // Moving index 0 to the free slot 25 must flag parameterInfoChanged and not latencyChanged.
    plugin().assignHostSlot (25, processor.parameter (0), true);
    EXPECT_EQ (host.parameterInfoChanges, 1);
    EXPECT_EQ (host.latencyClaims, 0);
}

TEST_F (HostSlotsTest, AssigningMovesAParameterAndRefusesWhatCannotBeMapped)
{
    auto* drive = processor.parameter (0);
    plugin().assignHostSlot (25, drive, true);
    EXPECT_EQ (plugin().getHostSlotParameter (25), drive);
    EXPECT_EQ (plugin().getHostSlotParameter (0), nullptr);
    // The move frees slot 0, so that slot shows its placeholder.
    EXPECT_EQ (processor->getParameterName (0), "Parameter 1");
    // One processor-changed notification for the move.
    EXPECT_EQ (host.displayUpdates, 1);

    plugin().assignHostSlot (25, drive, true);   // already there: nothing
    EXPECT_EQ (host.displayUpdates, 1);

    plugin().assignHostSlot (3, processor.parameter (5), true);   // not automatable
    // The refused assignment leaves slot 3 holding index 3.
    EXPECT_EQ (plugin().getHostSlotParameter (3)->getIndex(), 3);

    plugin().assignHostSlot (26, processor.parameter (1), true);  // beyond the count: only freed
    EXPECT_EQ (plugin().getHostSlotParameter (26), nullptr);
    // Index 1 leaves slot 1 even though slot 26 does not exist, so it ends with no slot.
    EXPECT_EQ (plugin().getHostSlotParameter (1), nullptr);

    plugin().assignHostSlot (2, drive, false);   // takes slot 2 from index 2
    EXPECT_EQ (plugin().getHostSlotParameter (2), drive);
    EXPECT_FALSE (plugin().isParameterMappedToHost (2));
    // Drive leaves slot 25 for slot 2, and the displaced index 2 is given no other slot.
    EXPECT_EQ (plugin().getHostSlotParameter (25), nullptr);

    plugin().assignHostSlot (2, nullptr, false);
    // Assigning nullptr empties the slot.
    EXPECT_EQ (plugin().getHostSlotParameter (2), nullptr);

    plugin().clearHostParametersMap();
    // Clearing the map leaves every slot empty, slot 0 included.
    for (int slot = 0; slot < 26; ++slot)
        EXPECT_EQ (plugin().getHostSlotParameter (slot), nullptr) << slot;
}

TEST_F (HostSlotsTest, TheHostMapBroadcasterTellsOfEveryMappingChange)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    } counter;

    plugin().getHostMapBroadcaster().addChangeListener (&counter);
    plugin().clearHostSlot (4);
    // The broadcaster delivers on the message loop, so the test pumps it until the count rises;
    // one cleared slot must give exactly one change.
    valtrune::test::runMessageLoopUntil ([&] { return counter.changes > 0; });
    EXPECT_EQ (counter.changes, 1);
    plugin().getHostMapBroadcaster().removeChangeListener (&counter);
}

TEST_F (HostSlotsTest, RealtimeQualityAppliesAtOnceOfflineQualityWaitsForTheMode)
{
    auto* quality = plugin().getQualityParameter();
    auto* realtime = processor.parameter (100001);
    auto* offline = processor.parameter (100003);
    ASSERT_TRUE (quality != nullptr && realtime != nullptr && offline != nullptr);

    realtime->setValueFromString ("High", true);
    // The processor starts in realtime mode here, so a realtime choice reaches the quality
    // parameter at once.
    EXPECT_EQ (quality->getValueString(), "High");

    offline->setValueFromString ("Low", true);
    EXPECT_EQ (quality->getValueString(), "High");

    // The switch to offline takes effect at prepareToPlay, which applies the stored offline
    // choice, Low.
    processor->setNonRealtime (true);
    processor->prepareToPlay (44100.0, 32);
    EXPECT_EQ (quality->getValueString(), "Low");

    offline->setValueFromString ("Medium", true);   // while rendering offline: not at once
    EXPECT_EQ (quality->getValueString(), "Low");

    realtime->setValueFromString ("Low", true);     // re-applies for the present mode (offline)
    // Re-applying in offline mode brings in the Medium chosen earlier, not the Low just set for
    // realtime.
    EXPECT_EQ (quality->getValueString(), "Medium");
}

// Ends the warning suppression opened after the includes.
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
