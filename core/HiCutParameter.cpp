/*
 * Maps hi-cut frequency onto a hyperbola, 1500 Hz at 0 and 8000 Hz at 1, and back.
 */
#include "core/HiCutParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::HiCutParameter;

Curve::HiCutParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

Curve::HiCutParameter (const HiCutParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~HiCutParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new HiCutParameter (*this, newIndex, newName);
}

// At n = 0.5, 2785.71 / 0.65 = 4285.71, and subtracting 1285.71 gives 3000 Hz.
float Curve::normalisedToValue (float n) const
{
    // 19500/7 and 9000/7, written as the doubles stored presets were mapped with.
    return (float) (2785.714285714285 / (1.0 - 0.7000000000000001 * n) - 1285.7142857142849);
}

float Curve::valueToNormalised (float v) const
{
    // The curve solved for n, which reduces to (v - 1500) / (0.7v + 900): 3000 Hz gives 1500 /
    // 3000 = 0.5.
    return (float) (((double) v + 1285.7142857142849 - 2785.714285714285) / (0.7000000000000001 * v + 899.9999999999995));
}
