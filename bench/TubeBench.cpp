#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/ValtruneTube.h"
#include <cmath>

// The tubes' block path, AVX2 against SSE2, on 32 doubled-rate steps per iteration as the engine
// hands them over; the counter `ns_per_step` is the time of one step.
namespace
{
constexpr int steps = 32;

template <typename Lane>
void fill (Lane* x, int& n)
{
    for (int k = 0; k < steps; ++k, ++n)
    {
        // Driven levels as the chain feeds the shaper: well into the curve's bend.
        const double l = 3000.0 * std::sin (n * 0.0123), r = 2000.0 * std::sin (n * 0.0311);
        if constexpr (std::is_same_v<Lane, SamplePair>) x[k] = SamplePair (l, r);
        else                                            x[k] = l;
    }
}

// Argument: 1 for the AVX2 path, 0 for the SSE2 one; 2 for the oversampler's own block walk with
// the AVX2 shaper, the path before the wide one, kept here to compare with while it is worked on.
template <typename Tube>
void BM_TubeBlock (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::SharedResourcePointer<ArctangentTable> table;
    ArctangentTable::setWideVectorsAllowed (state.range (0) != 0);
    if (state.range (0) != 0 && ! ArctangentTable::usesWideVectors())
        state.SkipWithError ("no AVX2 on this processor");

    Tube tube (*table);
    typename Tube::Lane x[steps];
    int n = 0;
    for (auto _ : state)
    {
        fill (x, n);
        if (state.range (0) == 2)
            tube.runBlock (x, steps, [&] (typename Tube::Lane* y, int count) { table->lookup (y, count); });
        else
            tube.processBlock (x, steps);
        benchmark::DoNotOptimize (x);
    }
    ArctangentTable::setWideVectorsAllowed (true);
    state.counters["ns_per_step"] = benchmark::Counter (double (state.iterations() * steps),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}

BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube16x)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube16xM)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube8x)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube4x)->Arg (0)->Arg (1)->Arg (2);
