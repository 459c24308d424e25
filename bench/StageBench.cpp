#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/Compressor.h"
#include "engine/ValtruneEQ.h"
#include <cmath>

// The engine's stages run a chunk's steps as a block; their single steps stay as the reference
// the blocks are tested against. These run both on the same signal, 32 steps per iteration.
namespace
{
constexpr int steps = 32;

void fill (SamplePair* x, int& n)
{
    for (int k = 0; k < steps; ++k, ++n)
        x[k] = SamplePair (0.5 * std::sin (n * 0.0123), 0.4 * std::sin (n * 0.0311));
}

/** Settles the equaliser's bands past their start-up glide, as in a running engine. */
void settle (ValtruneEQ& eq)
{
    const float hz[4] { 100.0f, 1000.0f, 5000.0f, 10000.0f }, db[4] { 4.0f, -3.0f, 6.0f, 2.0f };
    for (int b = 0; b < 4; ++b)
    {
        eq.frequency.setTarget (b, hz[b]);
        eq.gainDecibels.setTarget (b, db[b]);
        eq.bandwidth.setTarget (b, 5.0f);
    }
    eq.reset();
    SamplePair x[steps];
    int n = 0;
    while (! eq.getBand (0).isSteadyBell())
    {
        fill (x, n);
        eq.processSmoothedBlock (x, steps);
    }
}

void BM_EqualiserSteps (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    SampleRateInfo rate (96000.0);
    ValtruneEQ eq (rate);
    settle (eq);
    SamplePair x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        for (auto& v : x)
            v = eq.processSmoothedLane (v);
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * steps);
}

void BM_EqualiserBlock (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    SampleRateInfo rate (96000.0);
    ValtruneEQ eq (rate);
    settle (eq);
    SamplePair x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        eq.processSmoothedBlock (x, steps);
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * steps);
}

void BM_CompressorSteps (benchmark::State& state)
{
    SampleRateInfo rate (96000.0);
    Compressor compressor (rate);
    compressor.setOn (true);
    SamplePair x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        for (auto& v : x)
            v = compressor.process (v);
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * steps);
}

void BM_CompressorBlock (benchmark::State& state)
{
    SampleRateInfo rate (96000.0);
    Compressor compressor (rate);
    compressor.setOn (true);
    SamplePair x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        compressor.processBlock (x, steps);
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * steps);
}
}

BENCHMARK (BM_EqualiserSteps)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_EqualiserBlock)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_CompressorSteps)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_CompressorBlock)->Repetitions (5)->DisplayAggregatesOnly (true);
