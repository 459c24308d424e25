/*
 * Checks the state variable filter against its analog design: every measured type, with one or two
 * sections, must match the bilinear-transformed prototype built from the filter's own g, k and
 * gain. Further tests pin down several behaviours: the design formulas and their frequency clamps,
 * the bell's centre gain, and the glide after a type change. They also require cached designs,
 * block runs and batched bell designs to give exactly the results of fresh single-step designs. A
 * filter is built on a SampleRateInfo, configured, then designed. Before a non-low-pass type is
 * measured, one silent step settles its glide.
 */
#include <gtest/gtest.h>
#include "engine/StateVariableFilter.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include "tests/engine/ResponseMeasurement.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using valtrune::test::measureResponse;
using valtrune::test::decibels;

namespace
{
// The trapezoidal SVF is the analog prototype under the bilinear transform: with s normalised to
// the prewarped frequency, s = (1 - z^-1) / ((1 + z^-1) g).
std::complex<double> designedResponse (const StateVariableFilter& f, double cyclesPerSample)
{
    // zInv is e^(-jω) at the filter's own rate: at factor 2 and 44.1 kHz, 1200 Hz is 1200/88200 ≈
    // 0.0136 cycles per sample.
    const auto zInv = std::polar (1.0, -2.0 * M_PI * cyclesPerSample);
    const auto s = (1.0 - zInv) / ((1.0 + zInv) * f.getG());
    const double k = f.getK(), a = f.getGain();
    // den = s² + k·s + 1 is the prototype's shared denominator; lp, bp and hp are its three
    // outputs, and each type below is a mix of them.
    const auto den = s * s + k * s + 1.0;
    const auto lp = 1.0 / den, bp = s / den, hp = s * s / den;
    switch (f.getType())
    {
        case StateVariableFilter::bandPass:   return bp;
        case StateVariableFilter::highPass:   return hp;
        // At the centre s = j, den = k·j, so bp = 1/k: the notch is 0 there and the allpass below
        // is -1.
        case StateVariableFilter::notch:      return 1.0 - k * bp;
        case StateVariableFilter::peak:       return lp - hp;
        // At the centre bp = 1/k, so the bell gives 1 + (a² - 1) = a², the gain
        // BellCentreGainIsASquared measures.
        case StateVariableFilter::bell:       return 1.0 + k * (a * a - 1.0) * bp;
        // At DC lp = 1 and bp = 0, so the low shelf reaches a²; far above the corner lp and bp
        // vanish and it returns to 1.
        case StateVariableFilter::lowShelf:   return 1.0 + k * (a - 1.0) * bp + (a * a - 1.0) * lp;
        // The mirror of the low shelf: 1 at DC (a² + 1 - a²) and a² far above the corner.
        case StateVariableFilter::highShelf:  return a * a + k * (1.0 - a) * a * bp + (1.0 - a * a) * lp;
        case StateVariableFilter::allPass:    return 1.0 - 2.0 * k * bp;
        // Any type not listed, low-pass among them, gives the low-pass output.
        default:                              return lp;
    }
}

// A filter built with another type than low-pass glides in from its first output: one step of
// silence makes that glide zero so the response can be measured at once.
void settleType (StateVariableFilter& f)
{
    double silence = 0.0;
    // processMono works in place on its argument, so the filtered silence is simply dropped.
    f.processMono (silence);
}
}

TEST (StateVariableFilter, EveryTypeMatchesItsDesignedResponse)
{
    SampleRateInfo rate (44100.0);
    // Types are given by number; each one is compared only with its own designedResponse branch.
    for (int type : { 1, 2, 3, 4, 5, 7, 8, 9, 10 })
        for (int sections : { 0, 1 })
        {
            StateVariableFilter f (rate);
            // At factor 2 the filter runs at twice the host rate, which is why the cycles below
            // divide by 2·44100.
            f.setFactor (2.0);
            f.setType (type);
            f.setSections (sections);
            f.setGain (1.7);
            f.reset();
            f.design (1200.0, 0.8);
            settleType (f);

            for (double hz : { 60.0, 1200.0, 5000.0, 19000.0 })
            {
                // measureResponse snaps this to a whole bin of its 16384-sample window and writes
                // the snapped value back, so designedResponse is evaluated at exactly the
                // frequency that was measured.
                double cycles = hz / (2.0 * 44100.0);
                // The lambda returns the processed sample because processMono overwrites x in
                // place.
                const auto measured = measureResponse ([&] (double x) { f.processMono (x); return x; }, cycles);
                auto designed = designedResponse (f, cycles);
                // Sections 1 must sound like two identical stages in series, so the designed
                // response is squared.
                if (sections == 1)
                    designed *= designedResponse (f, cycles);
                // The complex difference must be within 1e-7, so phase is checked as well as
                // magnitude.
                EXPECT_NEAR (std::abs (measured - designed), 0.0, 1e-7) << "type " << type << " sections " << sections << " at " << hz;
            }
        }
}

TEST (StateVariableFilter, DesignFormulas)
{
    SampleRateInfo rate (44100.0);
    StateVariableFilter cut (rate);
    cut.setFactor (2.0);
    cut.setType (StateVariableFilter::highPass);
    cut.setDampingOffset (0.1f);
    cut.design (500.0, 0.0);
    // setDampingOffset takes a float, so q is 0.1f widened to double, which is not exactly one
    // tenth; hence the long constant.
    EXPECT_DOUBLE_EQ (cut.getK(), 1.0 / 0.10000000149011612);   // 1/q with damping 0

    const double period = static_cast<double> (rate.periodF) / 2.0;
    // EXPECT_EQ below needs the exact double, so this expression fixes both the constants and the
    // order of its operations; g is tan(ω·T/2) scaled by 2·44100·2 and then by T/2.
    const double expectedG = period * (std::tan (6.2831854820251465 * 500.0 * period / 2.0) * (2.0 * 44100.0 * 2.0)) / 2.0;
    EXPECT_EQ (cut.getG(), expectedG);

    // Above fmax (host rate - 1 Hz at factor 2) the frequency is clamped; below 1e-5 Hz it is 1e-5 Hz.
    StateVariableFilter other (rate);
    // other keeps its default type; the equal g values below show that g does not depend on the
    // type.
    other.setFactor (2.0);
    other.setDampingOffset (0.1f);
    // 60000 Hz lies above fmax, 44099 Hz, so both designs must land on the same g.
    cut.design (60000.0, 0.0);
    other.design (44099.0, 0.0);
    EXPECT_EQ (cut.getG(), other.getG());
    // 0 Hz is raised to the 1e-5 Hz floor.
    cut.design (0.0, 0.0);
    other.design (1e-5, 0.0);
    EXPECT_EQ (cut.getG(), other.getG());

    // The voicing high-pass: bandwidth 5.5 octaves, A = 1, q = 0.53.
    StateVariableFilter voicing (rate);
    voicing.setType (StateVariableFilter::highPass);
    voicing.designBandwidth (155.0, 5.5);
    const double e = std::exp2 (2.75) - std::exp2 (-2.75);
    // e = 2^2.75 - 2^-2.75 ≈ 6.578; divided by 2√2 that is ≈ 2.326, and adding q gives ≈ 2.856, so
    // k ≈ 0.350.
    EXPECT_DOUBLE_EQ (voicing.getK(), 1.0 / (e / (2.0 * std::sqrt (2.0)) + 0.5299999713897705));

    // A negative bandwidth takes the replaced form of e.
    voicing.designBandwidth (155.0, -1.0);
    // For -1 octave e is taken as -2^-0.5 - 2^0.5 ≈ -2.121 instead of the difference used for a
    // positive bandwidth.
    EXPECT_DOUBLE_EQ (voicing.getK(), 1.0 / ((-std::exp2 (-0.5) - std::exp2 (0.5)) / (2.0 * std::sqrt (2.0)) + 0.5299999713897705));
}

TEST (StateVariableFilter, BellCentreGainIsASquared)
{
    SampleRateInfo rate (48000.0);
    for (double db : { -12.0, 6.0, 18.0 })
    {
        StateVariableFilter bell (rate);
        bell.setType (StateVariableFilter::bell);
        // a = 10^(dB/40), so a² = 10^(dB/20) is the target level; for 6 dB, a ≈ 1.413 and a² ≈
        // 1.995.
        bell.setGain (std::pow (10.0, db / 40.0));
        bell.designBandwidth (2000.0, 1.0);
        settleType (bell);
        double cycles = 2000.0 / 48000.0;
        // With a 48000-sample window, 2000/48000 is exactly bin 2000, so snapping leaves the
        // frequency on the bell's centre.
        const auto h = measureResponse ([&] (double x) { bell.processMono (x); return x; }, cycles, 20000, 48000);
        EXPECT_NEAR (decibels (h), db, 0.01) << db;
    }
}

TEST (StateVariableFilter, TypeChangeGlidesOnBothChannels)
{
    // A low-pass run alongside gives the raw low-pass output: the states do not depend on the type.
    SampleRateInfo rate (44100.0);
    // rawLowPass keeps the default low-pass type throughout and serves as the reference output.
    StateVariableFilter f (rate), rawLowPass (rate);
    f.setType (StateVariableFilter::highPass);
    for (auto* x : { &f, &rawLowPass })
    {
        x->reset();
        x->design (800.0, 0.5);
    }
    double l = 0, r = 0;
    // Without this silent step, the glide begun by setType (highPass) would still be running when
    // the comparison starts.
    f.processStereo (l, r);   // settles the built-in type change with silence
    rawLowPass.processStereo (l, r);

    auto input = [] (int n) { return std::sin (n * 0.2); };
    double lastL = 0, lastR = 0;
    for (int n = 0; n < 300; ++n)
    {
        l = input (n); r = -0.5 * input (n);
        f.processStereo (l, r);
        // lastL and lastR hold f's final high-pass output before the switch.
        lastL = l; lastR = r;
        l = input (n); r = -0.5 * input (n);
        rawLowPass.processStereo (l, r);
    }

    // Switching to low-pass starts a new glide from the last output toward the raw low-pass.
    f.setType (StateVariableFilter::lowPass);
    double offsetL = 0, offsetR = 0;
    // decay is computed in float and then widened, so each step's shrink factor equals 1 -
    // 0.001·smoothingF exactly as a float.
    const double decay = static_cast<double> (1.0f - 0.001f * rate.smoothingF);
    for (int n = 300; n < 310; ++n)
    {
        double fl = input (n), fr = -0.5 * input (n), rl = fl, rr = fr;
        f.processStereo (fl, fr);
        rawLowPass.processStereo (rl, rr);
        if (n == 300)
        {
            EXPECT_NEAR (fl, lastL, 1e-15);   // the previous raw output is emitted at the change
            EXPECT_NEAR (fr, lastR, 1e-15);
            // The offset is taken at the switch; after n steps it must equal that offset times
            // decay^n.
            offsetL = rl - fl;
            offsetR = rr - fr;
        }
        else
        {
            offsetL *= decay;
            offsetR *= decay;
            EXPECT_NEAR (fl, rl - offsetL, 1e-12) << n;
            EXPECT_NEAR (fr, rr - offsetR, 1e-12) << n;
        }
    }
}

TEST (StateVariableFilter, CachedDesignsEqualFreshDesigns)
{
    SampleRateInfo rate (96000.0);
    StateVariableFilter cached (rate), fresh (rate);
    // Only fresh redesigns from scratch; cached may reuse its last design when the settings
    // repeat.
    fresh.setDesignCaching (false);
    for (auto* f : { &cached, &fresh })
    {
        f->setFactor (2.0);
        f->setType (StateVariableFilter::bell);
    }
    for (int n = 0; n < 3000; ++n)
    {
        // Frequency rises 1 Hz per step for 1000 steps and then holds; gain changes once at step
        // 2000 while frequency is still. The cache thus meets moving settings, held settings and a
        // lone gain change.
        const double hz = n < 1000 ? 300.0 + n : 1300.0;   // moving, then still
        const double gain = n < 2000 ? 1.5 : 0.7;
        cached.setGain (gain);
        fresh.setGain (gain);
        cached.designBandwidth (hz, 2.0);
        fresh.designBandwidth (hz, 2.0);
        double a = std::sin (n * 0.1), b = a;
        cached.processMono (a);
        fresh.processMono (b);
        // ASSERT_EQ on doubles demands identical bits, not closeness.
        ASSERT_EQ (a, b) << n;
    }
}

TEST (StateVariableFilter, RunsEqualSingleStepsBitForBit)
{
    // Through a type change's glide and after it, with a design before every step, for the cut
    // types, with one section and two. With denormals flushed, as the plug-in runs, the glide
    // ends after about 710,000 steps.
    juce::ScopedNoDenormals noDenormals;
    SampleRateInfo rate (44100.0);
    for (int sections : { 0, 1 })
        for (int type : { StateVariableFilter::highPass, StateVariableFilter::lowPass, StateVariableFilter::notch })
        {
            StateVariableFilter steps (rate), blocks (rate);
            for (auto* f : { &steps, &blocks })
            {
                f->setFactor (2.0);
                f->setSections (sections);
                f->setType (type);
                f->setDampingOffset (0.1f);
                f->reset();
            }

            int n = 0;
            for (int block = 0; block < 48000; ++block)
            {
                // Block sizes cycle through 1 to 32, so runs of every length the 32-entry arrays
                // allow are exercised.
                const int size = 1 + block % 32;
                SamplePair x[32], y[32];
                double frequency[32];
                for (int k = 0; k < size; ++k, ++n)
                {
                    x[k] = y[k] = SamplePair (std::sin (n * 0.02), std::sin (n * 0.3));
                    // Frequency changes between blocks, and in every third block also by 1 Hz per
                    // step inside it, so designs change in the middle of runs.
                    frequency[k] = 200.0 + 100.0 * (block % 5) + (block % 3 == 0 ? k : 0);
                }

                for (int k = 0; k < size; ++k)
                {
                    steps.design (frequency[k], 0.0);
                    x[k] = steps.process (x[k]);
                }
                // beginRun, step and endRun bracket a block; a design between two steps must act
                // as it does between two single process calls.
                auto run = blocks.beginRun<SamplePair>();
                for (int k = 0; k < size; ++k)
                {
                    blocks.design (frequency[k], 0.0);
                    y[k] = blocks.step (run, y[k]);
                }
                blocks.endRun (run);

                for (int k = 0; k < size; ++k)
                {
                    ASSERT_EQ (x[k].left(), y[k].left()) << type << " " << block;
                    ASSERT_EQ (x[k].right(), y[k].right()) << type << " " << block;
                }
            }
            // 48000 blocks average 16.5 samples, about 792,000 steps. That is past the roughly
            // 710,000 the glide needs, so it must have ended.
            EXPECT_FALSE (blocks.isGliding());
        }
}

TEST (StateVariableFilter, BellDesignsEqualSingleDesignsBitForBit)
{
    // Four bells designed together over a run of steps against four designed one at a time,
    // through settings at and past their edges; a bell whose settings stay keeps its design.
    SampleRateInfo rate (96000.0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Step { float hz[4], octaves[4]; double gain[4]; };
    // Steps 0 and 1 repeat, and step 2 changes one setting per bell. Step 3 goes to the edges: 0
    // Hz, zero and negative bandwidths, frequencies at and above the rate, extreme gains. Step 4
    // feeds negative, NaN and infinite values, and step 5 returns to the first settings.
    const Step steps[] {
        { { 100.0f, 1000.0f, 5000.0f, 12000.0f }, { 1.0f, 2.0f, 3.0f, 4.0f }, { 1.0, 0.5, 2.0, 1.0 } },
        { { 100.0f, 1000.0f, 5000.0f, 12000.0f }, { 1.0f, 2.0f, 3.0f, 4.0f }, { 1.0, 0.5, 2.0, 1.0 } },
        { { 100.0f, 1001.0f, 5000.0f, 12000.0f }, { 1.0f, 2.0f, 3.0f, 4.5f }, { 1.0, 0.5, 0.25, 1.0 } },
        { { 0.0f, 1e-6f, 300000.0f, 95999.0f }, { -1.0f, 0.0f, 12.0f, -0.0f }, { 0.999, 1.0, 1e-6, 1e6 } },
        { { -5.0f, 20000.0f, (float) nan, (float) inf }, { 2.0f, (float) nan, 1.0f, 1.0f }, { nan, inf, 0.0, 3.0 } },
        { { 100.0f, 1000.0f, 5000.0f, 12000.0f }, { 1.0f, 2.0f, 3.0f, 4.0f }, { 1.0, 0.5, 2.0, 1.0 } },
    };

    auto bellsAt = [&rate]
    {
        std::array<StateVariableFilter, 4> bells { StateVariableFilter (rate), StateVariableFilter (rate),
                                                   StateVariableFilter (rate), StateVariableFilter (rate) };
        // Designs from before the run; the first bell's is that of the run's first step, so it
        // keeps it into the run.
        for (size_t b = 0; b < bells.size(); ++b)
        {
            bells[b].setFactor (2.0);
            bells[b].setType (StateVariableFilter::bell);
            bells[b].designBandwidth (b == 0 ? 100.0 : 700.0, b == 0 ? 1.0 : 1.5);
        }
        return bells;
    };
    auto singles = bellsAt(), batched = bellsAt();
    // Compares bit patterns, so a NaN matches an identical NaN and +0 differs from -0, which
    // operator== would not give.
    auto same = [] (double a, double b) { return std::memcmp (&a, &b, sizeof (a)) == 0; };

    constexpr int numSteps = (int) std::size (steps);
    float hz[numSteps][4], octaves[numSteps][4];
    double gains[numSteps][4];
    for (int i = 0; i < numSteps; ++i)
    {
        std::copy_n (steps[i].hz, 4, hz[i]);
        std::copy_n (steps[i].octaves, 4, octaves[i]);
        std::copy_n (steps[i].gain, 4, gains[i]);
    }
    StateVariableFilter::BellDesigns designs (batched.data());
    // All steps are designed in one call, from float frequencies and octaves and double gains.
    designs.design (numSteps, hz, octaves, gains);

    int i = 0;
    for (const auto& step : steps)
    {
        std::array<StateVariableFilter::BellLanes<double>, 4> lanes;
        // Gives the four bells' coefficients for step i at that step's gains.
        designs.getCoefficients (i, step.gain, lanes.data());
        for (int b = 0; b < 4; ++b)
        {
            singles[(size_t) b].setGain (step.gain[b]);
            // The single path gets the same float inputs widened to double, so both paths start
            // from identical values.
            singles[(size_t) b].designBandwidth ((double) step.hz[b], (double) step.octaves[b]);
            const auto expected = singles[(size_t) b].getBellCoefficients();
            const auto& got = lanes[(size_t) b];
            EXPECT_TRUE (same (expected.g, got.g) && same (expected.kPlusG, got.kPlusG)
                           && same (expected.D, got.D) && same (expected.bellGain, got.bellGain))
                << "step " << i << " bell " << b;
        }
        ++i;
    }

    // store writes the batch's final designs into the batched bells; their g, k and D must equal
    // those the singles were left with after the last step.
    designs.store (batched.data());
    for (int b = 0; b < 4; ++b)
    {
        const auto& single = singles[(size_t) b];
        const auto& bell = batched[(size_t) b];
        EXPECT_TRUE (same (single.getG(), bell.getG()) && same (single.getK(), bell.getK()) && same (single.getD(), bell.getD())) << b;
    }
}
