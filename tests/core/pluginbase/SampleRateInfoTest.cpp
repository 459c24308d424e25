/*
 * Checks SampleRateInfo's derived factors against reference values for five rates. It also checks
 * that setSampleRate reports whether anything was recomputed, and that invalid rates leave a live
 * object unchanged while a new one falls back to defaultRate. Most double factors are compared
 * with a relative tolerance. The single-precision copies and a few exactly representable products
 * must match bit for bit.
 */
#include <gtest/gtest.h>
#include "core/pluginbase/SampleRateInfo.h"

#include <cmath>
#include <limits>

namespace
{
// One reference row: the class expected for the rate, and the expected smoothing, c and
// twoPowKMinusOne. The test derives the other expected factors from these.
struct RateCase
{
    double rate;
    int rateClass;
    double smoothing;        // a = 2 (1 - 0.5^k)
    double c;
    double twoPowKMinusOne;
};

// Reference values computed independently in double precision.
const RateCase rateCases[] = {
    { 44100.0,  0, 1.0,                1.0,                1.0 },
    { 48000.0,  1, 0.942065726224875,  1.0253733881594236, 0.8904766104828181 },
    { 88200.0,  2, 0.5857864376269049, 1.1715428307022002, 0.41421356237309515 },
    { 96000.0,  3, 0.5453974606270446, 1.18722685761844,   0.3749460391167423 },
    { 192000.0, 4, 0.2943608005366696, 1.2815201992362655, 0.17258093073217862 },
};

// The tolerance scales with the expected value. For period at 44100, expected about 2.2676e-5, the
// allowed difference is about 2.27e-18; an expected 0 would demand an exact match.
void expectRelativelyNear (double expected, double actual, const char* what)
{
    EXPECT_NEAR (expected, actual, std::abs (expected) * 1e-13) << what;
}
}

TEST (SampleRateInfo, FactorsAtTheStandardRates)
{
    for (const auto& t : rateCases)
    {
        SCOPED_TRACE (t.rate);
        const SampleRateInfo info (t.rate);
        const double a = t.smoothing;

        EXPECT_EQ (t.rate, info.rate);
        EXPECT_EQ ((float) t.rate, info.rateF);
        EXPECT_EQ (t.rateClass, info.rateClass);
        expectRelativelyNear (1.0 / t.rate, info.period, "period");
        expectRelativelyNear (0.5 / t.rate, info.halfPeriod, "halfPeriod");
        expectRelativelyNear (t.rate / 44100.0, info.ratio, "ratio");
        expectRelativelyNear (44100.0 / t.rate, info.inverseRatio, "inverseRatio");
        expectRelativelyNear (a, info.smoothing, "smoothing");
        expectRelativelyNear (t.c, info.c, "c");
        expectRelativelyNear (1.0 / t.c, info.inverseC, "inverseC");
        expectRelativelyNear (a / t.c, info.smoothingOverC, "smoothingOverC");
        expectRelativelyNear (t.twoPowKMinusOne, info.twoPowKMinusOne, "twoPowKMinusOne");
        // Compared exactly: the rounded field must be the float rounding of the double field
        // widened back, not a value computed on its own.
        EXPECT_EQ ((double) (float) info.twoPowKMinusOne, info.twoPowKMinusOneRounded);
        expectRelativelyNear (a * a * a, info.smoothingCubed, "smoothingCubed");
        // Exact equality holds because halving a double only changes its exponent; at 44100 this
        // is 22050.
        EXPECT_EQ (0.5 * t.rate, info.nyquist);
        expectRelativelyNear (0.002 * a, info.smoothing002, "smoothing002");
        // The two spellings of 0.002 times smoothing must be the same double, not merely close.
        EXPECT_EQ (info.smoothing002, info.smoothing002b);
        expectRelativelyNear (1.0 - 0.0001 * a, info.decay, "decay");
        expectRelativelyNear (0.001 * t.rate, info.rateMilli, "rateMilli");

        // The single-precision copies are conversions of the double values.
        EXPECT_EQ ((float) info.smoothing, info.smoothingF);
        EXPECT_EQ ((float) info.c, info.cF);
        EXPECT_EQ ((float) info.decay, info.decayF);
        EXPECT_EQ ((float) (0.005 * info.smoothing), info.smoothing005F);
        EXPECT_EQ ((float) (0.0005 * info.smoothing), info.smoothing0005F);
        // rateMilliF is checked against a float multiplication of rateF, not against the float
        // rounding of rateMilli.
        EXPECT_EQ (info.rateF * 0.001f, info.rateMilliF);
    }
}

TEST (SampleRateInfo, RecomputesOnlyOnARealChange)
{
    SampleRateInfo info (44100.0);
    // Setting the current rate again returns false, meaning nothing was recomputed.
    EXPECT_FALSE (info.setSampleRate (44100.0));
    EXPECT_TRUE (info.setSampleRate (88200.0));
    EXPECT_EQ (2, info.rateClass);
    EXPECT_FALSE (info.setSampleRate (88200.0));

    // A rate outside the five known ones keeps the previous class.
    EXPECT_TRUE (info.setSampleRate (44100.0));
    // Coming right after 44100, the class kept here is 0. The call before this one is what makes
    // the expected class 0 rather than the 2 left by 88200.
    EXPECT_TRUE (info.setSampleRate (32000.0));
    EXPECT_EQ (32000.0, info.rate);
    EXPECT_EQ (0, info.rateClass);
}

TEST (SampleRateInfo, InvalidRatesAreIgnored)
{
    const double invalid[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity() };

    SampleRateInfo info (96000.0);
    for (auto fs : invalid)
    {
        // Zero, negative, NaN and infinite rates are each refused with false, and rate and class
        // keep their 96000 values, class 3.
        EXPECT_FALSE (info.setSampleRate (fs)) << fs;
        EXPECT_EQ (96000.0, info.rate);
        EXPECT_EQ (3, info.rateClass);
    }

    for (auto fs : invalid)
    {
        const SampleRateInfo fresh (fs);
        // A constructor given an invalid rate falls back to defaultRate, with smoothing 1.0 and
        // class 0, as in the 44100 row of the table.
        EXPECT_EQ (SampleRateInfo::defaultRate, fresh.rate) << fs;
        EXPECT_EQ (1.0, fresh.smoothing);
        EXPECT_EQ (0, fresh.rateClass);
    }
}
