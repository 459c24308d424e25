/*
 * Works out the filter's coefficients from its cutoff and the rate record, clears its states, and
 * checks that no state has become infinite or NaN.
 */
#include "engine/OnePoleFilter.h"

#include <cmath>
#include <juce_core/juce_core.h>

OnePoleFilter::OnePoleFilter (const SampleRateInfo& rate, double factorToUse, double initialCutoff) noexcept
    : rateInfo (&rate), cutoff (initialCutoff), factor (factorToUse)
{
    updateCoefficients();
}

void OnePoleFilter::updateCoefficients() noexcept
{
    // At cutoff 0, b is 1 and c is 1, so the low-pass holds its state: s = x - 1 (x - s) = s.
    b = std::exp (-juce::MathConstants<double>::twoPi * cutoff * rateInfo->period / factor);
    c = (1.0 + b) / 2.0;
}

void OnePoleFilter::reset() noexcept
{
    updateCoefficients();
    state[0] = state[1] = lastInput[0] = lastInput[1] = 0.0;
}

bool OnePoleFilter::isFinite() const noexcept
{
    return std::isfinite (state[0] + state[1] + lastInput[0] + lastInput[1]);
}
