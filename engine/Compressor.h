#pragma once

#include "core/plugin/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include "engine/TwoChannelSteps.h"
#include <juce_core/juce_core.h>

/** The output stage: a soft-knee leveller with automatic makeup and the output gain, linked over
    both channels. Switched off it still applies its smoothed output gain while any remaining gain
    reduction releases. Runs once per doubled-rate step over the chain's doubled-rate record.
*/
class Compressor : public TwoChannelSteps<Compressor>
{
public:
    explicit Compressor (const SampleRateInfo& oversampledRate) noexcept;

    /** One step on both channels (SamplePair) or on one (double). */
    template <typename V>
    forcedinline V process (V x) noexcept;

    /** The most steps processBlock takes at once. */
    static constexpr int maxBlockSize = 32;

    /** process on up to maxBlockSize steps in turn, in place, with the same results. The levels
        and knees, which do not depend on the reduction, are taken for all steps first and the
        gains after, so only the reduction's own recursion runs step by step. */
    template <typename V>
    void processBlock (V* x, int numSteps) noexcept;

    /** For a new rate: smoothed values jump to their targets, the reduction clears and the
        attack and release coefficients are re-derived from the record. */
    void reset() noexcept;

    void setOn (bool shouldBeOn) noexcept              { on = shouldBeOn ? 1 : 0; }
    bool isOn() const noexcept                         { return on != 0; }
    void setThresholdTarget (double db) noexcept       { thresholdTarget = db; }
    void setMakeupTarget (double db) noexcept          { makeupTarget = db; }
    void setOutputGainTarget (double gain) noexcept    { outputGainTarget = gain; }
    void setDetectorMode (int mode) noexcept           { detectorMode = mode; }

    double getReduction() const noexcept               { return reduction; }

    /** With caching off the two decibel-to-gain conversions are computed on every step. */
    void setDesignCaching (bool shouldCache) noexcept  { cacheGains = shouldCache; forgetGains(); }

    bool isFinite() const noexcept;

private:
    double detect (double x) const noexcept            { return std::abs (x); }
    double detect (SamplePair x) const noexcept
    {
        const auto a = Lanes::abs (x);
        if (detectorMode == 2)  return (a.left() + a.right()) * 0.5;
        if (detectorMode == 1)  return a.right();
        return a.left();
    }

    double decibelsToGain (double db, double& cachedDb, double& cachedGain) const noexcept
    {
        if (! cacheGains || db != cachedDb)
        {
            cachedDb = db;
            cachedGain = std::pow (10.0, db / 20.0);
        }
        return cachedGain;
    }

    void forgetGains() noexcept;

    template <typename V>
    double stepSettingsAndOver (V x) noexcept;
    void stepReduction (double over) noexcept;
    double gainOf (double makeupNow, double outputGainNow, double reductionNow) noexcept;

    const SampleRateInfo* rateInfo;
    int detectorMode = 2;
    double softness = 0.5, knee = 2.0;
    float releaseConstant = 0.000444f;
    double attackCoefficient, releaseCoefficient;
    double reduction = 0.0;
    double outputGainTarget = 1.0, thresholdTarget = -12.0, makeupTarget = 12.0;
    double outputGain = 1.0, threshold = -12.0, makeup = 0.25;
    unsigned char on = 0;

    bool cacheGains = true;
    double makeupDb, makeupGain, reductionDb, reductionGain;
};

template <typename V>
forcedinline double Compressor::stepSettingsAndOver (V x) noexcept
{
    const double k = static_cast<double> (rateInfo->smoothing002F);
    outputGain = outputGain - k * (outputGain - outputGainTarget);
    threshold = threshold - k * (threshold - thresholdTarget);
    makeup = makeup - k * (makeup - makeupTarget);

    double over = 0.0;
    if (on != 0)
    {
        const double d = detect (x);
        const double level = d > 0.0 ? 20.0 * std::log10 (d) : -320.0;
        over = level - threshold;
        if (over < knee)
            over = (1.0 - 2.0 / (std::exp (2.0 * (over - knee) * softness) + 1.0)) * knee + knee;
    }

    if (on == 0)
        makeup = 1.0;

    return over;
}

forcedinline void Compressor::stepReduction (double over) noexcept
{
    const double c = over > reduction ? attackCoefficient : releaseCoefficient;
    reduction = reduction - (reduction - over) * c;
}

forcedinline double Compressor::gainOf (double makeupNow, double outputGainNow, double reductionNow) noexcept
{
    return decibelsToGain (makeupNow, makeupDb, makeupGain) * outputGainNow
             * decibelsToGain (-reductionNow, reductionDb, reductionGain);
}

template <typename V>
forcedinline V Compressor::process (V x) noexcept
{
    const double over = stepSettingsAndOver (x);
    stepReduction (over);
    return x * V (gainOf (makeup, outputGain, reduction));
}

template <typename V>
void Compressor::processBlock (V* x, int numSteps) noexcept
{
    jassert (numSteps <= maxBlockSize);
    double over[maxBlockSize], makeupOf[maxBlockSize], outputGainOf[maxBlockSize], reductionOf[maxBlockSize];

    for (int k = 0; k < numSteps; ++k)
    {
        over[k] = stepSettingsAndOver (x[k]);
        makeupOf[k] = makeup;
        outputGainOf[k] = outputGain;
    }

    for (int k = 0; k < numSteps; ++k)
    {
        stepReduction (over[k]);
        reductionOf[k] = reduction;
    }

    for (int k = 0; k < numSteps; ++k)
        x[k] = x[k] * V (gainOf (makeupOf[k], outputGainOf[k], reductionOf[k]));
}
