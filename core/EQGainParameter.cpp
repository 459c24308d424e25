/*
 * Maps equaliser gain linearly between the normalised range 0..1 and -24..+24 dB.
 */
#include "core/EQGainParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::EQGainParameter;

Curve::EQGainParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    // Recomputes the position through this class's curve, now that virtual calls reach it.
    resetNormalisedFromValue();
}

Curve::EQGainParameter (const EQGainParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~EQGainParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new EQGainParameter (*this, newIndex, newName);
}

float Curve::normalisedToValue (float n) const
{
    return 48.0f * n - 24.0f;
}

float Curve::valueToNormalised (float v) const
{
    // Exact inverse of the line: 6 dB gives 30 / 48 = 0.625, and 0 dB gives 0.5.
    return (v + 24.0f) / 48.0f;
}
