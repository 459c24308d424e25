/*
 * Derives the stage's coefficients from the rate record and clears its state.
 */
#include "engine/EnvelopeGainStage.h"

#include <cmath>

EnvelopeGainStage::EnvelopeGainStage (const SampleRateInfo& oversampledRate) noexcept
    : rateInfo (&oversampledRate)
{
    updateCoefficients();
}

void EnvelopeGainStage::updateCoefficients() noexcept
{
    thresholdCoefficient = 0.001 * rateInfo->smoothing;
    // The gap between envelope and level shrinks by this factor each step, so by 1/e after
    // attackMs × rate / 1000 steps; 1 ms at 96000 gives about 0.990.
    attackCoefficient = std::exp (-1000.0 / (attackMs * rateInfo->rate));
    releaseCoefficient = std::exp (-1000.0 / (releaseMs * rateInfo->rate));
    makeupCoefficient = 0.002 * rateInfo->smoothing;
}

void EnvelopeGainStage::reset() noexcept
{
    threshold = thresholdTarget;
    envelope = 0.0;
    makeup = makeupTarget;
    updateCoefficients();
}

bool EnvelopeGainStage::isFinite() const noexcept
{
    return std::isfinite (envelope + threshold + makeup);
}
