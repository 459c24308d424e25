/*
 * Tests for CorvaneEffectCore: how sample magnitudes map to meter positions, how published meter
 * levels are clamped, how process() picks the mono or stereo path from its layout flags, and that
 * splitting a buffer into blocks changes nothing. GainCore is a test core that applies fixed gains
 * and keeps a per-side peak hold. It publishes that hold through setMeterLevels at the end of each
 * call. The hold lives in the object, so block-by-block driving only matches one large block if
 * that state carries across calls.
 */
#include <gtest/gtest.h>
#include "core/pluginbase/SampleRateInfo.h"
#include "engine/CorvaneEffectCore.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
/** A core with a different fixed gain per side and a peak-hold meter, as a concrete core has. */
class GainCore : public CorvaneEffectCore
{
public:
    // Only the address of info is passed on, and meter() reads its decay later, so info must
    // outlive the core.
    explicit GainCore (const SampleRateInfo& info) : CorvaneEffectCore (nullptr, &info) {}

    void processStereo (const float* inL, const float* inR, float* outL, float* outR, int numSamples, bool bypass) override
    {
        ++stereoCalls;
        for (int i = 0; i < numSamples; ++i)
        {
            const float l = bypass ? inL[i] : inL[i] * 0.5f;
            const float r = bypass ? inR[i] : inR[i] * 0.25f;
            outL[i] = l;
            outR[i] = r;
            // Each side keeps its own hold, so the quieter right gain gives a lower right reading.
            meter (holdLeft, l);
            meter (holdRight, r);
        }
        setMeterLevels ((float) holdLeft, (float) holdRight);
    }

    void processMono (float* data, int numSamples, bool bypass) override
    {
        ++monoCalls;
        for (int i = 0; i < numSamples; ++i)
        {
            if (! bypass)
                data[i] *= 0.5f;
            meter (holdLeft, data[i]);
        }
        // The mono path has a single hold, so it publishes the same level to both sides and never
        // updates holdRight.
        setMeterLevels ((float) holdLeft, (float) holdLeft);
    }

    int stereoCalls = 0, monoCalls = 0;
    double holdLeft = 0.0, holdRight = 0.0;

private:
    void meter (double& hold, float sample)
    {
        // The decay is applied on every sample, including the one that sets a new peak, so the
        // held value sits slightly below the peak's position.
        hold = std::max (hold, meterPosition (sample)) * rateInfo->decay;
    }
};

std::vector<float> ramp (int numSamples, float scale)
{
    std::vector<float> v ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        v[(size_t) i] = scale * std::sin (0.05f * (float) i);
    return v;
}
}

TEST (CorvaneEffectCore, MeterCurve)
{
    const SampleRateInfo info;
    const CorvaneEffectCore core (nullptr, &info);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // This is the position of the top entry at 1.99. Any larger sample, even 1e300, reads this
    // value.
    const double lastEntry = 20.0 * std::log10 (1.99) / 30.0 + 0.8;

    const struct { double sample, position; } cases[] = {
        { 0.0, 0.0 }, { 0.005, 0.0 }, { -0.01, 0.0 }, { 0.01, 0.0 },
        { 0.0631, 0.0 },                      // -24 dB and below read 0
        { 1.0, 0.8 }, { -1.0, 0.8 },
        { 0.5, 20.0 * std::log10 (0.5) / 30.0 + 0.8 },
        { 0.509, 20.0 * std::log10 (0.5) / 30.0 + 0.8 },    // truncated to the step below
        { 2.5, lastEntry }, { 1e300, lastEntry },
        { -2.0, 1.0 }, { -1e300, 1.0 },        // the lowest entry, x = -2, clamps to 1
        { nan, 1.0 },                          // reads the lowest entry instead of an undefined index
    };

    for (const auto& t : cases)
        EXPECT_NEAR (t.position, core.meterPosition (t.sample), 1e-12) << t.sample;

    EXPECT_NEAR (0.9992, lastEntry, 1e-4);
}

TEST (CorvaneEffectCore, MeterLevelsAreClampedWhenPublished)
{
    const SampleRateInfo info;
    CorvaneEffectCore core (nullptr, &info);
    EXPECT_EQ (0.0f, core.getMeterLeft());
    EXPECT_EQ (0.0f, core.getMeterRight());

    core.setMeterLevels (-0.5f, 7.0f);
    EXPECT_EQ (0.0f, core.getMeterLeft());
    EXPECT_EQ (1.0f, core.getMeterRight());

    // A NaN level is published as 0 rather than passed through.
    core.setMeterLevels (0.25f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (0.25f, core.getMeterLeft());
    EXPECT_EQ (0.0f, core.getMeterRight());
}

TEST (CorvaneEffectCore, DispatchesByChannelLayout)
{
    const SampleRateInfo info;
    GainCore core (info);
    std::vector<float> left (8, 1.0f), right (8, 1.0f);
    float* channels[] = { left.data(), right.data() };

    // Judging by the cases below, the flags are stereo input, stereo output and bypass.
    core.process (channels, 8, false, false, false);
    EXPECT_EQ (1, core.monoCalls);
    EXPECT_EQ (0.5f, left[0]);
    EXPECT_EQ (1.0f, right[0]) << "mono output must leave the second buffer alone";

    std::fill (left.begin(), left.end(), 1.0f);
    std::fill (right.begin(), right.end(), 8.0f);
    // With 8 in the right buffer and a gain of 0.25, the right output is 2.
    core.process (channels, 8, true, true, false);
    EXPECT_EQ (1, core.stereoCalls);
    EXPECT_EQ (0.5f, left[7]);
    EXPECT_EQ (2.0f, right[7]);

    // A mono input feeds both sides of the stereo chain; the second buffer's content is ignored.
    std::fill (left.begin(), left.end(), 1.0f);
    std::fill (right.begin(), right.end(), 8.0f);
    core.process (channels, 8, false, true, false);
    EXPECT_EQ (2, core.stereoCalls);
    EXPECT_EQ (0.5f, left[3]);
    EXPECT_EQ (0.25f, right[3]);

    std::fill (left.begin(), left.end(), 0.75f);
    // Right still holds 0.25 from the last call, so reading 0.75 shows the bypassed mono input was
    // copied to both outputs.
    core.process (channels, 8, false, true, true);
    EXPECT_EQ (0.75f, left[5]);
    EXPECT_EQ (0.75f, right[5]);
}

TEST (CorvaneEffectCore, BlockByBlockDrivingMatchesOneBlock)
{
    const SampleRateInfo info (48000.0);
    const int total = 1000;
    // 1 + 7 + 64 + 512 + 0 + 416 = 1000 samples. The zero-length block checks that an empty call
    // leaves state alone.
    const int segments[] = { 1, 7, 64, 512, 0, total - 1 - 7 - 64 - 512 };

    for (bool stereo : { false, true })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        const auto inL = ramp (total, 0.9f), inR = ramp (total, -0.3f);

        GainCore whole (info);
        auto wholeL = inL, wholeR = inR;
        float* wholeChannels[] = { wholeL.data(), wholeR.data() };
        whole.process (wholeChannels, total, stereo, stereo, false);

        GainCore pieces (info);
        auto partL = inL, partR = inR;
        int offset = 0;
        for (int n : segments)
        {
            float* channels[] = { partL.data() + offset, partR.data() + offset };
            pieces.process (channels, n, stereo, stereo, false);
            offset += n;
        }

        EXPECT_EQ (wholeL, partL);
        EXPECT_EQ (wholeR, partR);
        EXPECT_EQ (whole.getMeterLeft(), pieces.getMeterLeft());
        EXPECT_EQ (whole.getMeterRight(), pieces.getMeterRight());
        // The held peak of 0.45 reads about -6.9 dB on the meter, decayed a little over the block.
        EXPECT_NEAR (20.0 * std::log10 (0.45) / 30.0 + 0.8, whole.getMeterLeft(), 0.02);
        if (stereo)
        {
            // The right side peaks near 0.3 * 0.25 = 0.075, which is about -22.5 dB and a position
            // near 0.05, well below the left.
            EXPECT_LT (whole.getMeterRight(), whole.getMeterLeft());
        }
    }
}
