#include <benchmark/benchmark.h>

#include "browser/ContentBrowser.h"
#include "browser/ContentResults.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/ValtruneParameterIndex.h"
#include "core/pluginbase/MidiControlMap.h"
#include "editor/BasePluginEditor.h"
#include "plugin/CorvaneEffect.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tools/browser/PluginContentFolders.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

// The editor's busiest actions on the message thread while a host-like audio thread processes
// 512-frame blocks of noise at 48 kHz, one block per 10.7 ms as a host asks for them. Counters, in
// microseconds: the longest block, the 99.9th percentile, the median, and the longest time a block
// spent off the processor (waiting for something, or preempted); and the blocks that found the
// engine lock held by another thread as they began (each would have waited for it). Target: the
// longest block under 1 ms on an idle machine and no block finding the lock held. The audio thread
// asks for real-time scheduling as hosts do (and runs without where the system refuses).
namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
constexpr int secondsPerAction = 12;
constexpr int firstLearnController = 20;

/** The product with the factory package, the shipped presets and the skins the build draws, in
    folders of its own; its editor shown on the "Big" skin. */
struct ProductWithEditor
{
    ProductWithEditor()
    {
        setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
        const auto skins = juce::File (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_APPDATA_DIR", {})).getChildFile ("Skins");
        skins.createDirectory();
        for (const auto& archive : juce::File (VALTRUNE_SKINS_DIR).findChildFiles (juce::File::findFiles, false, "*.zorskin"))
            archive.copyFileTo (skins.getChildFile (archive.getFileName()));

        processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
        editor = dynamic_cast<BasePluginEditor*> (processor->getPlugin().getEditor());
        editor->loadSkin ("Big");
        editor->editorShown();
        processor->prepareToPlay (sampleRate, blockSize);
    }

    ~ProductWithEditor()
    {
        processor->releaseResources();
        processor.reset();
    }

    BasePlugin& plugin() { return processor->getPlugin(); }
    Parameter* parameter (int index) { return plugin().getParameterManager().getParameter (index); }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginContentFolders folders { juce::File (VALTRUNE_FACTORY_PACKAGE),
                                   juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets") };
    std::unique_ptr<PluginAudioProcessor> processor;
    BasePluginEditor* editor = nullptr;
};

/** A block's wall time, and the part of it the thread ran; the rest it waited or was preempted. */
struct BlockTime
{
    double wallUs, cpuUs;
};

double threadCpuMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
}

/** Processes blocks on its own thread at the host's pace and keeps each block's duration. */
class HostAudioThread
{
public:
    explicit HostAudioThread (PluginAudioProcessor& p)
        : processor (p), engineLock (dynamic_cast<CorvaneEffect&> (p.getPlugin()).getEngineLock())
    {
        durations.reserve (1 << 16);
        juce::Random random (26);
        noise.setSize (2, (int) sampleRate);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, random.nextFloat() * 1.6f - 0.8f);

        thread = std::thread ([this] { run(); });
        // Past the first blocks, which set up the thread's own state in the framework.
        while (blocksDone.load() < 20)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        recording = true;
    }

    ~HostAudioThread() { stopAndTakeDurations(); }

    /** With a controller message in each block (cycling over eight controllers), or none. */
    void sendControllers (bool shouldSend) { controllers = shouldSend; }

    std::vector<BlockTime> stopAndTakeDurations()
    {
        if (thread.joinable())
        {
            stop = true;
            thread.join();
        }
        return std::move (durations);
    }

    bool isRealtimeScheduled() const { return realtime.load(); }
    int getBlocksFindingTheLockHeld() const { return lockBusy.load(); }

private:
    void run()
    {
        sched_param priority {};
        priority.sched_priority = 10;
        realtime = pthread_setschedparam (pthread_self(), SCHED_FIFO, &priority) == 0;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
        auto deadline = std::chrono::steady_clock::now();
        int offset = 0;

        for (int block = 0; ! stop.load(); ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, noise, ch, offset, blockSize);
            offset = (offset + blockSize) % (noise.getNumSamples() - blockSize);

            midi.clear();
            if (controllers.load())
                midi.addEvent (juce::MidiMessage::controllerEvent (1, firstLearnController + block % 8, block % 128), (block * 97) % blockSize);

            if (engineLock.tryEnter())
                engineLock.exit();
            else if (recording.load())
                ++lockBusy;

            const auto cpuStart = threadCpuMicroseconds();
            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (buffer, midi);
            const auto end = std::chrono::steady_clock::now();
            const auto cpu = threadCpuMicroseconds() - cpuStart;

            if (recording.load() && durations.size() < durations.capacity())
                durations.push_back ({ std::chrono::duration<double, std::micro> (end - start).count(), cpu });
            ++blocksDone;

            deadline += period;
            if (deadline < end)
                deadline = end;
            std::this_thread::sleep_until (deadline);
        }
    }

    PluginAudioProcessor& processor;
    juce::CriticalSection& engineLock;
    juce::AudioBuffer<float> noise;
    std::thread thread;
    std::atomic<bool> stop { false }, controllers { false }, realtime { false }, recording { false };
    std::atomic<int> blocksDone { 0 }, lockBusy { 0 };
    std::vector<BlockTime> durations;   // the audio thread's alone until it has stopped
};

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    const auto n = (size_t) std::min ((double) values.size() - 1.0, std::ceil (fraction * (double) values.size()) - 1.0);
    std::nth_element (values.begin(), values.begin() + (long) n, values.end());
    return values[n];
}

/** Repeats action (its round number given) on the message thread for secondsPerAction, letting
    the message loop run between rounds as a host's does, and reports the audio thread's blocks. */
template <typename Action>
void runUnderAudio (benchmark::State& state, ProductWithEditor& product, bool withControllers, Action&& action)
{
    for (auto _ : state)
    {
        HostAudioThread audio (*product.processor);
        audio.sendControllers (withControllers);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        int rounds = 0;

        while (juce::Time::getMillisecondCounterHiRes() - start < secondsPerAction * 1000.0)
        {
            action (rounds++);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }

        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) * 1.0e-3);
        const auto blocks = audio.stopAndTakeDurations();
        std::vector<double> wall;
        for (const auto& b : blocks)
            wall.push_back (b.wallUs);
        const auto longest = std::max_element (blocks.begin(), blocks.end(), [] (auto& a, auto& b) { return a.wallUs < b.wallUs; });
        state.counters["longest_block_us"] = longest != blocks.end() ? longest->wallUs : 0.0;
        double longestOffCpu = 0.0;
        for (const auto& b : blocks)
            longestOffCpu = std::max (longestOffCpu, b.wallUs - b.cpuUs);
        state.counters["longest_off_cpu_us"] = longestOffCpu;
        state.counters["p999_block_us"] = percentile (wall, 0.999);
        state.counters["median_block_us"] = percentile (wall, 0.5);
        state.counters["blocks"] = (double) blocks.size();
        state.counters["lock_held_blocks"] = audio.getBlocksFindingTheLockHeld();
        state.counters["actions"] = rounds;
        state.counters["realtime_thread"] = audio.isRealtimeScheduled() ? 1 : 0;
    }
}

ProductWithEditor& product()
{
    static ProductWithEditor rig;
    return rig;
}

void BM_AudioUnderIdleEditor (benchmark::State& state)
{
    runUnderAudio (state, product(), false, [] (int) {});
}

void BM_AudioUnderNextAndPreviousPreset (benchmark::State& state)
{
    auto& p = product();
    runUnderAudio (state, p, false, [&p] (int round)
    {
        // Four steps forward, then four back, over the factory presets.
        p.editor->handleEvent (nullptr, (round / 4) % 2 == 0 ? BasePluginEditor::selectNextPresetEvent
                                                               : BasePluginEditor::selectPreviousPresetEvent);
    });
}

void BM_AudioUnderBrowserAudition (benchmark::State& state)
{
    auto& p = product();
    auto* browser = p.editor->getContentBrowser();
    browser->open();
    runUnderAudio (state, p, false, [browser] (int round)
    {
        auto& results = browser->getResults();
        if (results.getNumRows() > 0)
            results.selectIndex (round % results.getNumRows(), ContentResults::singleSelect, ContentResults::autoplayCode, true);
    });
    browser->close (true);
}

void BM_AudioUnderSkinSwitch (benchmark::State& state)
{
    auto& p = product();
    runUnderAudio (state, p, false, [&p] (int round)
    {
        p.editor->loadSkin (round % 2 == 0 ? "Small" : "Big");
    });
    p.editor->loadSkin ("Big");
}

void BM_AudioUnderQualitySwitch (benchmark::State& state)
{
    auto& p = product();
    auto* realtimeQuality = p.parameter (BasePlugin::realtimeQualityIndex);
    runUnderAudio (state, p, false, [realtimeQuality] (int round)
    {
        realtimeQuality->setIntValue (round % 4, true);
    });
}

void BM_AudioUnderMidiLearn (benchmark::State& state)
{
    auto& p = product();
    auto& map = p.plugin().getMidiControlMap();
    runUnderAudio (state, p, true, [&p, &map] (int round)
    {
        // A parameter learns while the audio thread's controllers arrive, then keeps what it heard.
        map.beginLearn (p.parameter (round % ValtruneParameter::processingQuality));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        map.endLearn (round % 3 != 0);
    });
}

void BM_AudioUnderStateLoad (benchmark::State& state)
{
    auto& p = product();
    juce::MemoryBlock states[2];
    for (auto& s : states)
    {
        p.editor->handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
        p.processor->getStateInformation (s);
    }

    runUnderAudio (state, p, false, [&p, &states] (int round)
    {
        const auto& s = states[round % 2];
        p.processor->setStateInformation (s.getData(), (int) s.getSize());
    });
}

BENCHMARK (BM_AudioUnderIdleEditor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderNextAndPreviousPreset)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderBrowserAudition)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderSkinSwitch)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderQualitySwitch)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderMidiLearn)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_AudioUnderStateLoad)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
}
