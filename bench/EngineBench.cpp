#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/WideVectors.h"
#include "tests/engine/EngineHarness.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;

/** Moves every continuous parameter (and keeps the switches on) along its own slow sweep. */
void automate (valtrune::test::EngineHarness& engine, double t)
{
    auto sweep = [t] (int index) { return (float) (0.5 + 0.45 * std::sin (t * (0.7 + 0.13 * index))); };
    auto& e = engine;
    e.set (1, 20.0f + 250.0f * sweep (1));
    e.set (3, 1500.0f + 6000.0f * sweep (3));
    e.set (4, 30.0f * sweep (4));
    for (int i : { 5, 6, 7, 8, 9, 23, 24 })
        e.set (i, sweep (i));
    e.set (25, 0.3f + 0.4f * sweep (25));
    for (int b = 0; b < 4; ++b)
    {
        e.set (10 + 3 * b, -12.0f + 24.0f * sweep (10 + 3 * b));
        e.set (11 + 3 * b, 100.0f + 4000.0f * sweep (11 + 3 * b) * (float) (b + 1));
        e.set (12 + 3 * b, 0.5f + 3.5f * sweep (12 + 3 * b));
    }
}

// Arguments: channels (1 or 2), quality (0..3), block size, parameters automated (0 or 1).
void BM_ValtruneCore (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;   // as the plug-in runs the engine
    const bool stereo = state.range (0) == 2;
    const int quality = (int) state.range (1);
    const int blockSize = (int) state.range (2);
    const bool automated = state.range (3) != 0;

    valtrune::test::EngineHarness engine (benchRate);
    engine.switchEverythingOn();
    engine.set (26, (float) quality);
    engine.prepare();

    // A second of signal made up front, so the timing holds the engine alone.
    const int signalLength = 48000 - 48000 % blockSize;
    std::vector<float> signalL ((size_t) signalLength), signalR ((size_t) signalLength);
    for (int i = 0; i < signalLength; ++i)
    {
        signalL[(size_t) i] = (float) (0.4 * std::sin (i * 0.0571) + 0.1 * std::sin (i * 0.31));
        signalR[(size_t) i] = (float) (0.4 * std::sin (i * 0.0433) + 0.1 * std::sin (i * 0.27));
    }

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    int position = 0;
    double t = 0.0;
    for (auto _ : state)
    {
        if (automated)
        {
            t += blockSize / benchRate;
            automate (engine, t * 8.0);
        }
        std::copy_n (signalL.begin() + position, blockSize, left.begin());
        std::copy_n (signalR.begin() + position, blockSize, right.begin());
        position = (position + blockSize) % signalLength;
        if (stereo)
            engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), blockSize, false);
        else
            engine.core->processMono (left.data(), blockSize, false);
        benchmark::DoNotOptimize (left.data());
    }

    // Seconds of audio per second of CPU.
    state.counters["realtime_x"] = benchmark::Counter (blockSize / benchRate, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["instance_bytes"] = (double) sizeof (ValtruneCore);
    state.counters["shared_table_bytes"] = (double) (sizeof (ArctangentTable) + sizeof (EnvelopeTables));
}

void engineArguments (benchmark::internal::Benchmark* b)
{
    for (int automated : { 0, 1 })
        for (int channels : { 2, 1 })
            for (int quality : { 0, 1, 2, 3 })
                for (int block : { 32, 512 })
                    b->Args ({ channels, quality, block, automated });
    b->ArgNames ({ "channels", "quality", "block", "automated" });
}

// The same on the portable paths, as on processors without AVX2.
void BM_ValtruneCorePortable (benchmark::State& state)
{
    WideVectors::setAllowed (false);
    BM_ValtruneCore (state);
    WideVectors::setAllowed (true);
}
}

// Repeated, and shown as mean, median and spread: the build machine is shared.
BENCHMARK (BM_ValtruneCore)->Apply (engineArguments)->MinTime (0.2)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_ValtruneCorePortable)->Apply (engineArguments)->MinTime (0.2)->Repetitions (5)->DisplayAggregatesOnly (true);
