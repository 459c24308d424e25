#include <benchmark/benchmark.h>

#include "engine/LibraryMaths.h"
#include <cmath>
#include <random>
#include <vector>

// log10 and pow (10, y) over 32 arguments at a time, as the compressor asks for them: the
// library's calls one by one against LibraryMaths.
namespace
{
constexpr int count = 32;

const std::vector<double>& arguments (bool levels)
{
    static const auto make = [] (bool forLevels)
    {
        std::mt19937_64 g (1);
        std::uniform_real_distribution<double> level (0.001, 1.0), exponent (-1.5, 1.5);
        std::vector<double> v (4096);
        for (auto& x : v)
            x = forLevels ? level (g) : exponent (g);
        return v;
    };
    static const auto levelArguments = make (true), exponentArguments = make (false);
    return levels ? levelArguments : exponentArguments;
}

// Arguments: function (0 log10, 1 pow (10, y)), way (0 the library's calls, 1 LibraryMaths).
void BM_LibraryMaths (benchmark::State& state)
{
    const bool log10 = state.range (0) == 0, batch = state.range (1) != 0;
    const auto& in = arguments (log10);
    double out[count];
    size_t position = 0;
    for (auto _ : state)
    {
        const double* x = in.data() + position;
        position = (position + count) % in.size();
        if (batch)
        {
            if (log10) LibraryMaths::log10 (x, out, count);
            else       LibraryMaths::powerOfTen (x, out, count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                out[i] = log10 ? std::log10 (x[i]) : std::pow (10.0, x[i]);
        }
        benchmark::DoNotOptimize (out);
    }
    state.SetItemsProcessed (state.iterations() * count);
}
}

BENCHMARK (BM_LibraryMaths)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->ArgNames ({ "function", "batch" });
