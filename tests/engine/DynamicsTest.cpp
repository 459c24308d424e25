#include <gtest/gtest.h>
#include "engine/Compressor.h"
#include "engine/EnvelopeGainStage.h"
#include "engine/ParameterSmoother.h"
#include "engine/SilenceDetector.h"

TEST (SilenceDetector, ChannelFallsSilentAfterItsLevelDecays)
{
    SampleRateInfo rate (44100.0);
    SilenceDetector detector (rate);
    detector.test (0, 1.52587e-5f);   // at the threshold: stays silent
    EXPECT_FALSE (detector.anyActive());
    detector.test (1, 1.6e-5f);
    EXPECT_TRUE (detector.isActive (1));
    EXPECT_FALSE (detector.isActive (0));

    int samples = 0;
    while (detector.anyActive())
    {
        detector.update();
        ++samples;
    }
    // 1.0 decaying by 0.9996 per sample falls below 2^-16 after about 27,700 samples.
    EXPECT_NEAR (samples, 27720, 30);
}

TEST (ParameterSmoother, GlidesWithTheRateDerivedCoefficientAndJumpsOnReset)
{
    SampleRateInfo rate (88200.0);
    ParameterSmoother smoother (rate);
    EXPECT_EQ (smoother.getCoefficient(), rate.smoothing002F * rate.smoothingF);
    smoother.setTarget (2, 10.0f);
    smoother.step();
    const float k = smoother.getCoefficient();
    EXPECT_EQ (smoother.getValue (2), 0.0f - k * (0.0f - 10.0f));
    EXPECT_EQ (smoother.getValue (0), 0.0f);
    smoother.reset();
    EXPECT_EQ (smoother.getValue (2), 10.0f);
}

TEST (ParameterSmoother, ASmootherAtRestMovesAgainForANewTarget)
{
    SampleRateInfo rate (48000.0);
    ParameterSmoother smoother (rate);
    smoother.setTarget (1, 1.0f);
    int steps = 0;
    while (smoother.step())
        ASSERT_LT (++steps, 100000);

    // At rest, further steps change nothing; a new target (and only that) sets it moving again.
    const float rest = smoother.getValue (1);
    EXPECT_FALSE (smoother.step());
    EXPECT_EQ (smoother.getValue (1), rest);

    smoother.setTarget (1, 0.5f);
    EXPECT_TRUE (smoother.step());
    EXPECT_LT (smoother.getValue (1), rest);
}

TEST (EnvelopeGainStage, FullDriveSettlesThirtySixDecibelsDownWithMakeup)
{
    SampleRateInfo rate (88200.0);
    EnvelopeGainStage stage (rate);
    stage.setReleaseMs (150.0);
    stage.setMakeupOn (true);
    stage.setThresholdTarget (-40.0);
    stage.setMakeupTarget (9.97215860189288);
    stage.reset();

    double out = 0;
    for (int n = 0; n < 20000; ++n)
        out = stage.process (1.0);
    EXPECT_NEAR (stage.getEnvelope(), 40.0, 1e-6);
    EXPECT_NEAR (20.0 * std::log10 (out / 9.97215860189288), -36.0, 0.01);

    // The stereo stage is linked: the louder channel sets the gain of both.
    const auto pair = stage.process (SamplePair (0.01, -1.0));
    EXPECT_NEAR (pair.left() / 0.01, -pair.right(), 1e-15);

    // Silence reads the -320 dB entry: nothing is over, the envelope releases.
    for (int n = 0; n < 200000; ++n)
        out = stage.process (0.0);
    EXPECT_LT (stage.getEnvelope(), 1e-4);
}

TEST (EnvelopeGainStage, NoDriveLeavesFullScaleUnreduced)
{
    SampleRateInfo rate (88200.0);
    EnvelopeGainStage stage (rate);
    stage.setThresholdTarget (0.0);
    stage.setMakeupTarget (1.0);
    stage.setMakeupOn (true);
    stage.reset();
    for (double x : { 1.0, 3.0, -7.0, 0.5 })
        for (int n = 0; n < 100; ++n)
            EXPECT_EQ (stage.process (x), x);
}

TEST (Compressor, OutputFactors)
{
    SampleRateInfo rate (96000.0);

    // Switched on, a quiet signal far under the knee gets the makeup and the output gain only.
    Compressor on (rate);
    on.setOn (true);
    on.setOutputGainTarget (0.5);
    on.reset();
    double y = 0;
    for (int n = 0; n < 1000; ++n)
        y = on.process (1e-3 * std::sin (n * 0.05 + 0.1)) / (1e-3 * std::sin (n * 0.05 + 0.1));
    EXPECT_NEAR (y, std::pow (10.0, 12.0 / 20.0) * 0.5, 1e-9);

    // Threshold -60 dB, makeup +60 dB, a steady -30 dB level comes out near 0 dBFS.
    Compressor levelling (rate);
    levelling.setOn (true);
    levelling.setThresholdTarget (-60.0);
    levelling.setMakeupTarget (60.0);
    levelling.reset();
    const double level = std::pow (10.0, -30.0 / 20.0);
    SamplePair out;
    for (int n = 0; n < 400000; ++n)
        out = levelling.process (SamplePair (level, -level));
    EXPECT_NEAR (levelling.getReduction(), 30.0, 1e-3);
    EXPECT_NEAR (20.0 * std::log10 (out.left()), 0.0, 1e-3);
    EXPECT_NEAR (out.right(), -out.left(), 1e-15);

    // Switched off: the -1 dB output trim and the +1 dB makeup cancel; the reduction releases
    // at the release rate, not at once.
    levelling.setOn (false);
    levelling.setOutputGainTarget (2.0 * 0.8912509381337456);
    const double justOff = levelling.process (level) / level;
    EXPECT_LT (justOff, 0.1);
    for (int n = 0; n < 2000000; ++n)
        levelling.process (level);
    EXPECT_NEAR (levelling.process (level) / level, 2.0, 1e-9);
}

TEST (Compressor, BlocksEqualStepsBitForBit)
{
    // Levels from silence to loud, switched on and off, with moving targets, then targets held
    // until the smoothed settings come to rest, on and off; the gains cached and computed on
    // every step.
    SampleRateInfo rate (96000.0);
    for (bool caching : { true, false })
    {
        Compressor steps (rate), blocks (rate);
        steps.setDesignCaching (caching);
        blocks.setDesignCaching (caching);
        int n = 0;
        for (int block = 0; block < 6000; ++block)
        {
            const int moving = block < 600 ? block : 599;
            for (auto* c : { &steps, &blocks })
            {
                c->setOn (block < 600 ? block % 50 < 35 : block < 5000);
                c->setThresholdTarget (-10.0 - (moving % 7) * 5.0);
                c->setMakeupTarget (10.0 + (moving % 7) * 5.0);
                c->setOutputGainTarget (0.5 + (moving % 3) * 0.25);
            }

            const int size = 1 + block % Compressor::maxBlockSize;
            SamplePair x[Compressor::maxBlockSize], y[Compressor::maxBlockSize];
            for (int k = 0; k < size; ++k, ++n)
            {
                const double level = block % 10 == 0 ? 0.0 : 0.9 * std::sin (n * 0.001);
                x[k] = y[k] = SamplePair (level * std::sin (n * 0.07), level * std::sin (n * 0.05));
            }

            for (int k = 0; k < size; ++k)
                x[k] = steps.process (x[k]);
            blocks.processBlock (y, size);

            for (int k = 0; k < size; ++k)
            {
                ASSERT_EQ (x[k].left(), y[k].left()) << block << (caching ? " cached" : "");
                ASSERT_EQ (x[k].right(), y[k].right()) << block << (caching ? " cached" : "");
            }
        }
    }
}
