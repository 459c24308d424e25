#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/Compressor.h"
#include "engine/ValtruneEQ.h"
#include <array>
#include <cmath>

// The engine's stages run a chunk's steps as a block; their single steps stay as the reference
// the blocks are tested against. These run both on the same signal, 32 steps per iteration.
namespace
{
constexpr int steps = 32;

/** A chunk of signal, taken from a table so that making it costs next to nothing. */
void fill (SamplePair* x, int& n)
{
    static const auto signal = []
    {
        std::array<SamplePair, 4096> s;
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = SamplePair (0.5 * std::sin ((double) i * 0.0123), 0.4 * std::sin ((double) i * 0.0311));
        return s;
    }();

    for (int k = 0; k < steps; ++k, ++n)
        x[k] = signal[(size_t) n % signal.size()];
}

/** Times run (x) on a chunk of fresh signal per iteration. */
template <typename Run>
void timeChunks (benchmark::State& state, Run&& run)
{
    SamplePair x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        run (x);
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * steps);
}

/** An equaliser past its bands' start-up glide, as in a running engine. */
struct SettledEqualiser
{
    SettledEqualiser()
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
        for (int n = 0; ! eq.getBand (0).isSteadyBell();)
        {
            fill (x, n);
            eq.processSmoothedBlock (x, steps);
        }
    }

    juce::ScopedNoDenormals noDenormals;
    SampleRateInfo rate { 96000.0 };
    ValtruneEQ eq { rate };
};

/** Moves every band's frequency, gain and bandwidth to new targets every chunk, as automation
    does, so every step redesigns the bands. */
void automate (ValtruneEQ& eq, int& chunk)
{
    const double t = ++chunk * 0.05;
    for (int b = 0; b < 4; ++b)
    {
        eq.frequency.setTarget (b, (float) (200.0 * (b + 1) * (2.0 + std::sin (t + b))));
        eq.gainDecibels.setTarget (b, (float) (12.0 * std::sin (0.7 * t + b)));
        eq.bandwidth.setTarget (b, (float) (2.0 + 1.5 * std::sin (1.3 * t + b)));
    }
}

struct SwitchedOnCompressor
{
    SwitchedOnCompressor()  { compressor.setOn (true); }

    SampleRateInfo rate { 96000.0 };
    Compressor compressor { rate };
};

void BM_EqualiserSteps (benchmark::State& state)
{
    SettledEqualiser s;
    timeChunks (state, [&] (SamplePair* x) { for (int k = 0; k < steps; ++k) x[k] = s.eq.processSmoothedLane (x[k]); });
}

void BM_EqualiserBlock (benchmark::State& state)
{
    SettledEqualiser s;
    timeChunks (state, [&] (SamplePair* x) { s.eq.processSmoothedBlock (x, steps); });
}

void BM_EqualiserAutomatedSteps (benchmark::State& state)
{
    SettledEqualiser s;
    int chunk = 0;
    timeChunks (state, [&] (SamplePair* x)
    {
        automate (s.eq, chunk);
        for (int k = 0; k < steps; ++k)
            x[k] = s.eq.processSmoothedLane (x[k]);
    });
}

void BM_EqualiserAutomatedBlock (benchmark::State& state)
{
    SettledEqualiser s;
    int chunk = 0;
    timeChunks (state, [&] (SamplePair* x)
    {
        automate (s.eq, chunk);
        s.eq.processSmoothedBlock (x, steps);
    });
}

void BM_CompressorSteps (benchmark::State& state)
{
    SwitchedOnCompressor s;
    timeChunks (state, [&] (SamplePair* x) { for (int k = 0; k < steps; ++k) x[k] = s.compressor.process (x[k]); });
}

void BM_CompressorBlock (benchmark::State& state)
{
    SwitchedOnCompressor s;
    timeChunks (state, [&] (SamplePair* x) { s.compressor.processBlock (x, steps); });
}
}

BENCHMARK (BM_EqualiserSteps)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_EqualiserBlock)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_EqualiserAutomatedSteps)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_EqualiserAutomatedBlock)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_CompressorSteps)->Repetitions (5)->DisplayAggregatesOnly (true);
BENCHMARK (BM_CompressorBlock)->Repetitions (5)->DisplayAggregatesOnly (true);
