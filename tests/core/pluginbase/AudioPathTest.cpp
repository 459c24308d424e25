/*
 * Drives the rig's test processor through its audio path and checks what the recording core saw in
 * each segment it ran. The fixture prepares at 48 kHz with 64-sample blocks, watches parameter 0,
 * maps controller 20 to it and then clears the record. Tests cover: cutting blocks at MIDI events;
 * carrying events past a block's end; bypass and the x86 control register; offline quality
 * switching; bus layouts; zero allocation on the audio thread; and parameter changes from other
 * threads reaching the engine without waiting on its lock.
 */
#include <gtest/gtest.h>

#include "core/pluginbase/MidiControlMap.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/RealtimeThread.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestSupport.h"
#include "tests/core/AudioThreadInEngine.h"
#include "tests/core/PluginTestRig.h"

#include <thread>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
constexpr int blockSize = 64;

struct AudioPathTest : ::testing::Test
{
    // The record is cleared last, so the preparation and mapping done here leave nothing in what
    // the tests read.
    AudioPathTest()
    {
        processor->prepareToPlay (48000.0, blockSize);
        drive = processor.parameter (0);
        processor.core().watched = drive;
        processor.effect().getMidiControlMap().assign (drive, 20);
        core().clear();
    }

    // The left channel holds each sample's index, so a segment's firstSample shows where it starts
    // in the block; the right channel is a copy.
    void process (juce::MidiBuffer& midi, int numSamples = blockSize)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (0, i, (float) i);

        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        processor->processBlock (buffer, midi);
    }

    void process()
    {
        juce::MidiBuffer midi;
        process (midi);
    }

    rig::RecordingCore& core() { return processor.core(); }

    rig::TestProcessor processor;
    Parameter* drive = nullptr;
};
}

TEST_F (AudioPathTest, CutsTheBlockAtControllersAndAppliesThemBeforeTheirSample)
{
    juce::MidiBuffer midi;
    rig::addController (midi, 20, 127, 0);
    rig::addController (midi, 20, 0, 10);
    rig::addController (midi, 21, 5, 10);     // same position: one cut
    juce::MidiMessage note = juce::MidiMessage::noteOn (1, 60, 1.0f);
    midi.addEvent (note, 30);                 // any event cuts; only controllers act
    rig::addController (midi, 20, 127, 40);

    process (midi);

    // Events at 0, 10, 30 and 40 give segments of 10, 20, 10 and 24 samples. Value 127 maps to 1
    // and 0 maps to 0. Controller 21 is unmapped and the note at 30 is ignored, so the second and
    // third segments both keep 0.
    ASSERT_EQ (core().numSegments, 4);   // an event at sample 0 runs no empty segment
    const int lengths[] = { 10, 20, 10, 24 };
    const float firstSamples[] = { 0.0f, 10.0f, 30.0f, 40.0f };
    const float values[] = { 1.0f, 0.0f, 0.0f, 1.0f };

    for (int i = 0; i < 4; ++i)
    {
        const auto& segment = core().segments[(size_t) i];
        EXPECT_EQ (segment.numSamples, lengths[i]) << i;
        EXPECT_EQ (segment.firstSample, firstSamples[i]) << i;
        EXPECT_EQ (segment.watchedValue, values[i]) << i;
        EXPECT_EQ (segment.heardValue, values[i]) << i;
        EXPECT_TRUE (segment.stereo);
        EXPECT_FALSE (segment.sameInput);
        EXPECT_FALSE (segment.bypass);
    }
}

TEST_F (AudioPathTest, EventsBeyondTheBlockActInTheNextBlock)
{
    juce::MidiBuffer midi;
    rig::addController (midi, 20, 127, blockSize + 16);
    process (midi);
    EXPECT_EQ (core().numSegments, 1);
    // The controller lies 16 samples past this block, so the block runs whole and drive keeps its
    // value.
    EXPECT_NE (drive->getNormalisedValue(), 1.0f);

    core().clear();
    process();
    ASSERT_EQ (core().numSegments, 2);
    // The carried event cuts the next block at 16, and the second segment hears the new value.
    EXPECT_EQ (core().segments[0].numSamples, 16);
    EXPECT_EQ (core().segments[1].watchedValue, 1.0f);
}

TEST_F (AudioPathTest, AnEmptyBlockCallsNoEngineAndKeepsCarriedEvents)
{
    juce::MidiBuffer midi;
    rig::addController (midi, 20, 127, blockSize + 4);
    process (midi);
    core().clear();

    juce::MidiBuffer none;
    // A zero-length block runs no segment and must not drop the event carried 4 samples into the
    // following block.
    process (none, 0);
    EXPECT_EQ (core().numSegments, 0);

    process();
    ASSERT_EQ (core().numSegments, 2);
    EXPECT_EQ (core().segments[0].numSamples, 4);
}

TEST_F (AudioPathTest, BypassReachesTheEngine)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlockBypassed (buffer, midi);

    ASSERT_EQ (core().numSegments, 1);
    EXPECT_TRUE (core().segments[0].bypass);
}

TEST_F (AudioPathTest, FlushesDenormalsAroundTheEngineOnly)
{
   #if JUCE_INTEL
    const auto before = _mm_getcsr();
    // The 0x8040 bits must be clear before processing and set in the word the core recorded inside
    // its segment. The register must read exactly as before once processing returns.
    ASSERT_EQ (before & 0x8040u, 0u);
    process();
    ASSERT_EQ (core().numSegments, 1);
    EXPECT_EQ (core().segments[0].controlWord & 0x8040u, 0x8040u);
    EXPECT_EQ (_mm_getcsr(), before);
   #else
    GTEST_SKIP() << "x86 control register only";
   #endif
}

TEST_F (AudioPathTest, SwitchingToOfflineBringsTheOfflineQualityBeforeTheNextBlock)
{
    auto* quality = processor.effect().getQualityParameter();
    ASSERT_NE (quality, nullptr);
    processor.parameter (100003)->setValueFromString ("High", true);
    processor.parameter (100001)->setValueFromString ("Low", true);
    // Companion 100003 holds High and 100001 holds Low, so in real time the live quality reads
    // Low.
    ASSERT_EQ (quality->getValueString(), "Low");

    processor->setNonRealtime (true);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlockBypassed (buffer, midi);   // a bypassed block does not switch
    EXPECT_EQ (quality->getValueString(), "Low");
    EXPECT_EQ (processor.effect().getProcessingMode(), 0);

    processor.core().watched = quality;
    core().clear();
    // After going offline, the first processed, non-bypassed block switches the mode to 1 and
    // applies High before the engine's first sample, so watchedValue reads 1.
    process();
    EXPECT_EQ (processor.effect().getProcessingMode(), 1);
    EXPECT_EQ (core().segments[0].watchedValue, 1.0f) << "High before the block's first sample";

    processor->setNonRealtime (false);
    // Back in real time, the next block returns the quality to the real-time companion's Low.
    process();
    EXPECT_EQ (quality->getValueString(), "Low");
}

TEST_F (AudioPathTest, PrepareReportsWhatChangedAndReleaseClearsThePreparedFlag)
{
    auto& effect = processor.effect();
    EXPECT_EQ (effect.getPreparedFlag().load(), 1);
    EXPECT_EQ (effect.getBlockSize(), blockSize);

    const int before = core().prepares;
    // The same rate and block size report neither change; 96 kHz with 128 samples reports both;
    // release then drops the prepared flag from 1 to 0.
    processor->prepareToPlay (48000.0, blockSize);
    EXPECT_EQ (core().prepares, before + 1);
    EXPECT_FALSE (core().lastRateChanged);
    EXPECT_FALSE (core().lastBlockSizeChanged);

    processor->prepareToPlay (96000.0, 128);
    EXPECT_TRUE (core().lastRateChanged);
    EXPECT_TRUE (core().lastBlockSizeChanged);

    processor->releaseResources();
    EXPECT_EQ (effect.getPreparedFlag().load(), 0);
}

TEST_F (AudioPathTest, MonoInputWithStereoOutputFeedsTheLeftInputToBothSides)
{
    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor->setBusesLayout (monoToStereo));
    processor->prepareToPlay (48000.0, blockSize);
    core().clear();

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (1, 0, 0.5f);   // whatever the host left in the second channel is cleared
    juce::MidiBuffer midi;
    // With mono in and stereo out, the engine gets a stereo call with both inputs the same.
    processor->processBlock (buffer, midi);

    ASSERT_EQ (core().numSegments, 1);
    EXPECT_TRUE (core().segments[0].stereo);
    EXPECT_TRUE (core().segments[0].sameInput);
    EXPECT_EQ (buffer.getSample (1, 0), 0.0f);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Mono to mono gives the engine a single channel, so stereo reads false.
    ASSERT_TRUE (processor->setBusesLayout (mono));
    core().clear();
    juce::AudioBuffer<float> monoBuffer (1, blockSize);
    monoBuffer.clear();
    processor->processBlock (monoBuffer, midi);
    ASSERT_EQ (core().numSegments, 1);
    EXPECT_FALSE (core().segments[0].stereo);
}

TEST_F (AudioPathTest, AcceptsMonoOrStereoIntoStereoAndMonoIntoMono)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // Only mono or stereo into stereo and mono into mono are supported; stereo into mono, a
    // disabled input and a three-channel input are refused.
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::createLCR(), Set::stereo(), false },
    };

    for (const auto& testCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (testCase.in);
        layout.outputBuses.add (testCase.out);
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), testCase.accepted)
            << testCase.in.getDescription() << " -> " << testCase.out.getDescription();
    }
}

TEST_F (AudioPathTest, ProcessingAllocatesNothing)
{
    juce::MidiBuffer midi;

    // Controllers at samples 0 to 47, a note at 50 and one past the end make each block run dozens
    // of segments. The carried controller also keeps carried events in play from one block into
    // the next.
    auto fill = [&midi]
    {
        midi.clear();
        for (int i = 0; i < 48; ++i)
            rig::addController (midi, 20, i, i);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 50);
        rig::addController (midi, 20, 7, blockSize + 3);   // carried into the next block
    };

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();

    // Controllers changed on the audio thread must not post to the message queue themselves: on
    // Linux posting regrows the queue's array whenever it has drained. Drain it before each try.
    size_t allocations = 0;

    // Five attempts are summed, so an allocation in any one of them fails the test. Each attempt
    // counts two processed blocks and one bypassed block.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        fill();
        valtrune::test::runMessageLoopFor (5);

        ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        processor->processBlock (buffer, midi);
        processor->processBlockBypassed (buffer, midi);
        allocations += counter.getCount();
    }

    EXPECT_EQ (allocations, 0u);
    // More than 48 segments shows that the counted blocks really were cut at the controllers.
    EXPECT_GT (core().numSegments, 48);
}

// Hosts automate from their audio thread between blocks too, outside any processing call: a
// change made there must defer its message like a controller does, or it takes the queue's lock
// and allocates. The message thread drains the queue before each round, so a post would show.
TEST_F (AudioPathTest, HostAutomationOnTheAudioThreadBetweenBlocksAllocatesNothing)
{
    // The threads run in lockstep. The main thread drains the message loop, then raises round. The
    // audio thread waits for that round, counts allocations over four slot changes, a block and
    // one more change to slot 1, then raises roundsDone.
    std::atomic<int> round { 0 }, roundsDone { 0 };
    std::atomic<bool> finished { false };
    std::atomic<size_t> allocations { 0 };
    constexpr int rounds = 5;

    struct AsyncCount : Parameter::Listener
    {
        void parameterChanged (Parameter*) override { ++calls; }
        int calls = 0;
    } heard;

    auto* automated = processor->getPlugin().getHostSlotParameter (1);
    ASSERT_NE (automated, nullptr);
    automated->addAsyncListener (&heard);

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        // One block runs before the counted rounds, outside any counter.
        processor->processBlock (buffer, midi);

        for (int r = 1; r <= rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();

            ScopedAllocationCounter counter;

            for (int slot = 0; slot < 4; ++slot)
                processor->setParameter (slot, (float) (r * 4 + slot) / 40.0f);

            processor->processBlock (buffer, midi);
            // Slot 1 is set last in each round; in round 5 it gets 5 / 10, which is why it ends at
            // 0.5.
            processor->setParameter (1, (float) r / 10.0f);
            allocations += counter.getCount();
            ++roundsDone;
        }

        finished = true;
    });

    for (int r = 1; r <= rounds; ++r)
    {
        valtrune::test::runMessageLoopFor (5);
        round = r;

        while (roundsDone.load() < r)
            std::this_thread::yield();
    }

    audio.join();
    EXPECT_TRUE (finished.load());
    EXPECT_EQ (allocations.load(), 0u);

    // The deferred updates still reach the message thread's listeners.
    valtrune::test::runMessageLoopFor (200);
    automated->removeAsyncListener (&heard);
    // Calls above zero show that the deferred changes reached the async listener once the loop
    // ran.
    EXPECT_GT (heard.calls, 0);
    EXPECT_FLOAT_EQ (automated->getNormalisedValue(), 0.5f);
}

TEST_F (AudioPathTest, AThreadTheHostCallsItsAudioThreadCountsAsOneBeforeItsFirstBlock)
{
    // The VST 2.4 process-level question (opcode 23) and its answers: 2 real-time, 1 user thread.
    std::atomic<juce::pointer_sized_int> level { 1 };
    std::atomic<int> questions { 0 };
    processor->handleVstHostCallbackAvailable ([&] (juce::int32 opcode, juce::int32, juce::pointer_sized_int, void*, float)
                                               -> juce::pointer_sized_int
    {
        if (opcode != 23)
            return 0;

        ++questions;
        return level.load();
    });

    // Each fresh thread asks the host once about its level, so two threads make two questions. It
    // counts as the audio thread only when the answer is 2.
    auto setOnNewThread = [this]
    {
        bool audioThread = false;
        // The check runs on the host thread itself, after its setParameter call, and is read only
        // after join.
        std::thread host ([&] { processor->setParameter (2, 0.25f); audioThread = RealtimeThread::isCurrent(); });
        host.join();
        return audioThread;
    };

    EXPECT_FALSE (setOnNewThread());
    level = 2;
    EXPECT_TRUE (setOnNewThread());
    EXPECT_EQ (questions.load(), 2);

    // The message thread stays the message thread, whatever the host answers.
    processor->setParameter (2, 0.5f);
    EXPECT_FALSE (RealtimeThread::isCurrent());
}

TEST_F (AudioPathTest, ParameterChangesFromAnotherThreadNeverEnterTheEngineDuringProcessing)
{
    std::atomic<bool> stop { false };
    std::atomic<int> changesMade { 0 };
    auto* other = processor.parameter (3);

    // The automation thread changes parameter 3 without pause while blocks of 512 samples, each
    // cut by a controller, run. The loop runs at least 300 blocks and until 20000 changes are
    // made.
    std::thread automation ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            other->setNormalisedValue ((float) (i % 100) / 100.0f, true);
            ++changesMade;
        }
    });

    juce::MidiBuffer midi;

    for (int block = 0; block < 300 || changesMade.load() < 20000; ++block)
    {
        midi.clear();
        rig::addController (midi, 20, block % 128, block % blockSize);
        process (midi, 512);
    }

    stop = true;
    automation.join();
    valtrune::test::runMessageLoopFor (10);

    // Zero overlaps means no change entered the engine during processing, while more than 100
    // changes still reached it.
    EXPECT_EQ (core().overlaps.load(), 0);
    EXPECT_GT (core().parameterChanges, 100);
}

TEST_F (AudioPathTest, WhileTheHostProcessesChangesNeverWaitForTheEngineAndReachItBeforeTheNextSegment)
{
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // While this object holds the engine lock, every change below must return without taking it,
    // and release reports whether any did wait.
    rig::AudioThreadInEngine audio (processor.effect().getEngineLock());

    // What a preset load does, every parameter in a row, then a quality change and a state load.
    for (int index = 0; index < 26; ++index)
    {
        auto* p = processor.parameter (index);
        p->setNormalisedValue (p->getNormalisedValue() > 0.5f ? 0.2f : 0.8f, true);
    }
    processor.parameter (BasePlugin::realtimeQualityIndex)->setIntValue (2, true);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    processor.parameter (BasePlugin::realtimeQualityIndex)->setIntValue (1, true);

    ASSERT_TRUE (audio.release()) << "a change waited for the engine lock";

    // The next block must deliver all 27 values. Quality, at index 26, ends at 1 after the last
    // real-time quality change.
    process();
    for (int index = 0; index < 27; ++index)
        EXPECT_EQ (core().lastValues[(size_t) index], processor.parameter (index)->getNormalisedValue()) << index;
    EXPECT_EQ (processor.parameter (26)->getIntValue(), 1);
}

TEST_F (AudioPathTest, TheEngineHasHeardEveryChangeOnceTheHostStopsOrPreparesAgain)
{
    auto* tone = processor.parameter (8);

    // For both ways of stopping, release and a new prepare, a change made while prepared must have
    // reached the engine before the call returns.
    for (auto stop : { +[] (PluginAudioProcessor& p) { p.releaseResources(); },
                       +[] (PluginAudioProcessor& p) { p.prepareToPlay (48000.0, blockSize); } })
    {
        processor->prepareToPlay (48000.0, blockSize);
        tone->setNormalisedValue (tone->getNormalisedValue() > 0.5f ? 0.3f : 0.7f, true);
        stop (*processor);
        EXPECT_EQ (core().lastValues[8], tone->getNormalisedValue());
    }

    // Stopped, a change reaches the engine at once.
    processor->releaseResources();
    tone->setNormalisedValue (0.5f, true);
    EXPECT_EQ (core().lastValues[8], 0.5f);
}
