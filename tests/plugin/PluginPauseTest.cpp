#include "tests/plugin/PluginFixture.h"
#include "tests/support/SampleBitsHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gnu/libc-version.h>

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

namespace
{
/** A 110 Hz note from -6 dBFS decaying 60 dB a second, on both sides. */
Stereo decayingNote (int length)
{
    auto x = silence (length);
    for (int n = 0; n < length; ++n)
        x[0][(size_t) n] = x[1][(size_t) n] = (float) (0.5 * std::pow (10.0, -3.0 * n / sampleRate) * std::sin (2.0 * M_PI * 110.0 * n / sampleRate));
    return x;
}

double decibels (double x)
{
    return 20.0 * std::log10 (x);
}

/** How a note's output ends where it goes quiet: from that sample on, no two neighbouring
    samples of either side differ by 2^-20 (-120 dBFS); what is left then is the slow tail of the
    output's offset, the rest it goes to. The level of the last 2 ms before quiet is compared
    with that of the same part of the wave two periods of the note (18.2 ms) before, so that the
    wave's shape cancels. */
struct NoteEnd
{
    int quietFrom = 0;
    double earlierLevel = 0.0;
    double lastLevel = 0.0;
    double largestStep = 0.0;   // between neighbouring samples, 2 ms either side of quiet

    double fallDecibels() const  { return decibels (earlierLevel / lastLevel); }
};

/** The root mean square distance from rest (both sides' values where the output went quiet),
    over from..to, of the louder side. */
double levelOf (const Stereo& x, int from, int to, int quietFrom)
{
    double level = 0.0;
    for (auto& side : x)
    {
        double squares = 0.0;
        for (int i = from; i < to; ++i)
            squares += std::pow ((double) side[(size_t) i] - side[(size_t) quietFrom], 2.0);
        level = std::max (level, std::sqrt (squares / (to - from)));
    }
    return level;
}

NoteEnd measureEnd (const Stereo& out, double noteHz)
{
    constexpr double quiet = 1.0 / (1 << 20);
    const int window = second / 500, twoPeriods = (int) std::lround (2.0 * sampleRate / noteHz);
    NoteEnd end;
    for (auto& side : out)
        for (int i = (int) side.size() - 1; --i >= 0;)
            if (std::abs (side[(size_t) i + 1] - side[(size_t) i]) >= quiet)
            {
                end.quietFrom = std::max (end.quietFrom, i + 1);
                break;
            }

    end.lastLevel = levelOf (out, end.quietFrom - window, end.quietFrom, end.quietFrom);
    end.earlierLevel = levelOf (out, end.quietFrom - window - twoPeriods, end.quietFrom - twoPeriods, end.quietFrom);
    for (auto& side : out)
        for (int i = end.quietFrom - window; i < end.quietFrom + window; ++i)
            end.largestStep = std::max (end.largestStep, (double) std::abs (side[(size_t) i + 1] - side[(size_t) i]));
    return end;
}

/** Sets a parameter to the normalised value at which the instance shows a plain value (its
    curve is the instance's own; the top where that shows no more), and checks the text shown. */
void setShown (VstHost& host, const std::string& name, double value)
{
    const int slot = host.findSlot (name);
    ASSERT_GE (slot, 0) << name;
    auto shownAt = [&] (float normalised)
    {
        host.setParameter (slot, normalised);
        return std::stod (host.getText (vst2::effGetParamDisplay, slot));
    };

    // A change too small for the instance to take leaves the text as it was: each step sets 0
    // first.
    float low = 0.0f, high = 1.0f;
    if (shownAt (high) > value)
        for (int i = 0; i < 24; ++i)
        {
            const float middle = 0.5f * (low + high);
            shownAt (0.0f);
            (shownAt (middle) < value ? low : high) = middle;
        }
    shownAt (0.0f);
    EXPECT_NEAR (value, shownAt (high), 0.05) << name;
}
}

TEST_F (PluginTest, AHighGainNoteFadesOutWhereTheChainStops)
{
    // Without the fade the output was cut in one sample from its full level: at 100 dB a step of
    // -32 dBFS from -28 dBFS (RMS), at 80 dB one of -52 dBFS from -48 dBFS.
    for (double preamp : { 100.0, 80.0 })
    {
        const std::string at = std::to_string ((int) preamp) + " dB";
        SCOPED_TRACE (at);
        VstHost instance (pluginModule());
        setShown (instance, "Preamp Gain", preamp);
        setShown (instance, "Drive", 90.0);
        setShown (instance, "Output Volume", 12.0);
        instance.resume (sampleRate, blockSize);
        const auto out = render (instance, decayingNote (3 * second));

        const auto end = measureEnd (out, 110.0);
        RecordProperty ("quietFrom " + at, end.quietFrom);
        RecordProperty ("earlierLevelDb " + at, std::to_string (decibels (end.earlierLevel)));
        RecordProperty ("lastLevelDb " + at, std::to_string (decibels (end.lastLevel)));
        RecordProperty ("fallDb " + at, std::to_string (end.fallDecibels()));
        RecordProperty ("largestStepDb " + at, std::to_string (decibels (end.largestStep)));

        // The input falls under 2^-16 after 1.5 s; the chain runs on for some 0.6 s more.
        EXPECT_GT (end.quietFrom, 2 * second);
        EXPECT_LT (end.quietFrom, 3 * second - second / 10);
        EXPECT_GT (end.earlierLevel, 0.001) << "loud until the end";
        EXPECT_GE (end.fallDecibels(), 12.0);
        EXPECT_LT (end.largestStep, end.earlierLevel / 100.0) << "no step 40 dB under the note where it goes quiet";
    }
}

TEST_F (PluginTest, ANoteAtTheDefaultSettingsEndsAsItDid)
{
    // At the shipped settings the output has long been quieter than 2^-16 (at about -150 dBFS)
    // when the chain stops, so the fade leaves it alone: the output is that of the engine before
    // the fade, stored here. The maths library's last bits differ between its builds, so the
    // stored hash is that of glibc 2.36 on x86-64 with FMA.
    if (std::string (gnu_get_libc_version()) != "2.36" || ! __builtin_cpu_supports ("fma"))
        GTEST_SKIP() << "the hash is stored for glibc 2.36 with FMA";

    host->resume (sampleRate, blockSize);
    const auto out = render (*host, decayingNote (3 * second));
    const auto hash = valtrune::test::hashOfSampleBits (out[1], valtrune::test::hashOfSampleBits (out[0]));
    EXPECT_EQ (0xc23a088076fd1c6full, hash) << std::hex << hash;
}
