#include "tests/plugin/PluginFixture.h"

#include <cmath>
#include <cstdint>

using namespace valtrune::test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int second = 48000;

/** Both sides of a stereo signal. */
using Stereo = std::vector<std::vector<float>>;

Stereo silence (int length)
{
    return Stereo (2, std::vector<float> ((size_t) length, 0.0f));
}

/** A loud noise burst, different on the two sides. */
Stereo noise (int length)
{
    auto x = silence (length);
    uint32_t seed = 12345u;
    for (auto& side : x)
        for (auto& v : side)
        {
            seed = seed * 1664525u + 1013904223u;
            v = 1.8f * ((float) (seed >> 8) / (float) (1u << 24) - 0.5f);
        }
    return x;
}

/** A 110 Hz sawtooth, the same on both sides. */
Stereo saw (int length)
{
    auto x = silence (length);
    for (int n = 0; n < length; ++n)
        x[0][(size_t) n] = x[1][(size_t) n] = (float) (0.5 * (2.0 * std::fmod (110.0 * n / sampleRate, 1.0) - 1.0));
    return x;
}

Stereo operator+ (Stereo a, const Stereo& b)
{
    for (size_t c = 0; c < a.size(); ++c)
        a[c].insert (a[c].end(), b[c].begin(), b[c].end());
    return a;
}

/** Runs a stereo signal through the instance in blocks as a host plays it. */
Stereo render (VstHost& host, Stereo input)
{
    auto output = silence ((int) input[0].size());
    for (size_t pos = 0; pos < input[0].size(); pos += blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input[0].size() - pos);
        float* in[2] { input[0].data() + pos, input[1].data() + pos };
        float* out[2] { output[0].data() + pos, output[1].data() + pos };
        host.process (in, out, n);
    }
    return output;
}

/** The largest difference between two renders over the samples from..to of both sides. */
double largestDifference (const Stereo& a, const Stereo& b, int from, int to)
{
    double largest = 0.0;
    for (size_t c = 0; c < 2; ++c)
        for (int i = from; i < to; ++i)
            largest = std::max (largest, (double) std::abs (a[c][(size_t) i] - b[c][(size_t) i]));
    return largest;
}

double peakOf (const Stereo& x, int from)
{
    double peak = 0.0;
    for (auto& side : x)
        for (size_t i = (size_t) from; i < side.size(); ++i)
            peak = std::max (peak, (double) std::abs (side[i]));
    return peak;
}
}

TEST_F (PluginTest, TheSawAfterAPauseSoundsTheSameWhateverCameBeforeThePause)
{
    host->resume (sampleRate, blockSize);
    const auto afterSilence = render (*host, silence (2 * second) + saw (second));

    VstHost other (pluginModule());
    ASSERT_NE (nullptr, other.getEffect());
    other.resume (sampleRate, blockSize);
    const auto afterNoise = render (other, noise (second) + silence (second) + saw (second));

    const int sawStart = 2 * second, firstTenMs = sawStart + second / 100, end = 3 * second;
    const double early = largestDifference (afterSilence, afterNoise, sawStart, firstTenMs);
    const double later = largestDifference (afterSilence, afterNoise, firstTenMs, end);
    RecordProperty ("firstTenMs", std::to_string (early));
    RecordProperty ("afterTenMs", std::to_string (later));
    RecordProperty ("sawPeak", std::to_string (peakOf (afterSilence, sawStart)));

    ASSERT_TRUE (allFinite (afterNoise));
    EXPECT_GT (peakOf (afterSilence, sawStart), 0.05);
    EXPECT_LE (early, 1e-4);
    EXPECT_LE (later, 1e-4);
}

TEST_F (PluginTest, ASuspendAndResumeGiveTheSameOutputForTheSameInput)
{
    const auto input = noise (second / 2) + saw (second / 2) + silence (second / 4) + saw (second / 4);

    host->resume (sampleRate, blockSize);
    const auto first = render (*host, input);
    host->suspend();
    host->resume (sampleRate, blockSize);
    const auto again = render (*host, input);

    ASSERT_TRUE (allFinite (first));
    RecordProperty ("largestDifference", std::to_string (largestDifference (first, again, 0, (int) input[0].size())));
    EXPECT_EQ (first, again);
}
