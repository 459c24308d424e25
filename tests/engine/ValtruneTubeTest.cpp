/*
 * Tests the shared arctangent table and the tube stages built on it. The table's scalar, pair and
 * block lookups are checked against its entries and against each other, including zeros, NaNs,
 * infinities and out-of-range input, with the wide AVX2 path allowed and forced off. The tube
 * stages are checked for settling under constant input, for mono agreeing with stereo, for the
 * inlined path matching the base's virtual one, and for block paths matching single steps bit for
 * bit. WideVectors::setAllowed is global state, so each test that switches it sets it back to true
 * before ending.
 */
#include <gtest/gtest.h>
#include "engine/ValtruneTube.h"
#include "engine/WideVectors.h"
#include <juce_core/juce_core.h>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
const ArctangentTable& table()
{
    // The static SharedResourcePointer builds one table and hands it to every test in this file.
    static juce::SharedResourcePointer<ArctangentTable> shared;
    return *shared;
}
}

TEST (ArctangentTable, EntriesAndShaper)
{
    const auto& t = table();
    // Entry 32767 holds 0 and the end entries 0 and 65534 hold atan (-20) and atan (20).
    EXPECT_EQ (t[32767], 0.0);
    EXPECT_EQ (t[0], std::atan (-20.0));
    EXPECT_EQ (t[65534], std::atan (20.0));
    // Compares against the published value of atan (20), so an error in the entries themselves
    // would show too.
    EXPECT_NEAR (t[65534], 1.52084, 1e-5);

    EXPECT_EQ (t.lookup (0.0), 0.0);
    // A lookup of 0.25 lies a quarter of the way from entry 32767 to entry 32768.
    EXPECT_EQ (t.lookup (0.25), t[32767] + (t[32768] - t[32767]) * 0.25);
    // Huge or infinite input makes the interpolating lookup give entry 65533 on the high side,
    // while lookupNearest reaches 65534; NaN gives 0 in both.
    EXPECT_EQ (t.lookup (1e30), t[65533]);
    EXPECT_EQ (t.lookup (-1e30), t[0]);
    EXPECT_EQ (t.lookup (std::numeric_limits<double>::infinity()), t[65533]);
    EXPECT_EQ (t.lookup (std::numeric_limits<double>::quiet_NaN()), 0.0);

    EXPECT_EQ (t.lookupNearest (1e30), t[65534]);
    EXPECT_EQ (t.lookupNearest (-1e300), t[0]);
    EXPECT_EQ (t.lookupNearest (std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ (t.lookupNearest (3.9), t[32770]);
}

TEST (ArctangentTable, PairLookupEqualsScalarLookup)
{
    const auto& t = table();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = { 0.0, -0.0, 0.3, -7.77, 123.456, -32766.9, 32765.5, 1e9, -1e9, nan, 2551.6 };
    for (double a : values)
        for (double b : values)
        {
            // Every ordered pair of the eleven values is tried, 121 in all, so each value meets
            // each other one in both channels.
            const auto pair = t.lookup (SamplePair (a, b));
            EXPECT_EQ (pair.left(), t.lookup (a));
            EXPECT_EQ (pair.right(), t.lookup (b));
        }
}

TEST (ArctangentTable, BlockLookupEqualsPairLookupOnBothInstructionSets)
{
    // The block shaper takes two pairs at a time with AVX2 where the processor has it; forced
    // back to SSE2 it must give the same bits, and so must the AVX2 path, odd counts included.
    const auto& t = table();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The seventeen values add the signed NaN, infinities, entries near the table's edges and a
    // denormal, giving 289 pairs.
    const double values[] = { 0.0, -0.0, 0.3, -7.77, 123.456, -32766.9, 32765.5, 32766.0, -32767.0,
                              1e9, -1e9, nan, -nan, inf, -inf, 2551.6, 1e-310 };
    std::vector<SamplePair> pairs;
    for (double a : values)
        for (double b : values)
            pairs.emplace_back (a, b);

    for (bool wide : { false, true })
    {
        WideVectors::setAllowed (wide);
        // Counts 0 to 3 take the block path through its empty case and its leftover pairs, and the
        // full count takes it through the wide loop.
        for (int count : { 0, 1, 2, 3, (int) pairs.size() })
        {
            auto shaped = pairs;
            t.lookup (shaped.data(), count);
            for (size_t k = 0; k < pairs.size(); ++k)
            {
                // Pairs past count must come out untouched.
                const auto expected = (int) k < count ? t.lookup (pairs[k]) : pairs[k];
                // Bits are compared because a NaN never equals itself as a double.
                const auto bits = [] (double x) { uint64_t b; std::memcpy (&b, &x, 8); return b; };
                ASSERT_EQ (bits (shaped[k].left()), bits (expected.left())) << wide << " " << k;
                ASSERT_EQ (bits (shaped[k].right()), bits (expected.right())) << wide << " " << k;
            }
        }
    }
    WideVectors::setAllowed (true);
}

TEST (ValtruneTube, ConstantInputSettlesAtFactorTimesTheShaper)
{
    const auto& t = table();
    ValtruneTube4x tube4 (t);
    ValtruneTube16xM tube16 (t);
    double l = 0, r = 0, m = 0;
    for (int n = 0; n < 4000; ++n)
    {
        // The inputs are set again each step because processing writes the outputs back into l, r
        // and m.
        l = 1.0; r = -300.0;
        tube4.processStereo (l, r);
        m = 2551.6;
        tube16.processMono (m);
    }
    // After 4000 steps of constant input, each output times inverseFactor must equal the shaper of
    // that input to within 1e-12.
    EXPECT_NEAR (l * tube4.inverseFactor, t.lookup (1.0), 1e-12);
    EXPECT_NEAR (r * tube4.inverseFactor, t.lookup (-300.0), 1e-12);
    EXPECT_NEAR (m * tube16.inverseFactor, t.lookup (2551.6), 1e-12);
}

TEST (ValtruneTube, MonoAndStereoAgreeBitForBit)
{
    const auto& t = table();
    ValtruneTube8x stereo (t);
    // Two mono tubes each follow one channel of the stereo tube, so each channel's state must
    // evolve independently.
    ValtruneTube8xM left (t), right (t);
    for (int n = 0; n < 2000; ++n)
    {
        double l = 3000.0 * std::sin (n * 0.05), r = 800.0 * std::sin (n * 0.31 + 1.0);
        double ml = l, mr = r;
        stereo.processStereo (l, r);
        left.processMono (ml);
        right.processMono (mr);
        ASSERT_EQ (l, ml) << n;
        ASSERT_EQ (r, mr) << n;
    }
}

TEST (ValtruneTube, InlineShaperEqualsTheVirtualTopRateWork)
{
    // The tube's inlined walk must compute what the base's walk through the virtual shaper does.
    const auto& t = table();
    ValtruneTube16x fast (t), reference (t);
    for (int n = 0; n < 500; ++n)
    {
        double l = 5000.0 * std::sin (n * 0.07), r = -l * 0.5;
        double rl = l, rr = r;
        fast.processStereo (l, r);
        // Qualifying the call runs the base class's processStereo, so the reference skips the
        // tube's own override.
        reference.OversampleIIR::x16Stereo<double>::processStereo (rl, rr);
        ASSERT_EQ (l, rl);
        ASSERT_EQ (r, rr);
    }
}

TEST (ValtruneTube, BlocksGiveExactlyThePerSampleOutput)
{
    const auto& t = table();
    ValtruneTube16x perSample (t), blocked (t);
    ValtruneTube4xM monoPerSample (t), monoBlocked (t);
    int n = 0;
    constexpr int most = ValtruneTube16x::maxBlockSize;
    for (int size : { 1, 7, 32, 3, most, 16 })
    {
        SamplePair block[most];
        double monoBlock[most];
        for (int i = 0; i < size; ++i, ++n)
        {
            const double l = 4000.0 * std::sin (n * 0.05), r = 900.0 * std::cos (n * 0.3);
            block[i] = SamplePair (l, r);
            monoBlock[i] = l;
        }
        SamplePair expected[most];
        double monoExpected[most];
        for (int i = 0; i < size; ++i)
        {
            // The per-sample results are taken first because processBlock overwrites block and
            // monoBlock in place.
            expected[i] = perSample.process (block[i]);
            monoExpected[i] = monoPerSample.process (monoBlock[i]);
        }
        blocked.processBlock (block, size);
        monoBlocked.processBlock (monoBlock, size);
        for (int i = 0; i < size; ++i)
        {
            ASSERT_EQ (block[i].left(), expected[i].left());
            ASSERT_EQ (block[i].right(), expected[i].right());
            ASSERT_EQ (monoBlock[i], monoExpected[i]);
        }
    }
}

namespace
{
// memcpy reads the bit pattern of a double without breaking aliasing rules.
uint64_t bitsOf (double x)
{
    uint64_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

/** Input n of a run: negative zeros from reset on (they stay -0 only in steps that keep them),
    then a loud sweep through the curve's bend with spikes and stretches of -0. */
double testInput (int n, double scale, int phase)
{
    // The first four inputs are -0 and the next two +0, then every 211th input is a spike of 1e7
    // times scale and six inputs of every 97 are -0; -0 ignores the scale's sign.
    if (n < 4)                  return -0.0;
    if (n < 6)                  return 0.0;
    if ((n + phase) % 211 == 0) return scale * 1.0e7;
    if ((n + phase) % 97 < 6)   return -0.0;
    return scale * 4000.0 * std::sin ((n + phase) * 0.043) * std::sin ((n + phase) * 0.0071);
}

/** Runs a tube's block path in blocks of changing size, on both instruction sets in turn, and
    checks every output against the single-step path of a twin tube. */
template <typename Tube>
void checkBlocksAgainstSteps()
{
    const auto& t = table();
    Tube stepped (t), blocked (t);
    using Lane = typename Tube::Lane;
    int n = 0, blockIndex = 0;
    // The sizes include a zero-length block and the largest one, and the sample count n runs on
    // across blocks so the signal stays continuous.
    for (int size : { 1, 2, 31, 32, 3, Tube::maxBlockSize, 5, 0, 32, 17, 32, Tube::maxBlockSize, 8, 32, 1, 32 })
    {
        // Alternate the paths between blocks: both must also leave the same filter states.
        WideVectors::setAllowed (blockIndex++ % 2 == 0);
        Lane block[Tube::maxBlockSize], expected[Tube::maxBlockSize];
        for (int i = 0; i < size; ++i, ++n)
        {
            if constexpr (std::is_same_v<Lane, SamplePair>)
                block[i] = SamplePair (testInput (n, 1.0, 0), testInput (n, -0.7, 50));
            else
                block[i] = testInput (n, 1.0, 0);
            expected[i] = stepped.process (block[i]);
        }
        blocked.processBlock (block, size);
        for (int i = 0; i < size; ++i)
        {
            if constexpr (std::is_same_v<Lane, SamplePair>)
            {
                // The streamed index is the input's position in the whole run, not within the
                // block.
                ASSERT_EQ (bitsOf (block[i].left()), bitsOf (expected[i].left())) << "input " << n - size + i;
                ASSERT_EQ (bitsOf (block[i].right()), bitsOf (expected[i].right())) << "input " << n - size + i;
            }
            else
            {
                ASSERT_EQ (bitsOf (block[i]), bitsOf (expected[i])) << "input " << n - size + i;
            }
        }
    }
    WideVectors::setAllowed (true);
}
}

TEST (ValtruneTube, BlockPathsOnBothInstructionSetsGiveTheSingleStepOutput)
{
    // The block paths (AVX2 where the processor has it, SSE2 otherwise or when forced) must give
    // exactly what the single steps give, for every factor, stereo and mono.
    checkBlocksAgainstSteps<ValtruneTube4x>();
    checkBlocksAgainstSteps<ValtruneTube8x>();
    checkBlocksAgainstSteps<ValtruneTube16x>();
    checkBlocksAgainstSteps<ValtruneTube4xM>();
    checkBlocksAgainstSteps<ValtruneTube8xM>();
    checkBlocksAgainstSteps<ValtruneTube16xM>();
}
