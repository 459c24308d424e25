/*
 * Maps preamp gain onto a hyperbola of the position, and back through its exact algebraic inverse.
 */
#include "core/PreampGainParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::PreampGainParameter;

Curve::PreampGainParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

// Copies source's state as it is, so the position is not recomputed.
Curve::PreampGainParameter (const PreampGainParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~PreampGainParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new PreampGainParameter (*this, newIndex, newName);
}

// n = 0.5 gives 5.5556 / (1 - 0.4444) = 10, and n = 1 gives 11.1111 / 0.1111 = 100.
float Curve::normalisedToValue (float n) const
{
    // 100/9 and 8/9 as single-precision constants: stored presets depend on these exact values.
    return 11.111111f * n / (1.0f - 0.8888889f * n);
}

float Curve::valueToNormalised (float v) const
{
    // 10 dB gives 10 / (8.8889 + 11.1111) = 0.5.
    return v / (0.8888889f * v + 11.111111f);
}
