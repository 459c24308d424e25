#include "engine/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPiSingle = 6.2831854820251465;   // 2 pi as a float
}

StateVariableFilter::StateVariableFilter (const SampleRateInfo& rate) noexcept
    : rateInfo (&rate),
      bilinear (2.0 * rate.rate),
      period (static_cast<double> (rate.periodF)),
      offsetDecay (static_cast<double> (1.0f - 0.00005f * rate.smoothingF))
{
}

void StateVariableFilter::setFactor (double newFactor) noexcept
{
    factor = newFactor;
    inverseFactor = 1.0 / newFactor;
    updatePeriod();
    invalidateDesign();
}

void StateVariableFilter::updatePeriod() noexcept
{
    period = static_cast<double> (rateInfo->periodF) / factor;
    bilinear = 2.0 * rateInfo->rate * factor;
}

void StateVariableFilter::reset() noexcept
{
    for (auto* s : { s1a, s2a, s1b, s2b, lastRaw, offset })
        s[0] = s[1] = 0.0;

    offsetMayBeNonZero = false;
    updatePeriod();
    offsetDecay = static_cast<double> (1.0f - 0.001f * rateInfo->smoothingF);
    invalidateDesign();
}

bool StateVariableFilter::isFinite() const noexcept
{
    for (auto* s : { s1a, s2a, s1b, s2b, lastRaw, offset })
        if (! std::isfinite (s[0] + s[1]))
            return false;
    return true;
}

double StateVariableFilter::warpedFrequency (double frequency) noexcept
{
    const double maxFrequency = static_cast<double> (rateInfo->nyquistF) * factor - 1.0;
    omega = frequency < 1e-5 ? 6.283185482025147e-05
                             : twoPiSingle * std::min (frequency, maxFrequency);
    return std::tan (omega * period / 2.0) * bilinear;
}

void StateVariableFilter::finishDesign (double warped, double d) noexcept
{
    omegaWarped = warped;
    g = period * warped / 2.0;
    if (sections == 1)
        d = d * 0.25;
    k = 1.0 / (d + dampingOffset);
    R = k / 2.0;
    D = 1.0 / (1.0 + k * g + g * g);
}

void StateVariableFilter::computeDesign (double frequency, double damping) noexcept
{
    designKind = dampingDesign;
    designFrequency = frequency;
    designParameter = damping;
    designGain = gain;

    double warped = warpedFrequency (frequency);
    double d = damping;
    if (type == bell)            d = damping * gain;
    else if (type == lowShelf)   warped = warped / std::sqrt (gain);
    else if (type == highShelf)  warped = warped * std::sqrt (gain);

    finishDesign (warped, d);
}

void StateVariableFilter::computeDesignBandwidth (double frequency, double bandwidth) noexcept
{
    designKind = bandwidthDesign;
    designFrequency = frequency;
    designParameter = bandwidth;
    designGain = gain;

    double warped = warpedFrequency (frequency);
    if (type == lowShelf)        warped = warped / std::sqrt (gain);
    else if (type == highShelf)  warped = warped * std::sqrt (gain);

    // Cuts get a narrower bell than boosts of the same bandwidth.
    const double h = gain < 1.0 ? 0.6 * bandwidth / 2.0 : bandwidth / 2.0;
    double e = std::exp2 (h) - std::exp2 (-h);
    if (e < 0.0)
        e = -std::exp2 (h) - std::exp2 (-h);

    double d = e / (2.0 * std::sqrt (gain + 1.0));
    if (type == bell)
        d = d * gain;

    finishDesign (warped, d);
}
