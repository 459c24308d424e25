#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/LibraryMaths.h"
#include "engine/SamplePair.h"
#include "engine/TwoChannelSteps.h"
#include <juce_core/juce_core.h>
#include <algorithm>
#include <cstring>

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
    static constexpr int maxBlockSize = 64;

    /** process on up to maxBlockSize steps in turn, in place, with the same results. The levels
        and knees, which do not depend on the reduction, are taken for all steps first, and the
        reduction's own recursion runs on ahead of the gains, whose library calls are then made
        together (LibraryMaths). */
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

    /** processBlock's work; still, one set of settings serves every step. */
    template <bool still, typename V>
    void runBlock (V* x, int numSteps) noexcept;

    template <typename V>
    double stepSettingsAndOver (V x) noexcept;
    /** The level above the threshold through the soft knee. */
    double overOf (double detected, double thresholdNow) const noexcept
    {
        return overOfLevel (detected > 0.0 ? 20.0 * std::log10 (detected) : -320.0, thresholdNow);
    }
    double overOfLevel (double level, double thresholdNow) const noexcept;
    /** The reduction after one step towards over: attack when over is above it, else release. */
    template <typename V>
    V nextReduction (V reductionNow, V over) const noexcept
    {
        // Both steps, then the choice: the comparison stays off the recursion's path.
        const V towards = reductionNow - over;
        return Lanes::ifGreater (over, reductionNow, reductionNow - towards * V (attackCoefficient),
                                 reductionNow - towards * V (releaseCoefficient));
    }

    static double smoothed (double value, double target, double k) noexcept  { return value - k * (value - target); }
    /** True when a smoothing step would leave every smoothed setting as it is, as it then does
        for good (switched off the makeup is 1 whatever its target). */
    bool atRest() const noexcept
    {
        const double k = static_cast<double> (rateInfo->smoothing002F);
        auto unmoved = [k] (double value, double target)
        {
            const double next = smoothed (value, target, k);
            return std::memcmp (&next, &value, sizeof (double)) == 0;
        };
        return unmoved (outputGain, outputGainTarget) && unmoved (threshold, thresholdTarget)
                 && (on == 0 || unmoved (makeup, makeupTarget));
    }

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
    outputGain = smoothed (outputGain, outputGainTarget, k);
    threshold = smoothed (threshold, thresholdTarget, k);
    makeup = smoothed (makeup, makeupTarget, k);

    const double over = on != 0 ? overOf (detect (x), threshold) : 0.0;

    if (on == 0)
        makeup = 1.0;

    return over;
}

forcedinline double Compressor::overOfLevel (double level, double thresholdNow) const noexcept
{
    const double over = level - thresholdNow;
    if (over < knee)
        return (1.0 - 2.0 / (std::exp (2.0 * (over - knee) * softness) + 1.0)) * knee + knee;
    return over;
}

forcedinline double Compressor::gainOf (double makeupNow, double outputGainNow, double reductionNow) noexcept
{
    return decibelsToGain (makeupNow, makeupDb, makeupGain) * outputGainNow
             * decibelsToGain (-reductionNow, reductionDb, reductionGain);
}

template <typename V>
forcedinline V Compressor::process (V x) noexcept
{
    reduction = nextReduction (reduction, stepSettingsAndOver (x));
    return x * V (gainOf (makeup, outputGain, reduction));
}

template <typename V>
forcedinline void Compressor::processBlock (V* x, int numSteps) noexcept
{
    jassert (numSteps <= maxBlockSize);
    if (numSteps <= 0)
        return;

    if (atRest())
    {
        if (on == 0)
            makeup = 1.0;
        runBlock<true> (x, numSteps);
    }
    else
    {
        runBlock<false> (x, numSteps);
    }
}

template <bool still, typename V>
forcedinline void Compressor::runBlock (V* x, int numSteps) noexcept
{
    // The smoothed settings and the detector first, in registers, then the levels for all steps
    // together, then the reduction's recursion, then the gains for all steps together: every
    // value is the one process computes. Still, at rest, every smoothing step gives back the value
    // it takes, so every step has the settings as they are.
    constexpr std::size_t settingsSteps = still ? 1 : maxBlockSize;
    double detected[maxBlockSize], thresholdOf[settingsSteps], makeupOf[settingsSteps], outputGainOf[settingsSteps];
    auto setting = [] (const double* ofStep, int i) { return ofStep[still ? 0 : i]; };
    if constexpr (still)
    {
        thresholdOf[0] = threshold;
        makeupOf[0] = makeup;
        outputGainOf[0] = outputGain;
        for (int i = 0; i < numSteps; ++i)
            detected[i] = on != 0 ? detect (x[i]) : 0.0;
    }
    else
    {
        const double k = static_cast<double> (rateInfo->smoothing002F);
        double o = outputGain, t = threshold, m = makeup;
        for (int i = 0; i < numSteps; ++i)
        {
            o = smoothed (o, outputGainTarget, k);
            t = smoothed (t, thresholdTarget, k);
            m = smoothed (m, makeupTarget, k);
            if (on == 0)
                m = 1.0;
            detected[i] = on != 0 ? detect (x[i]) : 0.0;
            thresholdOf[i] = t;
            makeupOf[i] = m;
            outputGainOf[i] = o;
        }
        outputGain = o;
        threshold = t;
        makeup = m;
    }

    // The logarithms and the reduction's gains for all steps at once: each a library call's answer.
    double over[maxBlockSize], logs[maxBlockSize], gains[maxBlockSize];
    if (on != 0)
    {
        // Silence takes no logarithm; 3 stands in for it, an argument the fast path answers.
        for (int i = 0; i < numSteps; ++i)
            logs[i] = detected[i] > 0.0 ? detected[i] : 3.0;
        LibraryMaths::log10 (logs, logs, numSteps);
        for (int i = 0; i < numSteps; ++i)
            over[i] = overOfLevel (detected[i] > 0.0 ? 20.0 * logs[i] : -320.0, setting (thresholdOf, i));
    }
    else
    {
        std::fill (over, over + numSteps, 0.0);
    }

    // The recursion in both lanes of a register, the same value in each.
    SamplePair r (reduction);
    for (int i = 0; i < numSteps; ++i)
    {
        r = nextReduction (r, SamplePair (over[i]));
        gains[i] = -r.left() / 20.0;
    }
    reduction = r.left();
    LibraryMaths::powerOfTen (gains, gains, numSteps);

    // The makeup's gains likewise, unless every step has the cached one.
    const int lastSetting = still ? 0 : numSteps - 1;
    double makeupGains[settingsSteps];
    bool makeupStill = cacheGains;
    for (int i = 0; i <= lastSetting; ++i)
        makeupStill = makeupStill && makeupOf[i] == makeupDb;
    if (makeupStill)
    {
        std::fill (makeupGains, makeupGains + lastSetting + 1, makeupGain);
    }
    else
    {
        for (int i = 0; i <= lastSetting; ++i)
            makeupGains[i] = makeupOf[i] / 20.0;
        LibraryMaths::powerOfTen (makeupGains, makeupGains, lastSetting + 1);
    }

    // The caches now hold what the last step computed, as process leaves them.
    reductionDb = -reduction;
    reductionGain = gains[numSteps - 1];
    makeupDb = makeupOf[lastSetting];
    makeupGain = makeupGains[lastSetting];

    for (int i = 0; i < numSteps; ++i)
        x[i] = x[i] * V (setting (makeupGains, i) * setting (outputGainOf, i) * gains[i]);
}
