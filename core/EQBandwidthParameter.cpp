/*
 * Maps equaliser bandwidth onto the falling parabola n * n - 4.5n + 4, and back.
 */
#include "core/EQBandwidthParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::EQBandwidthParameter;

Curve::EQBandwidthParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    // Run here, once the object is of this type, so its virtual calls reach this class's curve.
    resetNormalisedFromValue();
}

Curve::EQBandwidthParameter (const EQBandwidthParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~EQBandwidthParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new EQBandwidthParameter (*this, newIndex, newName);
}

float Curve::normalisedToValue (float n) const
{
    return n * n - 4.5f * n + 4.0f;
}

float Curve::valueToNormalised (float v) const
{
    // Takes the smaller root of the parabola, where it falls over 0..1: v = 2 gives radicand 49,
    // and (7 - 9) * -0.25 = 0.5.
    const float radicand = 16.0f * v + 17.0f;
    return (float) ((std::sqrt ((double) radicand) - 9.0) * -0.25);
}
