/*
 * Maps treble band frequency onto a ratio of two lines in the position, and back through its exact
 * inverse.
 */
#include "core/TrebleFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::TrebleFrqParameter;

Curve::TrebleFrqParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    // Recomputes the position through this class's curve, now that virtual calls reach it.
    resetNormalisedFromValue();
}

Curve::TrebleFrqParameter (const TrebleFrqParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~TrebleFrqParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new TrebleFrqParameter (*this, newIndex, newName);
}

// n = 0.5 gives 0.642857 / 0.000128571 = 5000 Hz, and n = 0 gives 1000 Hz.
float Curve::normalisedToValue (float n) const
{
    // 1/7, 1/7000 and 1/35000 as written in the stored mapping.
    return (float) ((0.1428571428571428 + n) / (0.00014285714285714281 - 2.8571428571428537e-05 * n));
}

float Curve::valueToNormalised (float v) const
{
    // 5000 Hz gives (0.714286 - 0.142857) / (0.142857 + 1) = 0.5.
    return (float) ((0.00014285714285714281 * v - 0.1428571428571428) / (2.8571428571428537e-05 * v + 1.0));
}
