/*
 * Checks the half-band filter against its allpass design: the response measured from the running
 * filter must equal A(z^2) + z^-1 B(z^2) built from its two coefficients, with fixed levels at DC,
 * a quarter of the rate and Nyquist. A zero-stuffing filter feeding a decimating one must reduce
 * to 2 A(z) B(z) at the low rate. The stereo and pair-step variants must equal mono and single
 * steps bit for bit. The oversampling cascades are checked for their gain per stage and for how
 * often their top-rate hook runs.
 */
#include <gtest/gtest.h>
#include "engine/HalfBandFilter.h"
#include "engine/OversampleIIR.h"
#include "tests/engine/ResponseMeasurement.h"

using valtrune::test::measureResponse;
using Filter = OversampleIIR::HalfBandFilter<>;

namespace
{
// First-order allpass in z^-1: (c + z^-1) / (1 + c z^-1), evaluated on the unit circle.
std::complex<double> allpass (double c, std::complex<double> zInv)
{
    // For a real c on the unit circle the numerator and denominator have equal magnitude, so each
    // branch has gain 1 and only its phase varies; the filter's level comes from how the two
    // branches add.
    return (c + zInv) / (1.0 + c * zInv);
}

// The filter as designed: A (z^2) + z^-1 B (z^2).
std::complex<double> designedHalfBand (double cyclesPerSample)
{
    // zInv is e^(-j2πf) with f in cycles per sample; squaring it evaluates each branch at z^2, the
    // doubled delays of the polyphase structure.
    const auto zInv = std::polar (1.0, -2.0 * M_PI * cyclesPerSample);
    return allpass (Filter::coefficientA, zInv * zInv) + zInv * allpass (Filter::coefficientB, zInv * zInv);
}
}

// A fresh filter for each frequency keeps state from the previous measurement out of the result,
// and each of the real and imaginary parts must agree within 1e-9.
TEST (HalfBandFilter, MeasuredResponseMatchesTheDesign)
{
    for (double f : { 0.01, 0.05, 0.1, 0.2, 0.25, 0.3, 0.35, 0.45 })
    {
        Filter filter;
        const auto measured = measureResponse ([&] (double x) { return filter.process (x); }, f);
        const auto designed = designedHalfBand (f);
        EXPECT_NEAR (measured.real(), designed.real(), 1e-9) << f;
        EXPECT_NEAR (measured.imag(), designed.imag(), 1e-9) << f;
    }
}

TEST (HalfBandFilter, KeyLevels)
{
    struct Case { double frequency, level, tolerance; };
    // At 0.25 cycles zInv^2 is -1, so each allpass gives (c-1)/(1-c) = -1 and zInv is -j: the sum
    // is -1 + j, magnitude √2 exactly, whatever the coefficients. Near 0.1 the branches add almost
    // in phase (about 2); near 0.3 they nearly cancel.
    for (auto c : { Case { 0.1, 1.97, 0.01 }, Case { 0.25, std::sqrt (2.0), 1e-9 }, Case { 0.3, 0.22, 0.01 } })
    {
        Filter filter;
        EXPECT_NEAR (std::abs (measureResponse ([&] (double x) { return filter.process (x); }, c.frequency)),
                     c.level, c.tolerance) << c.frequency;
    }

    // At DC every allpass is 1, so the output settles to 1 + 1 = 2; at Nyquist zInv is -1 and
    // zInv^2 is 1, so it settles to 1 - 1 = 0. The 20000 samples let the transients die out.
    Filter dc, nyquist;
    double dcOut = 0, nyquistOut = 0;
    for (int n = 0; n < 20000; ++n)
    {
        dcOut = dc.process (1.0);
        nyquistOut = nyquist.process (n % 2 == 0 ? 1.0 : -1.0);
    }
    EXPECT_NEAR (dcOut, 2.0, 1e-12);
    EXPECT_NEAR (nyquistOut, 0.0, 1e-12);
}

TEST (HalfBandFilter, PairIsAnAllpassOfGainTwoAtTheLowRate)
{
    // Up (sample, then a stuffed zero) and down keeping the second output: the polyphase branches
    // combine into 2 A(z) B(z) at the low rate, whatever the frequency.
    for (double f : { 0.02, 0.1, 0.2, 0.3, 0.45 })
    {
        Filter up, down;
        auto pair = [&] (double x)
        {
            // The up filter sees the sample and then a stuffed zero; advance feeds the first of
            // its outputs to the down filter, and only the output for the second is kept.
            down.advance (up.process (x));
            return down.process (up.process (0.0));
        };
        const auto measured = measureResponse (pair, f);
        const auto zInv = std::polar (1.0, -2.0 * M_PI * f);
        // The magnitude of this product is 2 at every frequency, so the pair only shifts phase.
        const auto designed = 2.0 * allpass (Filter::coefficientA, zInv) * allpass (Filter::coefficientB, zInv);
        EXPECT_NEAR (std::abs (measured - designed), 0.0, 1e-9) << f;
    }
}

TEST (HalfBandFilter, StereoPairComputesBothMonoRunsBitForBit)
{
    Filter left, right;
    OversampleIIR::HalfBandFilter<SamplePair> both;
    for (int n = 0; n < 1000; ++n)
    {
        const double l = std::sin (n * 0.37) * 0.8, r = std::cos (n * 0.11) - 0.3;
        const auto out = both.process (SamplePair (l, r));
        EXPECT_EQ (out.left(), left.process (l));
        EXPECT_EQ (out.right(), right.process (r));
    }
}

TEST (OversampleIIR, EachStageDoublesTheLevel)
{
    OversampleIIR::x8Mono<double> mono;
    OversampleIIR::x4Stereo<double> stereo;
    // An x8 cascade reports factor 8 and its reciprocal 0.125.
    EXPECT_EQ (mono.factor, 8);
    EXPECT_EQ (mono.inverseFactor, 0.125);
    double m = 0, l = 0, r = 0;
    for (int n = 0; n < 5000; ++n)
    {
        m = 1.0;
        mono.processMono (m);
        l = 1.0; r = -0.5;
        stereo.processStereo (l, r);
    }
    // Each half-band stage has DC gain 2, so three stages settle at 8 and the stereo cascade at 4,
    // with -0.5 going to -2.
    EXPECT_NEAR (m, 8.0, 1e-12);
    EXPECT_NEAR (l, 4.0, 1e-12);
    EXPECT_NEAR (r, -2.0, 1e-12);
}

TEST (OversampleIIR, TopRateWorkRunsFactorTimesPerSample)
{
    struct Counting : OversampleIIR::x16Stereo<double>
    {
        int calls = 0;
        // Counting the top-rate hook shows that one x16 call reaches it 16 times.
        void processOversampledStereo (double&, double&) override  { ++calls; }
    } counting;

    double l = 0.5, r = 0.5;
    counting.processStereo (l, r);
    EXPECT_EQ (counting.calls, 16);
}

TEST (HalfBandFilter, PairStepsEqualSingleStepsBitForBit)
{
    // The pair steps leave out sub-chains that hold only zeros or feed dropped outputs: outputs
    // must match the single steps exactly, signed zeros and silence from reset included.
    OversampleIIR::HalfBandFilter<SamplePair> up, upPairs, down, downPairs;
    for (int n = 0; n < 4000; ++n)
    {
        // Exact zeros for the first samples and a signed -0.0 on the right test the silence after
        // reset; spikes of 1e6 every 97 samples test large values.
        const double l = n < 40 ? 0.0 : std::sin (n * 0.05) * (n % 97 == 0 ? 1.0e6 : 0.7);
        const double r = n < 60 ? -0.0 : std::cos (n * 0.31) * 0.3;
        const SamplePair u (l, r);

        const SamplePair first = up.process (u), second = up.process (SamplePair (0.0));
        SamplePair pairFirst, pairSecond;
        upPairs.processStuffed (u, pairFirst, pairSecond);

        down.advance (first);
        const SamplePair y = down.process (second);
        const SamplePair pairY = downPairs.processDecimating (pairFirst, pairSecond);

        for (auto [a, b] : { std::pair (first, pairFirst), std::pair (second, pairSecond), std::pair (y, pairY) })
        {
            // The sign bits are compared separately because ASSERT_EQ treats 0.0 and -0.0 as
            // equal.
            ASSERT_EQ (std::signbit (a.left()), std::signbit (b.left())) << n;
            ASSERT_EQ (a.left(), b.left()) << n;
            ASSERT_EQ (a.right(), b.right()) << n;
            ASSERT_EQ (std::signbit (a.right()), std::signbit (b.right())) << n;
        }
    }
}
