/*
 * Derives the tone stage's one-pole coefficient from its rate, cutoff and factor, clears its
 * states, and checks them for non-finite values.
 */
#include "engine/ToneFilter.h"

#include <cmath>
#include <juce_core/juce_core.h>

ToneFilter::ToneFilter (const SampleRateInfo& rate, double cutoffToUse, double factorToUse) noexcept
    : rateInfo (&rate), cutoff (cutoffToUse), factor (factorToUse)
{
    reset();
}

void ToneFilter::reset() noexcept
{
    b = std::exp (-juce::MathConstants<double>::twoPi * cutoff * rateInfo->period / factor);
    for (auto& s : states)
        s[0] = s[1] = 0.0;
}

bool ToneFilter::isFinite() const noexcept
{
    // Summing all eight lanes lets one isfinite test catch any NaN or infinity, since either
    // carries through the sum.
    double sum = 0.0;
    for (auto& s : states)
        sum += s[0] + s[1];
    return std::isfinite (sum);
}
