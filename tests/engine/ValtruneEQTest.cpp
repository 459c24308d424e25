/*
 * Tests the four-band equaliser by measuring each band's gain at its centre, checking that flat
 * settings pass a sine at unit gain, and holding stereo, mono, cached, uncached, single-step and
 * block paths to exactly equal outputs. Every equaliser is prepared through setBands, which sets
 * all of a band's targets before the one reset. The moving-settings test runs a table of cases,
 * each a function that sets smoother targets once per block, across caching on and off, a silent
 * or a sounding first sample, and both the stereo and the mono type.
 */
#include <gtest/gtest.h>
#include "engine/ValtruneEQ.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include "tests/engine/ResponseMeasurement.h"
#include <cstring>
#include <type_traits>

using valtrune::test::measureResponse;
using valtrune::test::decibels;

namespace
{
// Gives all four bands the same bandwidth, and calls reset only after all twelve targets are set,
// so the reset sees the final settings.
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
        // A fresh equaliser per band keeps no filter state from the previous band's run, and the
        // other three bands stay at 0 dB.
        ValtruneEQMono eq (rate);
        setBands (eq, hz, db, 2.0f);
        // Frequency as a fraction of the sample rate: for band 1, 1000 / 88200 is about 0.0113
        // cycles per sample.
        double cycles = hz[b] / 88200.0;
        const auto h = measureResponse ([&] (double x) { eq.processSmoothed (x); return x; }, cycles, 40000, 88200);
        // The tolerance is 0.1 dB, and the streamed band index names the failing band.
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
    // 3000 Hz at 96 kHz is 0.03125 cycles per sample, and only the right channel's output is
    // measured.
    double cycles = 3000.0 / 96000.0;
    const auto h = measureResponse ([&] (double x) { double l = x, r = x; eq.processSmoothed (l, r); return r; }, cycles);
    EXPECT_NEAR (std::abs (h), 1.0, 1e-9);   // the up/down pair is an allpass of gain 2, times 1/2
}

TEST (ValtruneEQ, StereoEqualsMonoAndCachingChangesNothing)
{
    SampleRateInfo rate (88200.0);
    ValtruneEQ stereo (rate), uncached (rate);
    ValtruneEQMono mono (rate);
    // With caching off for this one, its outputs must still match the cached equaliser's bit for
    // bit.
    uncached.setDesignCaching (false);
    const float hz[4] { 80.0f, 700.0f, 3000.0f, 9000.0f };
    const float db[4] { 3.0f, -6.0f, 9.0f, -2.0f };
    setBands (stereo, hz, db, 1.5f);
    setBands (uncached, hz, db, 1.5f);
    setBands (mono, hz, db, 1.5f);

    for (int n = 0; n < 6000; ++n)
    {
        // At step 2000, band 1's gain target moves from -6 dB to 4 dB, so the rest of the run
        // covers a glide and then a hold.
        if (n == 2000)   // glide a band, then hold
            for (auto* eq : { &stereo, &uncached })
                eq->gainDecibels.setTarget (1, 4.0f);
        if (n == 2000)
            mono.gainDecibels.setTarget (1, 4.0f);

        const double x = std::sin (n * 0.07) + 0.3 * std::sin (n * 1.1);
        // The right channel gets half the signal, so mono, fed the full signal, is compared only
        // with the left.
        double l = x, r = 0.5 * x, ul = x, ur = 0.5 * x, m = x;
        stereo.processSmoothed (l, r);
        uncached.processSmoothed (ul, ur);
        mono.processSmoothed (m);
        // ASSERT_EQ on doubles demands exact equality, so any rounding difference between the
        // paths fails at that step.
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

    constexpr int most = ValtruneEQ::maxBlockSize;
    // Block sizes cycle through 1, the largest allowed, and three sizes in between, so block edges
    // fall at many places in the signal.
    const int sizes[] { 1, most, 7, 32, 19 };
    int n = 0;
    for (int block = 0; block < 30000; ++block)
    {
        // Late in the run, band 2's gain target changes to -10 dB, so the block path is also
        // compared while a setting moves.
        if (block == 25000)
            for (auto* eq : { &steps, &blocks })
                eq->gainDecibels.setTarget (2, -10.0f);

        const int size = sizes[block % 5];
        SamplePair x[most], y[most];
        for (int k = 0; k < size; ++k, ++n)
            x[k] = y[k] = SamplePair (std::sin (n * 0.013), std::sin (n * 0.29) * 0.5);

        // The step path writes back into x while the block path works on its copy y in place, and
        // both start from the same input.
        for (int k = 0; k < size; ++k)
            x[k] = steps.processSmoothedLane (x[k]);
        blocks.processSmoothedBlock (y, size);

        for (int k = 0; k < size; ++k)
        {
            ASSERT_EQ (x[k].left(), y[k].left()) << block;
            ASSERT_EQ (x[k].right(), y[k].right()) << block;
        }
    }
    // Shows that band 0's start-up glide has ended within the run, so the comparison covered both
    // gliding and steady bands.
    EXPECT_TRUE (blocks.getBand (0).isSteadyBell());
}

namespace
{
/** Sets the smoothers' targets for a block; the settings then glide towards them step by step. */
using MoveSettings = void (*) (ParameterSmoother& hz, ParameterSmoother& db, ParameterSmoother& octaves, int block);

// One named case for the moving-settings test: the name labels failures and move sets the targets
// each block.
struct MovingCase
{
    const char* name;
    MoveSettings move;
};

const MovingCase movingCases[] {
    { "every setting of every band, gains crossing 0 dB", [] (ParameterSmoother& hz, ParameterSmoother& db, ParameterSmoother& octaves, int block)
        {
            for (int b = 0; b < 4; ++b)
            {
                // Offsetting t by the band index keeps the bands out of step; band 0's frequency
                // then ranges from 150 to 750 Hz, gains swing between ±12 dB, and bandwidths
                // between 0.5 and 3.5 octaves.
                const double t = block * 0.01 + b;
                hz.setTarget (b, (float) (300.0 * (b + 1) * (1.5 + std::sin (t))));
                db.setTarget (b, (float) (12.0 * std::sin (1.3 * t)));
                octaves.setTarget (b, (float) (2.0 + 1.5 * std::sin (0.7 * t)));
            }
        } },
    { "one band's gain, another's frequency coming to rest, the others still", [] (ParameterSmoother& hz, ParameterSmoother& db, ParameterSmoother&, int block)
        {
            // Band 2's gain swings between ±9 dB the whole run, while band 0's frequency target
            // jumps from 120 Hz to 300 Hz once, at block 100, and is then held.
            db.setTarget (2, (float) (9.0 * std::sin (block * 0.02)));
            if (block == 100)
                hz.setTarget (0, 300.0f);
        } },
    { "frequencies past the top and below 1e-5 Hz, negative bandwidths", [] (ParameterSmoother& hz, ParameterSmoother&, ParameterSmoother& octaves, int block)
        {
            // Every 50 blocks band 1 steps through 0 Hz, 1e-6 Hz and two frequencies above the
            // 44.1 kHz Nyquist limit of the 88.2 kHz rate; band 3 swings from -40 kHz to 100 kHz,
            // and band 0's bandwidth stays between -3.5 and -0.5.
            const float extremes[] { 0.0f, 1e-6f, 250000.0f, 90000.0f };
            hz.setTarget (1, extremes[(block / 50) % 4]);
            hz.setTarget (3, (float) (30000.0 + 70000.0 * std::sin (block * 0.01)));
            octaves.setTarget (0, (float) (-2.0 + 1.5 * std::sin (block * 0.03)));
        } },
    { "settings moving now and then, held between", [] (ParameterSmoother& hz, ParameterSmoother& db, ParameterSmoother& octaves, int block)
        {
            // Over each 600 blocks: 200 blocks with targets left alone, 200 where band 0's
            // frequency wobbles between 150 and 156 Hz, and 200 that set one band's gain to -4 dB
            // and band 3's bandwidth to 1 or 2 octaves.
            const int phase = (block / 200) % 3;
            if (phase == 1)
                hz.setTarget (0, 150.0f + (float) (block % 7));
            if (phase == 2)
            {
                db.setTarget ((block / 600) % 4, -4.0f);
                octaves.setTarget (3, 1.0f + (float) (block / 600 % 2));
            }
        } },
};

/** Runs one equaliser by single steps and a twin by blocks of varied sizes on the same signal
    while `move` sets the targets; returns how many outputs differ in any bit. */
template <typename EQ>
int stepsAgainstBlocks (const MovingCase& c, bool caching, bool silentStart)
{
    SampleRateInfo rate (88200.0);
    EQ steps (rate), blocks (rate);
    const float hz[4] { 120.0f, 900.0f, 4000.0f, 11000.0f }, db[4] { 5.0f, -7.0f, 3.0f, -2.0f };
    for (auto* eq : { &steps, &blocks })
    {
        eq->setDesignCaching (caching);
        setBands (*eq, hz, db, 3.0f);
    }

    // A silent first step ends the bands' start-up glide at once; otherwise it runs throughout.
    auto input = [silentStart] (int n)
    {
        // With silentStart both channels of the first pair are zero, since the right channel's sin
        // (0) is zero too.
        const double x = n == 0 && silentStart ? 0.0 : std::sin (n * 0.013 + 0.5);
        return SamplePair (x, std::sin (n * 0.29) * 0.5);
    };
    // Turns a stereo input pair into the equaliser's lane: the stereo type keeps the pair and the
    // mono type takes the left channel.
    auto lane = [] (SamplePair x) { if constexpr (std::is_same_v<EQ, ValtruneEQ>) return x; else return x.left(); };
    // Comparing bytes rather than values counts -0 against +0, and any NaN, as differences.
    auto same = [] (auto a, auto b) { return std::memcmp (&a, &b, sizeof (a)) == 0; };

    int differences = 0, n = 0;
    // The fixed seed gives every case and both types the same sequence of block sizes.
    juce::Random sizes (7);
    for (int block = 0; block < 1500; ++block)
    {
        for (auto* eq : { &steps, &blocks })
            c.move (eq->frequency, eq->gainDecibels, eq->bandwidth, block);

        // nextInt returns 0 to maxBlockSize - 1, so sizes run from 1 to maxBlockSize.
        const int size = 1 + sizes.nextInt (EQ::maxBlockSize);
        typename EQ::Lane x[EQ::maxBlockSize], y[EQ::maxBlockSize];
        for (int k = 0; k < size; ++k, ++n)
            x[k] = y[k] = lane (input (n));

        for (int k = 0; k < size; ++k)
            x[k] = steps.processSmoothedLane (x[k]);
        blocks.processSmoothedBlock (y, size);

        for (int k = 0; k < size; ++k)
            differences += same (x[k], y[k]) ? 0 : 1;
    }

    // Beyond the outputs, the two equalisers must end with each band at the same gain and the same
    // gliding state.
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ (steps.getBand (b).getGain(), blocks.getBand (b).getGain());
        EXPECT_EQ (steps.getBand (b).isGliding(), blocks.getBand (b).isGliding());
    }
    return differences;
}
}

TEST (ValtruneEQ, BlocksEqualStepsUnderMovingSettings)
{
    juce::ScopedNoDenormals noDenormals;
    // Four cases, two caching modes, two starts and two types make 32 runs, each expected to have
    // no differing output.
    for (const auto& c : movingCases)
        for (bool caching : { true, false })
            for (bool silentStart : { true, false })
            {
                SCOPED_TRACE (testing::Message() << c.name << (caching ? ", cached" : ", uncached")
                                                 << (silentStart ? ", steady" : ", gliding"));
                EXPECT_EQ (stepsAgainstBlocks<ValtruneEQ> (c, caching, silentStart), 0);
                EXPECT_EQ (stepsAgainstBlocks<ValtruneEQMono> (c, caching, silentStart), 0);
            }
}
