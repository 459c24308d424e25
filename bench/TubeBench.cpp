#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/ValtruneTube.h"
#include "engine/WideVectors.h"
#include <algorithm>
#include <cmath>
#include <vector>

// The tubes' block path, AVX2 against SSE2, on 32 doubled-rate steps per iteration as the engine
// hands them over; the counter `ns_per_step` is the time of one step.
namespace
{
constexpr int steps = 32;

constexpr int signalLength = 48000;   // a multiple of steps

/** A second of driven signal, made up front so that the timing holds the tube alone: levels as
    the chain feeds the shaper, well into the curve's bend. */
template <typename Lane>
std::vector<Lane> makeSignal()
{
    std::vector<Lane> x ((size_t) signalLength);
    for (int n = 0; n < signalLength; ++n)
    {
        const double l = 3000.0 * std::sin (n * 0.0123), r = 2000.0 * std::sin (n * 0.0311);
        if constexpr (std::is_same_v<Lane, SamplePair>) x[(size_t) n] = SamplePair (l, r);
        else                                            x[(size_t) n] = l;
    }
    return x;
}

// Argument: 1 for the AVX2 path, 0 for the SSE2 one; 2 for the oversampler's own block walk with
// the AVX2 shaper, the path before the wide one, kept here to compare with while it is worked on.
template <typename Tube>
void BM_TubeBlock (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::SharedResourcePointer<ArctangentTable> table;
    WideVectors::setAllowed (state.range (0) != 0);
    if (state.range (0) != 0 && ! WideVectors::inUse())
        state.SkipWithError ("no AVX2 on this processor");

    Tube tube (*table);
    using Lane = typename Tube::Lane;
    const auto signal = makeSignal<Lane>();
    Lane x[steps];
    int n = 0;
    for (auto _ : state)
    {
        std::copy_n (signal.data() + n, steps, x);
        n = (n + steps) % signalLength;
        if (state.range (0) == 2)
            tube.runBlock (x, steps, [&] (Lane* y, int count) { table->lookup (y, count); });
        else
            tube.processBlock (x, steps);
        benchmark::DoNotOptimize (x);
    }
    WideVectors::setAllowed (true);
    state.counters["ns_per_step"] = benchmark::Counter (double (state.iterations() * steps),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}

BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube16x)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube16xM)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube8x)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (BM_TubeBlock, ValtruneTube4x)->Arg (0)->Arg (1)->Arg (2);
