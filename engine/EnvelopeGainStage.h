#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/EnvelopeTables.h"
#include "engine/SamplePair.h"
#include "engine/TwoChannelSteps.h"
#include <juce_core/juce_core.h>

/** The gain stage before the saturation: a 10:1 downward compressor above a threshold (which the
    drive lowers), with a makeup gain tied to it. Linked: both channels get the gain of the louder.
    Runs once per doubled-rate step over the chain's doubled-rate record.
*/
class EnvelopeGainStage : public TwoChannelSteps<EnvelopeGainStage>
{
public:
    /** 10:1, held as the single-precision 0.1: the full-drive makeup below is what the drive's
        makeup formula gives with exactly this ratio, so start-up and later changes agree. */
    static constexpr double tenToOneRatio = static_cast<double> (0.1f);

    /** The makeup at full drive (threshold -40 dB) with tenToOneRatio, about +20 dB; also the
        start-up makeup. */
    static constexpr double fullDriveMakeup = 9.97215860189288;

    explicit EnvelopeGainStage (const SampleRateInfo& oversampledRate) noexcept;

    /** One step on both channels (SamplePair) or on one (double). */
    template <typename V>
    forcedinline V process (V x) noexcept
    {
        auto r = beginRun();
        const V y = step (r, x);
        endRun (r);
        return y;
    }

    /** The values a step moves, held by a caller's loop (in registers) from beginRun to endRun. */
    struct Running { double threshold, envelope, makeup; };

    Running beginRun() const noexcept              { return { threshold, envelope, makeup }; }
    void endRun (const Running& r) noexcept        { threshold = r.threshold; envelope = r.envelope; makeup = r.makeup; }

    /** One step (as process) on the values of a run. */
    template <typename V>
    forcedinline V step (Running& r, V x) const noexcept;

    /** For a new rate: threshold and makeup jump to their targets, the envelope clears and the
        coefficients are re-derived from the record. */
    void reset() noexcept;

    void setThresholdTarget (double db) noexcept   { thresholdTarget = db; }
    void setMakeupTarget (double gain) noexcept    { makeupTarget = gain; }
    void setRatio (double r) noexcept              { ratio = r; }
    double getRatio() const noexcept               { return ratio; }
    void setAttackMs (double ms) noexcept          { attackMs = ms; }
    void setReleaseMs (double ms) noexcept         { releaseMs = ms; }
    void setMakeupOn (bool on) noexcept            { makeupOn = on ? 1 : 0; }

    double getThresholdTarget() const noexcept     { return thresholdTarget; }
    double getMakeupTarget() const noexcept        { return makeupTarget; }
    double getEnvelope() const noexcept            { return envelope; }

    bool isFinite() const noexcept;

private:
    double peakOf (double x) const noexcept            { return std::abs (x); }
    double peakOf (SamplePair x) const noexcept
    {
        const auto a = Lanes::abs (x);
        return std::max (a.left(), a.right());
    }

    void updateCoefficients() noexcept;

    const SampleRateInfo* rateInfo;
    double envelope = 0.0;
    double ratio = tenToOneRatio;
    double thresholdTarget = -40.0, threshold = -40.0, thresholdCoefficient;
    double attackCoefficient = 0.0, releaseCoefficient = 0.0;
    double attackMs = 1.0, releaseMs = 50.0;
    double makeupTarget = fullDriveMakeup, makeup = fullDriveMakeup, makeupCoefficient;
    unsigned char makeupOn = 0;
    juce::SharedResourcePointer<EnvelopeTables> tables;
};

template <typename V>
forcedinline V EnvelopeGainStage::step (Running& r, V x) const noexcept
{
    r.threshold = r.threshold - (r.threshold - thresholdTarget) * thresholdCoefficient;

    // Clamped in floating point; NaN reads the silent entry.
    double peak = peakOf (x);
    peak = peak < 1.0 ? peak : (peak >= 1.0 ? 1.0 : 0.0);
    const double levelDb = tables->level[static_cast<int> (peak * 32767.0)];
    double over = levelDb - r.threshold;
    over = over < 0.0 ? 0.0 : over;

    const double c = Lanes::ifGreater (over, r.envelope, attackCoefficient, releaseCoefficient);
    r.envelope = (r.envelope - over) * c + over;

    double steps = (ratio - 1.0) * r.envelope * -819.2000122070313;
    steps = steps < 32767.0 ? steps : (steps >= 32767.0 ? 32767.0 : 0.0);
    double gain = tables->gain[static_cast<int> (steps)];

    if (makeupOn != 0)
    {
        r.makeup = r.makeup - (r.makeup - makeupTarget) * makeupCoefficient;
        gain = gain * r.makeup;
    }

    return x * V (gain);
}
