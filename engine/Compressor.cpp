/*
 * Starts the output stage, returns its smoothed settings to their targets for a new rate and
 * checks its state.
 */
#include "engine/Compressor.h"

#include <cmath>
#include <limits>

Compressor::Compressor (const SampleRateInfo& oversampledRate) noexcept
    : rateInfo (&oversampledRate)
{
    reset();
    // After reset, so makeup starts at 0.25 dB and is smoothed toward its target.
    makeup = 0.25;
    outputGain = 1.0;
    threshold = -12.0;
}

void Compressor::forgetGains() noexcept
{
    // NaN equals no value, so the next decibel-to-gain conversion on either cache recomputes.
    makeupDb = reductionDb = std::numeric_limits<double>::quiet_NaN();
    makeupGain = reductionGain = 1.0;
}

void Compressor::reset() noexcept
{
    outputGain = outputGainTarget;
    threshold = thresholdTarget;
    makeup = makeupTarget;
    reduction = 0.0;
    attackCoefficient = static_cast<double> (0.25f * rateInfo->smoothingF);
    // The release constant is a float; the product is formed in double.
    releaseCoefficient = rateInfo->smoothing * static_cast<double> (releaseConstant);
    forgetGains();
}

bool Compressor::isFinite() const noexcept
{
    return std::isfinite (reduction + outputGain + threshold + makeup);
}
