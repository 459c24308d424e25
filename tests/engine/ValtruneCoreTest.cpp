/*
 * Tests the Valtrune core through EngineHarness across several areas. They cover the dry path's
 * unity gain, compressor gain, the silence gate, bypass, mono against stereo, and every quality at
 * every rate. They also cover non-finite, huge and invalid input and parameters, and the meters.
 * Finally they require that caching, shared tables, block size and instruction set leave the
 * output unchanged. Sine signals are pushed in blocks through processStereo or processMono, which
 * work in place on the buffers given. Golden runs play a two-tone signal through every stage and
 * compare chosen samples, and on one library build a hash of every sample's bits, with stored
 * values.
 */
#include <gtest/gtest.h>
#include "core/parameters/ValtruneParameterIndex.h"
#include "core/parameters/ValtruneParameterManager.h"
#include "engine/WideVectors.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/ResponseMeasurement.h"
#include "tests/support/SampleBitsHash.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <cstring>
#include <gnu/libc-version.h>
#include <limits>

using valtrune::test::EngineHarness;

namespace
{
namespace P = ValtruneParameter;

// The plug-in runs the engine with denormals flushed; so do these tests.
struct ValtruneCoreTest : ::testing::Test
{
    juce::ScopedNoDenormals noDenormals;
};

std::vector<float> sine (int length, double cyclesPerSample, double amplitude, double phase = 0.0)
{
    std::vector<float> x ((size_t) length);
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = (float) (amplitude * std::sin (2.0 * M_PI * cyclesPerSample * n + phase));
    return x;
}

/** Runs a stereo signal through the engine in blocks; returns left and right. */
std::pair<std::vector<float>, std::vector<float>> runStereo (ValtruneCore& core, std::vector<float> left,
                                                             std::vector<float> right, int blockSize = 64)
{
    // The last block is shorter when the length is not a multiple of blockSize; input and output
    // share the same vectors.
    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, left.size() - start);
        core.processStereo (left.data() + start, right.data() + start, left.data() + start, right.data() + start, n, false);
    }
    return { left, right };
}

std::vector<float> runMono (ValtruneCore& core, std::vector<float> x, int blockSize = 64)
{
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
        core.processMono (x.data() + start, (int) std::min ((size_t) blockSize, x.size() - start), false);
    return x;
}

// from skips the start of a signal, so a peak can be taken after the chain has settled.
double peakOf (const std::vector<float>& x, size_t from = 0)
{
    double peak = 0;
    for (size_t i = from; i < x.size(); ++i)
        peak = std::max (peak, (double) std::abs (x[i]));
    return peak;
}
}

TEST_F (ValtruneCoreTest, DryPathIsUnityAllpass)
{
    // Mix 0, compressor off, output volume in the middle: only the half-band pair remains, an
    // allpass of gain 2 times the up-sampler's 1/2; the compressor's +1 dB cancels the -1 dB trim.
    EngineHarness engine (44100.0);
    engine.set (24, 0.0f);
    engine.switchEverythingOn();
    engine.set (22, 0.0f);
    engine.set (24, 0.0f);
    engine.set (25, 0.5f);
    engine.prepare();

    for (double hz : { 100.0, 1000.0, 8000.0, 16000.0 })
    {
        double cycles = hz / 44100.0;
        float l = 0, r = 0;
        const auto h = valtrune::test::measureResponse ([&] (double x)
        {
            // One sample per call: the input is halved here and the output doubled on return, so a
            // unity dry path measures magnitude 1.
            l = r = (float) (0.5 * x);
            engine.core->processStereo (&l, &r, &l, &r, 1, false);
            EXPECT_EQ (l, r);
            return 2.0 * l;
        }, cycles, 4000, 8192);
        EXPECT_NEAR (std::abs (h), 1.0, 1e-5) << hz;
    }
}

TEST_F (ValtruneCoreTest, CompressorGivesAQuietSineItsMakeupAndOutputGain)
{
    EngineHarness engine (48000.0);
    engine.set (22, 1.0f);
    engine.set (23, 0.8f);     // threshold -12 dB, makeup +12 dB
    engine.set (24, 0.0f);     // dry only, so the chain itself is transparent
    engine.set (25, 0.75f);    // volume 4 n^2 = 2.25
    engine.prepare();

    const auto out = runMono (*engine.core, sine (48000, 440.0 / 48000.0, 1e-3));
    // Makeup 10^(12/20) ≈ 3.981 times volume 2.25 times the -1 dB trim 0.8913 times the 1e-3 input
    // gives ≈ 7.98e-3.
    const double expected = std::pow (10.0, 12.0 / 20.0) * 2.25 * 0.8912509381337456 * 1e-3;
    // The peak is taken from sample 24000, half a second in, once the compressor has settled; the
    // ratio must be within 0.2%.
    EXPECT_NEAR (peakOf (out, 24000) / expected, 1.0, 2e-3);
}

TEST_F (ValtruneCoreTest, SilenceGateOutputsExactZerosAtTheThreshold)
{
    // Both signs at the threshold level, and plain zero, must all come out as exact zeros.
    for (float level : { 1.52587e-5f, -1.52587e-5f, 0.0f })
    {
        EngineHarness engine;
        engine.switchEverythingOn();
        engine.prepare();
        std::vector<float> x (4096, level), y (4096, level);
        auto [l, r] = runStereo (*engine.core, x, y);
        EXPECT_EQ (peakOf (l), 0.0);
        EXPECT_EQ (peakOf (r), 0.0);
        // The mono run reuses the engine right after the stereo run.
        EXPECT_EQ (peakOf (runMono (*engine.core, x)), 0.0);
    }

    // Just above it the chain runs (stereo: the interpolating table keeps so small a signal).
    EngineHarness engine;
    engine.prepare();
    std::vector<float> x (4096, 1.6e-5f);
    EXPECT_GT (peakOf (runStereo (*engine.core, x, x).first), 0.0);
}

TEST_F (ValtruneCoreTest, SilenceAfterANoteRunsOnThenLeavesTheDeclickTail)
{
    EngineHarness engine (44100.0);
    engine.switchEverythingOn();
    engine.prepare();
    auto x = sine (4410, 0.01, 0.8);
    // 0.1 s of sine, then one second of zeros.
    x.resize (4410 + 44100, 0.0f);
    const auto out = runMono (*engine.core, x);

    // Still processing well after the note (the filters ring), then only the tail: tiny and smooth.
    const double lastSample = std::abs (out.back());
    EXPECT_LT (lastSample, 1e-3);
    // From 30000 samples after the note on, neighbouring outputs differ by under 1e-5, so the
    // handover to the silent path leaves no step.
    for (size_t i = 4410 + 30000; i + 1 < out.size(); ++i)
        ASSERT_LT (std::abs (out[i + 1] - out[i]), 1e-5) << i;
}

TEST_F (ValtruneCoreTest, BypassCopiesInputBitForBitAndFreezesTheChain)
{
    EngineHarness engine, reference;
    for (auto* e : { &engine, &reference })
    {
        e->switchEverythingOn();
        e->prepare();
    }

    std::vector<float> l = sine (512, 0.013, 0.7), r = sine (512, 0.021, 0.3);
    l[10] = std::numeric_limits<float>::quiet_NaN();
    r[11] = -std::numeric_limits<float>::infinity();
    // NaN, -infinity and a denormal must all reach the output with their exact bits.
    l[12] = 1e-42f;   // a denormal passes untouched too
    std::vector<float> outL (512), outR (512);
    engine.core->processStereo (l.data(), r.data(), outL.data(), outR.data(), 512, true);
    EXPECT_EQ (std::memcmp (l.data(), outL.data(), 512 * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (r.data(), outR.data(), 512 * sizeof (float)), 0);
    // Bypass still feeds the meter.
    EXPECT_GT (engine.core->getMeterLeft(), 0.0f);

    auto m = l;
    engine.core->processMono (m.data(), 512, true);
    EXPECT_EQ (std::memcmp (l.data(), m.data(), 512 * sizeof (float)), 0);

    // The chain's state did not move: afterwards both engines sound alike (the smoothers are at
    // their targets, so their extra steps change nothing).
    const auto signal = sine (2048, 0.005, 0.5);
    // runStereo returns both channels, so both must match the reference bit for bit.
    EXPECT_EQ (runStereo (*engine.core, signal, signal), runStereo (*reference.core, signal, signal));
}

TEST_F (ValtruneCoreTest, MonoEqualsStereoExceptForTheDirectTable)
{
    for (int quality : { 0, 1, 2, 3, 4 })
    {
        EngineHarness stereo, mono;
        for (auto* e : { &stereo, &mono })
        {
            e->switchEverythingOn();
            e->set (26, (float) quality);
            e->prepare();
        }
        if (quality == 4)   // no saturation: reached by an integer the quality parameter cannot hold
        {
            // Passed straight to parameterChanged, so the value 4 reaches the core without passing
            // through the quality parameter's own range.
            IntParameter wide (26, "q", 0, 10, 4);
            stereo.core->parameterChanged (&wide);
            mono.core->parameterChanged (&wide);
        }

        const auto x = sine (3000, 0.01, 0.9);
        const auto [l, r] = runStereo (*stereo.core, x, x);
        const auto m = runMono (*mono.core, x);
        EXPECT_EQ (l, r) << quality;
        // Only quality 0 lets mono differ from stereo; every other quality must match bit for bit.
        if (quality == 0)
            EXPECT_NE (l, m);
        else
            EXPECT_EQ (l, m) << quality;
    }
}

TEST_F (ValtruneCoreTest, MonoInputToStereoOutputFeedsTheLeftInputToBothSides)
{
    EngineHarness engine;
    engine.switchEverythingOn();
    engine.prepare();
    auto left = sine (1024, 0.02, 0.5);
    // right starts as a constant 0.25, so matching left afterwards shows both outputs come from
    // the left input.
    std::vector<float> right (1024, 0.25f);
    float* channels[] { left.data(), right.data() };
    engine.core->process (channels, 1024, false, true, false);
    EXPECT_EQ (left, right);
}

TEST_F (ValtruneCoreTest, EveryQualityAtEveryRateGivesASaneSound)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        double levels[4] {};
        for (int quality = 0; quality < 4; ++quality)
        {
            EngineHarness engine (rate);
            engine.switchEverythingOn();
            engine.set (26, (float) quality);
            engine.prepare();
            // A quarter second at each rate; the left channel is 440 Hz and the right 660 Hz.
            const int length = (int) (rate * 0.25);
            const auto [l, r] = runStereo (*engine.core, sine (length, 440.0 / rate, 0.5), sine (length, 660.0 / rate, 0.5), 256);
            for (float v : l) ASSERT_TRUE (std::isfinite (v));
            // The peak is measured over the second half, after the start-up transients.
            levels[quality] = peakOf (l, (size_t) length / 2);
            EXPECT_GT (levels[quality], 0.05) << rate << " " << quality;
            EXPECT_LT (levels[quality], 4.0) << rate << " " << quality;
        }
        // Oversampling changes the aliasing, not the level.
        for (int quality = 1; quality < 4; ++quality)
            EXPECT_NEAR (levels[quality] / levels[0], 1.0, 0.1) << rate << " " << quality;
    }
}

TEST_F (ValtruneCoreTest, NonFiniteInputIsSilence)
{
    EngineHarness poisoned, clean;
    for (auto* e : { &poisoned, &clean })
    {
        e->switchEverythingOn();
        e->set (26, 3.0f);
        e->prepare();
    }
    auto x = sine (4096, 0.003, 0.6);
    auto withHoles = x;
    for (size_t i : { 5u, 700u, 701u, 2000u })
    {
        // Odd positions get NaN and even ones infinity; the clean input has zeros at the same
        // places, and the outputs must match bit for bit.
        withHoles[i] = i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        x[i] = 0.0f;
    }
    EXPECT_EQ (runStereo (*poisoned.core, withHoles, withHoles), runStereo (*clean.core, x, x));
    EXPECT_EQ (runMono (*poisoned.core, withHoles), runMono (*clean.core, x));
}

TEST_F (ValtruneCoreTest, AbsurdInputIsSilenceSoTheChainIsBackAtOnce)
{
    // 64 samples of +-1e30 with Low Cut on and Bias up once left the bias envelope muting the
    // output for seconds; now the sound after the burst is exactly that after 64 silent samples.
    EngineHarness burst, silent;
    for (auto* e : { &burst, &silent })
    {
        e->switchEverythingOn();
        e->set (0, 1.0f);
        e->set (6, 80.0f);
        e->prepare();
    }
    auto x = sine (8192, 0.003, 0.6);
    auto withBurst = x;
    for (size_t i = 1000; i < 1064; ++i)
    {
        // Alternating ±1e30 for 64 samples, against exactly 64 zeros in the silent twin.
        withBurst[i] = i % 2 ? 1.0e30f : -1.0e30f;
        x[i] = 0.0f;
    }
    EXPECT_EQ (runStereo (*burst.core, withBurst, withBurst), runStereo (*silent.core, x, x));
    EXPECT_EQ (runMono (*burst.core, withBurst), runMono (*silent.core, x));
}

TEST_F (ValtruneCoreTest, ExtremeInputStaysFiniteAndRecovers)
{
    EngineHarness engine;
    engine.switchEverythingOn();
    engine.set (4, 100.0f);
    engine.set (5, 1.0f);
    engine.set (26, 2.0f);
    engine.prepare();
    std::vector<float> loud (2048);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = i % 2 ? 3.0e38f : -3.0e38f;
    const auto [l, r] = runStereo (*engine.core, loud, loud);
    for (float v : l) ASSERT_TRUE (std::isfinite (v));
    // Recovery: a normal sine afterwards must stay finite as well.
    const auto after = runMono (*engine.core, sine (4096, 0.01, 0.5));
    for (float v : after) ASSERT_TRUE (std::isfinite (v));
}

TEST_F (ValtruneCoreTest, CachedCoefficientsAndSharedTablesChangeNothing)
{
    // second is built alongside cached with the same settings; it must sound identical even though
    // the engines share tables.
    EngineHarness cached, uncached, second;
    // uncached redesigns every coefficient each time, giving the reference that caching must
    // reproduce exactly.
    uncached.core->setDesignCaching (false);
    for (auto* e : { &cached, &uncached, &second })
    {
        e->switchEverythingOn();
        e->set (26, 1.0f);
        e->prepare();
    }

    const auto x = sine (8192, 0.004, 0.7), y = sine (8192, 0.011, 0.4);
    std::vector<float> outs[3][2];
    EngineHarness* engines[] { &cached, &uncached, &second };
    for (size_t start = 0; start < x.size(); start += 256)
    {
        // Parameters move for the first half, then hold still.
        if (start < x.size() / 2)
            for (auto* e : engines)
            {
                // t runs from 0 up to just under 0.5 over the first half.
                const float t = (float) start / (float) x.size();
                e->set (1, 50.0f + 200.0f * t);     e->set (3, 2000.0f + 4000.0f * t);
                e->set (4, 30.0f * t);              e->set (11, 80.0f + 100.0f * t);
                e->set (13, -6.0f + 12.0f * t);     e->set (15, 1.0f + t);
                e->set (23, t);                     e->set (7, t);
            }
        for (int i = 0; i < 3; ++i)
        {
            std::vector<float> l (x.begin() + (long) start, x.begin() + (long) start + 256);
            std::vector<float> r (y.begin() + (long) start, y.begin() + (long) start + 256);
            engines[i]->core->processStereo (l.data(), r.data(), l.data(), r.data(), 256, false);
            outs[i][0].insert (outs[i][0].end(), l.begin(), l.end());
            outs[i][1].insert (outs[i][1].end(), r.begin(), r.end());
        }
    }
    EXPECT_EQ (outs[0][0], outs[1][0]);
    EXPECT_EQ (outs[0][1], outs[1][1]);
    EXPECT_EQ (outs[0][0], outs[2][0]);
    // The size of the core object is also capped at 256 KiB.
    EXPECT_LT (sizeof (ValtruneCore), 256u * 1024u);
}

TEST_F (ValtruneCoreTest, PrepareWithoutARateChangeAndUnknownParametersChangeNothing)
{
    EngineHarness engine, reference;
    for (auto* e : { &engine, &reference })
    {
        e->switchEverythingOn();
        e->prepare();
    }
    const auto x = sine (1000, 0.01, 0.5);
    runMono (*engine.core, x);
    runMono (*reference.core, x);

    // prepare at an unchanged rate must not reset or disturb the running chain.
    engine.core->prepare (false, true);
    FloatParameter stranger (27, "stranger", 0.0f, 1.0f, 1.0f);
    engine.core->parameterChanged (&stranger);
    FloatParameter quality (100001, "Real-time Processing Quality", 0.0f, 3.0f, 3.0f);
    // Index 27 and index 100001 both lie outside the core's parameters and must be ignored,
    // whatever their names.
    engine.core->parameterChanged (&quality);
    EXPECT_EQ (runMono (*engine.core, x), runMono (*reference.core, x));
}

TEST_F (ValtruneCoreTest, StartUpMakeupIsWhatFullDriveComputes)
{
    // The engine starts at the full-drive makeup; a change to full drive must give the very same
    // number, or an instance started at full drive glides between two makeups.
    SampleRateInfo host (44100.0);
    ValtruneCore core (nullptr, &host);
    const double startUp = core.getEnvelopeGainStage().getMakeupTarget();
    // The exact double pins down the start-up makeup that the equality just below relies on.
    EXPECT_EQ (startUp, 9.97215860189288);

    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 100.0f);
    core.parameterChanged (&drive);
    EXPECT_EQ (core.getEnvelopeGainStage().getMakeupTarget(), startUp);
    // Full drive also sets the threshold target to -40.
    EXPECT_EQ (core.getEnvelopeGainStage().getThresholdTarget(), -40.0);

    drive.setValue (0.0f, false);
    core.parameterChanged (&drive);
    // Drive 0 means no makeup: a factor of exactly 1.
    EXPECT_EQ (core.getEnvelopeGainStage().getMakeupTarget(), 1.0);
}

TEST_F (ValtruneCoreTest, EqualiserBandwidthOutsideItsRangeIsClamped)
{
    EngineHarness wild, edge;
    for (auto* e : { &wild, &edge })
    {
        e->switchEverythingOn();
        e->prepare();
    }
    // 9 and -3 lie outside the bandwidth range; the engine must treat them as 4 and 0.5, the
    // values the edge engine gets.
    FloatParameter tooWide (12, "bw", -10.0f, 10.0f, 9.0f), tooNarrow (15, "bw", -10.0f, 10.0f, -3.0f);
    wild.core->parameterChanged (&tooWide);
    wild.core->parameterChanged (&tooNarrow);
    edge.set (12, 4.0f);
    edge.set (15, 0.5f);
    const auto x = sine (4096, 0.01, 0.5);
    const auto out = runMono (*wild.core, x);
    EXPECT_EQ (out, runMono (*edge.core, x));
    for (float v : out) ASSERT_TRUE (std::isfinite (v));
}

TEST_F (ValtruneCoreTest, MetersFollowTheOutputAndDecay)
{
    EngineHarness engine;
    engine.set (25, 0.5f);
    engine.prepare();
    const auto out = runMono (*engine.core, sine (4800, 0.01, 0.5));
    // The held peak of the output on the meter curve (0 dBFS at 0.8, 30 dB per unit).
    EXPECT_NEAR (engine.core->getMeterLeft(), 20.0 * std::log10 (peakOf (out, 4000)) / 30.0 + 0.8, 0.01);
    // Mono output feeds both meters alike.
    EXPECT_EQ (engine.core->getMeterLeft(), engine.core->getMeterRight());

    const float held = engine.core->getMeterLeft();
    std::vector<float> silence (4800, 0.0f);
    // Bypassing silence lets the held meter decay.
    engine.core->processMono (silence.data(), 4800, true);
    EXPECT_LT (engine.core->getMeterLeft(), held);
    engine.core->processMono (silence.data(), 0, true);   // an empty block republishes
    // After an empty block the meter still reads above zero, not a reset value.
    EXPECT_GT (engine.core->getMeterLeft(), 0.0f);
}

namespace
{
/** Moves every continuous parameter along its own slow sweep and flips the switches now and
    then, as a host's automation would between blocks. */
void automate (EngineHarness& engine, int block)
{
    const double t = block * 0.37;
    // sweep stays within 0.05 to 0.95; its speed depends on the index, so the parameters drift
    // apart instead of moving together.
    auto sweep = [t] (int index) { return (float) (0.5 + 0.45 * std::sin (t * (0.7 + 0.13 * index))); };
    engine.set (P::lowCutFrequency, 20.0f + 250.0f * sweep (P::lowCutFrequency));
    engine.set (P::hiCutFrequency, 1500.0f + 6000.0f * sweep (P::hiCutFrequency));
    engine.set (P::preampGain, 30.0f * sweep (P::preampGain));
    for (int i : { P::drive, P::bias, P::toneHighPass, P::tone, P::toneLowPass, P::compressorThreshold, P::mix, P::outputVolume })
        engine.set (i, sweep (i));
    for (int b = 0; b < 4; ++b)
    {
        // The four bands' parameters sit bandStride apart, starting from the bass band's.
        const int gain = P::bassGain + P::bandStride * b;
        const int frequency = P::bassFrequency + P::bandStride * b;
        const int q = P::bassQ + P::bandStride * b;
        engine.set (gain, -12.0f + 24.0f * sweep (gain));
        // Band b sweeps from about 100 Hz up to 100 + 3800·(b+1) Hz, so higher bands reach higher.
        engine.set (frequency, 100.0f + 4000.0f * sweep (frequency) * (float) (b + 1));
        engine.set (q, 0.5f + 3.5f * sweep (q));
    }
    // Three switches with periods of 9, 7 and 11 blocks, so their on and off patterns keep
    // changing against each other.
    engine.set (0, block % 9 < 6 ? 1.0f : 0.0f);
    engine.set (2, block % 7 < 5 ? 1.0f : 0.0f);
    engine.set (22, block % 11 < 7 ? 1.0f : 0.0f);
}

/** The reference run of the golden checks: every stage on, a short two-tone signal in blocks of
    100, at 48 kHz unless given, optionally automated; stereo output is left then right. */
std::vector<float> goldenRun (int quality, bool stereo, double rate = 48000.0, bool automated = false)
{
    EngineHarness engine (rate);
    engine.switchEverythingOn();
    engine.set (26, (float) quality);
    engine.prepare();
    // 2400 samples in 24 blocks of 100; the right channel has its own frequency and a phase
    // offset.
    auto l = sine (2400, 0.0123, 0.8), r = sine (2400, 0.031, 0.5, 1.0);
    for (size_t start = 0, block = 0; start < l.size(); start += 100, ++block)
    {
        if (automated)
            automate (engine, (int) block);
        if (stereo) engine.core->processStereo (&l[start], &r[start], &l[start], &r[start], 100, false);
        else        engine.core->processMono (&l[start], 100, false);
    }
    // Stereo output is 4800 samples long; every golden position is at most 2399, so only left
    // samples are compared.
    if (stereo)
        l.insert (l.end(), r.begin(), r.end());
    return l;
}

// One stored run: its settings, the hash of all its output bits, and the expected samples at
// goldenPositions.
struct GoldenCase { int quality; bool stereo; double rate; bool automated; uint64_t hash; float samples[4]; };
constexpr size_t goldenPositions[4] { 150, 777, 1234, 2399 };

const GoldenCase goldenCases[] {
    { 0, true,  48000.0, false, 0x0add508c79e957caull, { -1.295054555f, -1.850693941f, 2.618279457f, -1.452015877f } },
    { 1, true,  48000.0, false, 0xf68a135209e0aba2ull, { -1.318631053f, -1.851729035f, 2.610765696f, -1.443440437f } },
    { 2, true,  48000.0, false, 0xaf8a708366c57afdull, { -1.322455406f, -1.851833701f, 2.609250546f, -1.441861272f } },
    { 3, true,  48000.0, false, 0x7c18059846a205f2ull, { -1.324357510f, -1.851865768f, 2.608474255f, -1.441077471f } },
    { 0, false, 48000.0, false, 0xe66fb06de8e1b7d8ull, { -1.408763051f, -1.852932215f, 2.575150967f, -1.425255895f } },
    { 3, false, 48000.0, false, 0x18f56290f4d6dbcfull, { -1.443044305f, -1.858168840f, 2.574704409f, -1.418585658f } },
    { 0, true,  44100.0, false, 0x7bbe81405731a3d2ull, { -0.948258996f, -1.930836797f, 2.654937506f, -1.551470757f } },
    { 3, true,  44100.0, false, 0xf102aadabcfbb45cull, { -1.012664080f, -1.925566792f, 2.643842936f, -1.545641541f } },
    { 0, true,  96000.0, false, 0x7b6ad6d8f13d1e4bull, { -1.938285828f, -2.133325577f, 2.362490416f, -0.510591149f } },
    { 3, true,  96000.0, false, 0x01c8225192e85832ull, { -1.951511621f, -2.095766306f, 2.379958391f, -0.443390667f } },
    { 3, false, 96000.0, false, 0x37a882a964d827dcull, { -1.798687577f, -2.050083637f, 2.322850943f, -0.409625024f } },
    { 0, true,  48000.0, true,  0x1e7b59064f5df383ull, { -0.945408225f, 0.013840050f, 0.159289569f, -0.078714006f } },
    { 3, true,  48000.0, true,  0x70a1a9e3db229342ull, { -0.975019872f, 0.014006576f, 0.159151003f, -0.078211859f } },
    { 0, false, 48000.0, true,  0xa23c96fea6613c64ull, { -0.875353098f, 0.013906310f, 0.154737040f, -0.064972714f } },
    { 2, false, 44100.0, true,  0xc6ea6da0155c4984ull, { -0.502567828f, 0.011640075f, 0.163681000f, -0.073723935f } },
    { 1, true,  96000.0, true,  0x7876fe756a7978cdull, { -2.268619299f, 0.033264715f, 0.127617285f, 0.020318979f } },
};
}

TEST_F (ValtruneCoreTest, GoldenOutputs)
{
    // Stored from this implementation: a change to the sound fails here on any platform.
    for (const auto& c : goldenCases)
    {
        const auto out = goldenRun (c.quality, c.stereo, c.rate, c.automated);
        for (size_t i = 0; i < 4; ++i)
        {
            const size_t at = goldenPositions[i];
            // 1e-5 leaves room for last-bit differences between maths libraries while still
            // catching any audible change.
            EXPECT_NEAR (out[at], c.samples[i], 1e-5) << "quality " << c.quality << (c.stereo ? " stereo" : " mono")
                                                      << " at " << c.rate << (c.automated ? " automated" : "") << " sample " << at << ": " << juce::String (out[at], 9);
        }
    }
}

TEST_F (ValtruneCoreTest, GoldenOutputsBitForBit)
{
    // Any change to the arithmetic fails here. The maths library's last bits differ between its
    // builds and code paths, so the stored hashes are those of glibc 2.36 on x86-64 with FMA.
    if (juce::String (gnu_get_libc_version()) != "2.36" || ! __builtin_cpu_supports ("fma"))
        GTEST_SKIP() << "hashes are stored for glibc 2.36 with FMA";

    // On both instruction sets of the shaper: AVX2 (where the processor has it) and SSE2.
    for (bool wide : { true, false })
    {
        // false runs the SSE2 form even where AVX2 is present.
        WideVectors::setAllowed (wide);
        for (const auto& c : goldenCases)
        {
            const auto hash = valtrune::test::hashOfSampleBits (goldenRun (c.quality, c.stereo, c.rate, c.automated));
            EXPECT_EQ (hash, c.hash) << "quality " << c.quality << (c.stereo ? " stereo" : " mono")
                                     << " at " << c.rate << (c.automated ? " automated" : "")
                                     << (wide ? "" : " (SSE2)") << ": 0x" << std::hex << hash;
        }
    }
    // setAllowed is called on the class, so its setting outlives this test; it is set back to true
    // for the tests after it.
    WideVectors::setAllowed (true);
}

TEST_F (ValtruneCoreTest, TheAvx2AndPortableChainsSoundTheSame)
{
    // The chain is compiled for AVX2 and for any x86-64; on a processor without AVX2 both runs
    // take the portable one.
    for (const auto& c : goldenCases)
    {
        WideVectors::setAllowed (true);
        const auto wide = goldenRun (c.quality, c.stereo, c.rate, c.automated);
        WideVectors::setAllowed (false);
        const auto portable = goldenRun (c.quality, c.stereo, c.rate, c.automated);
        // Whole vectors must match bit for bit, not just the golden positions.
        EXPECT_EQ (wide, portable) << "quality " << c.quality << (c.stereo ? " stereo" : " mono")
                                   << " at " << c.rate << (c.automated ? " automated" : "");
    }
    WideVectors::setAllowed (true);
}

TEST_F (ValtruneCoreTest, ShippedParametersDriveTheChain)
{
    // The product's curves and parameters.xml against the engine's reading of them: at the
    // shipped defaults the chain sounds; with the mix dry, the compressor off and 0 dB output
    // volume it is the unity dry path.
    ValtruneParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    // parameters.xml must define exactly the 27 parameters that pushAll sends by index.
    ASSERT_EQ (manager.getNumParameters(), 27);

    SampleRateInfo host (44100.0);
    ValtruneCore core (nullptr, &host);
    auto pushAll = [&]
    {
        for (int i = 0; i < 27; ++i)
            core.parameterChanged (manager.getParameter (i));
    };
    pushAll();
    // The rate changes after the parameters are pushed; prepare (true, false) then takes up the
    // new rate.
    host.setSampleRate (48000.0);
    core.prepare (true, false);

    const auto shipped = runMono (core, sine (9600, 0.01, 0.5));
    EXPECT_GT (peakOf (shipped, 4800), 0.05);
    // The shipped default quality gives tube choice 0; quality 3 below gives 3.
    EXPECT_EQ (core.getTubeChoice(), 0);

    manager.getParameter (P::mix)->setNormalisedValue (0.0f, false);
    manager.getParameter (P::compressor)->setBoolValue (false, false);
    manager.getParameter (P::outputVolume)->setValue (0.0f, false);
    manager.getParameter (P::processingQuality)->setIntValue (3, false);
    pushAll();
    core.prepare (true, false);
    EXPECT_EQ (core.getTubeChoice(), 3);
    // 0 dB output volume sits at the middle of the volume's normalised range.
    EXPECT_NEAR (manager.getParameter (P::outputVolume)->getNormalisedValue(), 0.5f, 1e-6f);

    const auto dry = runMono (core, sine (9600, 0.01, 0.5));
    // The dry path is unity, so a 0.5 sine keeps its 0.5 peak.
    EXPECT_NEAR (peakOf (dry, 4800), 0.5, 1e-3);
}

TEST_F (ValtruneCoreTest, ParameterValuesThatAreNotNumbersAreIgnored)
{
    // Taken in, such a value would stay in its smoother and silence the wet path for good.
    struct BrokenParameter : FloatParameter
    {
        using FloatParameter::FloatParameter;
        // Every read of this parameter's value gives NaN, whatever was set.
        float getValue() const override  { return std::numeric_limits<float>::quiet_NaN(); }
    };

    EngineHarness engine, clean;
    for (auto* e : { &engine, &clean })
    {
        e->switchEverythingOn();
        e->set (26, 2.0f);
        e->prepare();
    }
    BrokenParameter hiCut (3, "broken", 1500.0f, 8000.0f, 3000.0f), bass (11, "broken", 20.0f, 1000.0f, 100.0f);
    engine.core->parameterChanged (&hiCut);
    engine.core->parameterChanged (&bass);

    const auto x = sine (4096, 0.01, 0.5), y = sine (4096, 0.02, 0.5);
    // The engine that was sent NaN must match the untouched one bit for bit.
    EXPECT_EQ (runStereo (*engine.core, x, y), runStereo (*clean.core, x, y));
}

TEST (ValtruneStages, NonFiniteStatesAreDetected)
{
    SampleRateInfo rate (48000.0);
    StateVariableFilter svf (rate);
    svf.design (1000.0, 0.5);
    double infinite = std::numeric_limits<double>::infinity();
    // processMono runs in place, so infinity enters the filter's states.
    svf.processMono (infinite);
    EXPECT_FALSE (svf.isFinite());
    svf.reset();
    EXPECT_TRUE (svf.isFinite());

    juce::SharedResourcePointer<ArctangentTable> table;
    ValtruneTube16x tube (*table);
    double l = std::numeric_limits<double>::quiet_NaN(), r = 0.0;
    tube.processStereo (l, r);
    EXPECT_FALSE (tube.filtersAreFinite());   // the shaper hides it: the output is finite
    tube.resetFilters();
    EXPECT_TRUE (tube.filtersAreFinite());

    ParameterSmoother smoother (rate);
    // Lane 1 gets a NaN target and lane 2 a finite one; one step moves both.
    smoother.setTarget (1, std::numeric_limits<float>::quiet_NaN());
    smoother.setTarget (2, 5.0f);
    smoother.step();
    // Only non-finite lanes are reset: lane 1 returns to 0 in value and target, while lane 2 keeps
    // its partial step toward 5.
    smoother.resetNonFiniteLanes();
    EXPECT_EQ (smoother.getValue (1), 0.0f);
    EXPECT_EQ (smoother.getTarget (1), 0.0f);
    EXPECT_GT (smoother.getValue (2), 0.0f);
    EXPECT_LT (smoother.getValue (2), 5.0f);
}

TEST_F (ValtruneCoreTest, BlockSizeNeverChangesTheOutput)
{
    // Bursts with silences long enough for the chain to stop, and single loud samples, so chunks
    // mix active and silent host samples.
    std::vector<float> l = sine (3000, 0.01, 0.7), r = sine (3000, 0.013, 0.2);
    l.resize (40000, 0.0f);
    r.resize (40000, 0.0f);
    // Lone loud samples after a long silence wake the chain for a moment, so chunks mix active and
    // silent samples.
    l[38000] = 0.5f;
    r[38010] = -0.5f;
    const auto burst = sine (2000, 0.02, 0.4);
    l.insert (l.end(), burst.begin(), burst.end());
    r.insert (r.end(), burst.begin(), burst.end());

    for (int quality : { 0, 3 })
    {
        std::vector<std::vector<float>> outputs;
        // Block sizes 1, 7 and 512 place chunk boundaries in different spots; the outputs must not
        // depend on them.
        for (int blockSize : { 1, 7, 512 })
        {
            EngineHarness engine;
            engine.switchEverythingOn();
            engine.set (26, (float) quality);
            engine.prepare();
            auto [ol, orr] = runStereo (*engine.core, l, r, blockSize);
            ol.insert (ol.end(), orr.begin(), orr.end());
            // The mono run continues on the same engine after the stereo run, and both are
            // appended to one output for the comparison.
            auto om = runMono (*engine.core, l, blockSize);
            ol.insert (ol.end(), om.begin(), om.end());
            outputs.push_back (ol);
        }
        EXPECT_EQ (outputs[0], outputs[1]) << quality;
        EXPECT_EQ (outputs[0], outputs[2]) << quality;
    }
}
