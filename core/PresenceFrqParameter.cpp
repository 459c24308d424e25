/*
 * Maps presence band frequency as 5000 Hz plus 25000 times (e^(kn) - 1), and back by logarithm.
 */
#include "core/PresenceFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::PresenceFrqParameter;

Curve::PresenceFrqParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

Curve::PresenceFrqParameter (const PresenceFrqParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~PresenceFrqParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new PresenceFrqParameter (*this, newIndex, newName);
}

// At n = 0.5 the exponential is sqrt 1.44 = 1.2, so the result is 5000 + 25000 * 0.2 = 10000 Hz.
float Curve::normalisedToValue (float n) const
{
    // 0.3646... is the natural log of 1.44.
    return (float) (5000.000000000001 + 25000.000000000062 * (std::exp (0.3646431135879085 * n) - 1.0));
}

float Curve::valueToNormalised (float v) const
{
    // 0.2 is the 5000 Hz offset over 25000: 10000 Hz gives 0.4 - 0.2 + 1 = 1.2, whose log divided
    // by k is 0.5.
    return (float) (std::log ((double) v / 25000.000000000062 - 0.19999999999999954 + 1.0) / 0.3646431135879085);
}
