/*
 * Keeps the trapezoidal one-pole's prewarped gain in step with its cutoff and the rate record;
 * reset rereads the record's single-precision period divided by factor.
 */
#include "engine/OnePoleTPT.h"

#include <cmath>
#include <juce_core/juce_core.h>

OnePoleTPT::OnePoleTPT (const SampleRateInfo& rate, double factorToUse, double initialCutoff) noexcept
    : rateInfo (&rate), cutoff (initialCutoff), factor (factorToUse)
{
    reset();
}

void OnePoleTPT::setCutoff (double newCutoff) noexcept
{
    if (newCutoff != cutoff)
    {
        cutoff = newCutoff;
        updateCoefficients();
    }
}

void OnePoleTPT::updateCoefficients() noexcept
{
    // Zavalishin's trapezoidal one-pole: prewarped g = tan (wc T / 2), G = g / (1 + g).
    const double analog = twoOverPeriod * std::tan (juce::MathConstants<double>::twoPi * cutoff * halfPeriod);
    // The analog gain times T/2 cancels its 2/T, so g is tan (pi fc T); below half the rate g is
    // positive and G lies between 0 and 1.
    g = analog * halfPeriod;
    G = g / (1.0 + g);
}

void OnePoleTPT::reset() noexcept
{
    period = static_cast<double> (rateInfo->periodF) / factor;
    twoOverPeriod = 2.0 / period;
    halfPeriod = period / 2.0;
    // Runs after the period fields are set, because it reads halfPeriod.
    updateCoefficients();
    state[0] = state[1] = 0.0;
}

bool OnePoleTPT::isFinite() const noexcept
{
    return std::isfinite (state[0] + state[1]);
}
