#include <gtest/gtest.h>
#include "engine/ValtruneEQ.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include "tests/engine/ResponseMeasurement.h"

using valtrune::test::measureResponse;
using valtrune::test::decibels;

namespace
{
template <typename EQ>
void setBands (EQ& eq, const float (&hz)[4], const float (&db)[4], float bandwidth)
{
    for (int b = 0; b < 4; ++b)
    {
        eq.frequency.setTarget (b, hz[b]);
        eq.gainDecibels.setTarget (b, db[b]);
        eq.bandwidth.setTarget (b, bandwidth);
    }
    eq.reset();
}
}

TEST (ValtruneEQ, EachBandBoostsOrCutsAtItsCentre)
{
    SampleRateInfo rate (88200.0);   // the chain's doubled rate at 44.1 kHz
    const float hz[4] { 100.0f, 1000.0f, 5000.0f, 12000.0f };
    const float gains[4] { 6.0f, -9.0f, 12.0f, -3.0f };
    for (int b = 0; b < 4; ++b)
    {
        float db[4] {};
        db[b] = gains[b];
        ValtruneEQMono eq (rate);
        setBands (eq, hz, db, 2.0f);
        double cycles = hz[b] / 88200.0;
        const auto h = measureResponse ([&] (double x) { eq.processSmoothed (x); return x; }, cycles, 40000, 88200);
        EXPECT_NEAR (decibels (h), gains[b], 0.1) << b;
    }
}

TEST (ValtruneEQ, FlatSettingsPassTheSignal)
{
    SampleRateInfo rate (96000.0);
    const float hz[4] { 100.0f, 1000.0f, 5000.0f, 12000.0f };
    const float db[4] {};
    ValtruneEQ eq (rate);
    setBands (eq, hz, db, 2.0f);
    double cycles = 3000.0 / 96000.0;
    const auto h = measureResponse ([&] (double x) { double l = x, r = x; eq.processSmoothed (l, r); return r; }, cycles);
    EXPECT_NEAR (std::abs (h), 1.0, 1e-9);   // the up/down pair is an allpass of gain 2, times 1/2
}

TEST (ValtruneEQ, StereoEqualsMonoAndCachingChangesNothing)
{
    SampleRateInfo rate (88200.0);
    ValtruneEQ stereo (rate), uncached (rate);
    ValtruneEQMono mono (rate);
    uncached.setDesignCaching (false);
    const float hz[4] { 80.0f, 700.0f, 3000.0f, 9000.0f };
    const float db[4] { 3.0f, -6.0f, 9.0f, -2.0f };
    setBands (stereo, hz, db, 1.5f);
    setBands (uncached, hz, db, 1.5f);
    setBands (mono, hz, db, 1.5f);

    for (int n = 0; n < 6000; ++n)
    {
        if (n == 2000)   // glide a band, then hold
            for (auto* eq : { &stereo, &uncached })
                eq->gainDecibels.setTarget (1, 4.0f);
        if (n == 2000)
            mono.gainDecibels.setTarget (1, 4.0f);

        const double x = std::sin (n * 0.07) + 0.3 * std::sin (n * 1.1);
        double l = x, r = 0.5 * x, ul = x, ur = 0.5 * x, m = x;
        stereo.processSmoothed (l, r);
        uncached.processSmoothed (ul, ur);
        mono.processSmoothed (m);
        ASSERT_EQ (l, ul) << n;
        ASSERT_EQ (r, ur) << n;
        ASSERT_EQ (l, m) << n;
    }
}

TEST (ValtruneEQ, BlocksEqualStepsBitForBit)
{
    // From reset (bands gliding in from their type change) through still and moving settings,
    // in blocks of several sizes: the block path gives what one step after another gives. With
    // denormals flushed, as the plug-in runs, the bands' glide ends after about 710,000 steps.
    juce::ScopedNoDenormals noDenormals;
    SampleRateInfo rate (44100.0);
    ValtruneEQ steps (rate), blocks (rate);
    const float hz[4] { 120.0f, 900.0f, 4000.0f, 11000.0f }, db[4] { 5.0f, -7.0f, 3.0f, -2.0f };
    setBands (steps, hz, db, 3.0f);
    setBands (blocks, hz, db, 3.0f);

    const int sizes[] { 1, 32, 7, 32, 19 };
    int n = 0;
    for (int block = 0; block < 30000; ++block)
    {
        if (block == 25000)
            for (auto* eq : { &steps, &blocks })
                eq->gainDecibels.setTarget (2, -10.0f);

        const int size = sizes[block % 5];
        SamplePair x[32], y[32];
        for (int k = 0; k < size; ++k, ++n)
            x[k] = y[k] = SamplePair (std::sin (n * 0.013), std::sin (n * 0.29) * 0.5);

        for (int k = 0; k < size; ++k)
            x[k] = steps.processSmoothedLane (x[k]);
        blocks.processSmoothedBlock (y, size);

        for (int k = 0; k < size; ++k)
        {
            ASSERT_EQ (x[k].left(), y[k].left()) << block;
            ASSERT_EQ (x[k].right(), y[k].right()) << block;
        }
    }
    EXPECT_TRUE (blocks.getBand (0).isSteadyBell());
}
