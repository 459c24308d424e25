/*
 * Maps low-cut frequency as 300 times the square of the position, and back by square root.
 */
#include "core/LowCutParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::LowCutParameter;

Curve::LowCutParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

// Copies source's state as it is, so the position is not recomputed.
Curve::LowCutParameter (const LowCutParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~LowCutParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new LowCutParameter (*this, newIndex, newName);
}

float Curve::normalisedToValue (float n) const
{
    // n = 0.5 gives 300 * 0.25 = 75 Hz, and n = 0 gives 0 Hz.
    return 300.0f * (n * n);
}

float Curve::valueToNormalised (float v) const
{
    // 75 Hz gives sqrt (0.25) = 0.5.
    return std::sqrt (v / 300.0f);
}
