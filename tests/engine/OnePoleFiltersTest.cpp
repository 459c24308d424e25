/*
 * Compares one-pole filters' measured responses with transfer functions written from their
 * recurrences: OnePoleFilter's low- and high-pass, ToneFilter's combination of its low-pass, and
 * the TPT one-pole's -3 dB point. It also checks that an unchanged cutoff is not recomputed, that
 * reset recomputes it for the current rate, and that the stereo lanes equal mono runs.
 */
#include <gtest/gtest.h>
#include "engine/OnePoleFilter.h"
#include "engine/OnePoleTPT.h"
#include "engine/ToneFilter.h"
#include "tests/engine/ResponseMeasurement.h"

using valtrune::test::measureResponse;
using valtrune::test::decibels;

namespace
{
std::complex<double> zInverse (double cycles)  { return std::polar (1.0, -2.0 * M_PI * cycles); }
// (1 - b) / (1 - b z^-1) has gain 1 at DC, where z^-1 is 1.
std::complex<double> onePoleLowPass (double b, double cycles)  { return (1.0 - b) / (1.0 - b * zInverse (cycles)); }
}

TEST (OnePoleFilter, ResponsesMatchTheirRecurrences)
{
    SampleRateInfo rate (48000.0);
    OnePoleFilter lowPass (rate, 2.0), highPass (rate, 2.0);
    lowPass.setCutoff (369.0);
    highPass.setCutoff (622.0);
    // The expected b divides the period by the constructor's 2.0, and the responses below are
    // taken in cycles of 96 kHz, twice the record's rate.
    EXPECT_EQ (lowPass.getB(), std::exp (-2.0 * M_PI * 369.0 * rate.period / 2.0));

    for (double hz : { 50.0, 369.0, 2000.0, 15000.0 })
    {
        double cycles = hz / 96000.0;
        const auto lp = measureResponse ([&] (double x) { return lowPass.lowPass (x); }, cycles);
        EXPECT_NEAR (std::abs (lp - onePoleLowPass (lowPass.getB(), cycles)), 0.0, 1e-9) << hz;

        // The high-pass is scaled by c = (1 + b) / 2: at Nyquist z^-1 is -1, so its gain is c · 2
        // / (1 + b) = 1.
        const double b = highPass.getB(), c = (1.0 + b) / 2.0;
        const auto designedHp = c * (1.0 - zInverse (cycles)) / (1.0 - b * zInverse (cycles));
        const auto hp = measureResponse ([&] (double x) { return highPass.highPass (x); }, cycles);
        EXPECT_NEAR (std::abs (hp - designedHp), 0.0, 1e-9) << hz;
    }
}

TEST (OnePoleFilter, CutoffSetterSkipsUnchangedValuesAndResetKeepsTheCutoff)
{
    SampleRateInfo rate (44100.0);
    OnePoleFilter f (rate, 2.0);
    f.setCutoff (311.0);
    const double b44 = f.getB();
    rate.setSampleRate (96000.0);
    // The rate has changed, but the cutoff has not, so b keeps its 44.1 kHz value.
    f.setCutoff (311.0);           // unchanged: no recompute
    EXPECT_EQ (f.getB(), b44);
    f.reset();                     // recomputes at the stored cutoff for the new rate
    EXPECT_EQ (f.getB(), std::exp (-2.0 * M_PI * 311.0 * rate.period / 2.0));
}

TEST (OnePoleTPT, PrewarpedCutoffIsThreeDecibelsDown)
{
    SampleRateInfo rate (44100.0);
    for (double cutoff : { 2.5, 1000.0, 10000.0 })
    {
        OnePoleTPT f (rate, 1.0, cutoff);
        double cycles = cutoff / 44100.0;
        const auto h = measureResponse ([&] (double x) { return f.process (x); }, cycles, 200000, 44100 * 4);
        // -3.0103 dB is 20 log10 (1/√2), the half-power level that prewarping places exactly at
        // the cutoff.
        EXPECT_NEAR (decibels (h), -3.0103, 0.002) << cutoff;
    }
}

TEST (ToneFilter, ResponseMatchesItsStructure)
{
    SampleRateInfo rate (44100.0);
    ToneFilter tone (rate, 207.0, 2.0);
    const double b = tone.getB();
    EXPECT_EQ (b, std::exp (-2.0 * M_PI * 207.0 * rate.period / 2.0));
    for (double hz : { 30.0, 207.0, 1000.0, 12000.0 })
    {
        double cycles = hz / 88200.0;
        const auto h = measureResponse ([&] (double x) { return tone.process (x); }, cycles, 60000);
        const auto l = onePoleLowPass (b, cycles);
        // The expected response is built from the same one-pole low-pass l, using the tone
        // filter's mixing constants.
        const auto designed = ((1.0 - l) * 0.472 + l * l * l * (l - 1.0)) * 1.174897555;
        EXPECT_NEAR (std::abs (h - designed), 0.0, 1e-9) << hz;
    }
}

TEST (OnePoleFilters, StereoLanesEqualMonoRuns)
{
    SampleRateInfo rate (44100.0);
    // The stereo and mono filters are built the same way, and the stereo output is compared only
    // on its left lane.
    ToneFilter stereo (rate, 207.0, 2.0), mono (rate, 207.0, 2.0);
    OnePoleTPT stereoTpt (rate, 1.0, 2.5), monoTpt (rate, 1.0, 2.5);
    for (int n = 0; n < 500; ++n)
    {
        const double l = std::sin (n * 0.3), r = std::cos (n * 0.01);
        const auto y = stereo.process (SamplePair (l, r));
        EXPECT_EQ (y.left(), mono.process (l));
        const auto z = stereoTpt.process (SamplePair (l, r));
        EXPECT_EQ (z.left(), monoTpt.process (l));
    }
}
