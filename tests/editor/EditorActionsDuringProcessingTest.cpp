/*
 * Checks that the editor's most common actions, run on the message thread, neither make the host's
 * audio thread allocate nor wait on the engine lock, and that a quality change still reaches the
 * engine. The fixture prepares the product as a host would, with four shipped presets as user
 * presets and a shown editor, and captures its starting state; busiestActions returns named
 * closures over that editor and plug-in. HostAudioThread runs processBlock on its own thread only
 * up to the number of blocks asked for, and once counting is on it adds up what each processBlock
 * call allocates. processBlocks makes the caller wait until that many more blocks are done.
 */
#include "tests/editor/EditorTestRig.h"
#include "browser/ContentBrowser.h"
#include "core/parameters/ValtruneParameterIndex.h"
#include "core/pluginbase/MidiControlMap.h"
#include "engine/ValtruneCore.h"
#include "plugin/CorvaneEffect.h"
#include "tests/core/AudioThreadInEngine.h"
#include "tests/support/AllocationCounter.h"

#include <thread>

using namespace editortest;

namespace
{
// Samples per block, used both for prepareToPlay and for the host thread's buffers.
constexpr int blockSize = 512;
// Every block the host thread sends carries this controller, so a MIDI learn begun by an action is
// completed with controller 20, as the final check of the first test expects.
constexpr int learnController = 20;

/** The product prepared as a host prepares it, its editor over user presets copied from the
    shipped ones, and a host's audio thread that processes a block whenever asked to. */
struct EditorActionsDuringProcessing : EditorFixture
{
    EditorActionsDuringProcessing()
    {
        installSkins ({ "Big", "Small" });
        makeProcessor();
        const auto folder = plugin().getUserPresetsFolder (0);
        folder.createDirectory();
        for (auto* name : { "Bass Grit", "Blues Lead", "British Crunch", "Drum Smash" })
            juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets").getChildFile (juce::String (name) + ".vtprs2")
                .copyFileTo (folder.getChildFile (juce::String (name) + ".vtprs2"));

        auto& e = makeEditor();
        e.editorShown();
        // The processor is prepared before the state is captured, so the "state load" action
        // restores the state the fixture started from.
        processor->prepareToPlay (48000.0, blockSize);
        processor->getStateInformation (startState);
    }

    /** Each editor action the user makes most, with the sound changes each brings. */
    std::vector<std::pair<const char*, std::function<void()>>> busiestActions()
    {
        auto& results = editor->getContentBrowser()->getResults();
        auto& map = plugin().getMidiControlMap();
        auto* learner = plugin().getParameterManager().getParameter (ValtruneParameter::preampGain);
        auto* realtimeQuality = plugin().getParameterManager().getParameter (BasePlugin::realtimeQualityIndex);

        // "quality switch" steps the index through 0 to 3 and wraps with % 4 (3 gives 0); "MIDI
        // learn" and "learn kept" begin and end a learn on preamp gain, with audio blocks run
        // between them.
        return {
            { "next preset",     [this] { editor->handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent); } },
            { "previous preset", [this] { editor->handleEvent (nullptr, BasePluginEditor::selectPreviousPresetEvent); } },
            { "audition",        [&results] { results.selectIndex (2, ContentResults::singleSelect, ContentResults::autoplayCode, true); } },
            { "skin switch",     [this] { editor->loadSkin (editor->getCurrentSkinName() == "Big" ? "Small" : "Big"); } },
            { "quality switch",  [realtimeQuality] { realtimeQuality->setIntValue ((realtimeQuality->getIntValue() + 1) % 4, true); } },
            { "state load",      [this] { processor->setStateInformation (startState.getData(), (int) startState.getSize()); } },
            { "MIDI learn",      [&map, learner] { map.beginLearn (learner); } },
            { "learn kept",      [&map] { map.endLearn (true); } },
        };
    }

    juce::MemoryBlock startState;
};

/** Processes a block of noise with one controller message on its own thread whenever asked,
    counting what that thread allocates. */
class HostAudioThread
{
public:
    explicit HostAudioThread (PluginAudioProcessor& p) : processor (p)
    {
        buffer.clear();
        midi.ensureSize (256);
        // The thread starts idle and processes blocks only once processBlocks raises the requested
        // count.
        thread = std::thread ([this] { run(); });
        // The first blocks of a thread set up its own state in the framework.
        processBlocks (2);
        // Counting starts only after the two warm-up blocks, so what they allocate never enters
        // the total.
        counting = true;
    }

    ~HostAudioThread()
    {
        // The run loop checks stop even while idle, so join returns once the block in progress, if
        // any, ends.
        stop = true;
        thread.join();
    }

    void processBlocks (int n)
    {
        // Requests are relative to the blocks already done: with 4 done, processBlocks (2) sets
        // the target to 6 and yields until the thread reports 6.
        const int target = done.load() + n;
        requested = target;
        while (done.load() < target)
            std::this_thread::yield();
    }

    std::size_t getAllocations() const { return allocations.load(); }

private:
    void run()
    {
        // A fixed seed gives the same noise on every run.
        juce::Random random (26);
        for (int block = 0; ! stop.load();)
        {
            if (block >= requested.load())
            {
                std::this_thread::yield();
                continue;
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            midi.clear();
            // The controller value cycles through 0 to 127 and its position moves from block to
            // block: block 3 puts it at 3 × 97 % 512 = 291.
            midi.addEvent (juce::MidiMessage::controllerEvent (1, learnController, block % 128), (block * 97) % blockSize);

            {
                // Only the processBlock call lies inside the counter's scope, so filling the
                // buffer and the MIDI list is never counted.
                const ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);
                if (counting.load())
                    allocations += counter.getCount();
            }

            // done is written only after the block is processed, and that is what processBlocks
            // waits on.
            done = ++block;
        }
    }

    PluginAudioProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    std::atomic<bool> stop { false }, counting { false };
    std::atomic<int> requested { 0 }, done { 0 };
    std::atomic<std::size_t> allocations { 0 };
    std::thread thread;
};
}

TEST_F (EditorActionsDuringProcessing, TheAudioThreadAllocatesNothingWhileTheEditorWorks)
{
    HostAudioThread audio (*processor);

    // Three rounds repeat every action, so the skin switch goes Big to Small and back and the
    // learn is started and kept more than once.
    for (int round = 0; round < 3; ++round)
    {
        for (auto& [name, action] : busiestActions())
        {
            const auto before = audio.getAllocations();
            action();
            // The message loop runs briefly so anything the action queued is handled before the
            // audio thread runs.
            valtrune::test::runMessageLoopFor (5);
            // The first block hands the engine what the action changed; the next runs on it.
            audio.processBlocks (2);
            EXPECT_EQ (audio.getAllocations(), before) << name << ", round " << round;
        }
    }

    // The audio thread's controller completed each learn.
    EXPECT_EQ (plugin().getMidiControlMap().getControllerOf (plugin().getParameterManager().getParameter (ValtruneParameter::preampGain)), learnController);
}

TEST_F (EditorActionsDuringProcessing, NoActionWaitsForTheEngineAndTheEngineHearsEveryChange)
{
    auto* effect = dynamic_cast<CorvaneEffect*> (&plugin());
    ASSERT_NE (effect, nullptr);

    {
        // While the lock is held as by an audio thread inside the engine, every action runs on
        // this thread; a false from release marks one that blocked on the lock.
        rig::AudioThreadInEngine audio (effect->getEngineLock());
        for (auto& [name, action] : busiestActions())
            action();
        ASSERT_TRUE (audio.release()) << "an action waited for the engine lock";
    }

    // The last quality chosen reaches the engine with the audio thread's next block.
    auto* realtimeQuality = plugin().getParameterManager().getParameter (BasePlugin::realtimeQualityIndex);
    // Each quality differs from the one before it, and the engine's tube choice is read only after
    // a further block, which is when the change arrives.
    for (int quality : { 3, 0, 2 })
    {
        {
            rig::AudioThreadInEngine audio (effect->getEngineLock());
            realtimeQuality->setIntValue (quality, true);
            ASSERT_TRUE (audio.release());
        }

        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_EQ (dynamic_cast<ValtruneCore&> (*effect->getCore()).getTubeChoice(), quality);
    }
}
