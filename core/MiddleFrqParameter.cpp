/*
 * Maps middle band frequency onto an exponential, 100 Hz at 0, 1000 Hz at 0.5 and 5000 Hz at 1,
 * and back by logarithm.
 */
#include "core/MiddleFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::MiddleFrqParameter;

Curve::MiddleFrqParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

Curve::MiddleFrqParameter (const MiddleFrqParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~MiddleFrqParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new MiddleFrqParameter (*this, newIndex, newName);
}

// At n = 0.5 the exponential is sqrt (160000 / 8100) = 4.444; times 261.29 that is 1161.29, and
// less 161.29 it gives 1000 Hz.
float Curve::normalisedToValue (float n) const
{
    // 8100/31 and 5000/31; 2.9833... is the natural log of 160000/8100.
    return (float) (std::exp (2.9833097535554334 * n) * 261.29032258064524 - 161.2903225806453);
}

float Curve::valueToNormalised (float v) const
{
    // 0.6173 is 5000 / 8100, the offset divided back out before the log is taken.
    return (float) (std::log ((double) v / 261.29032258064524 + 0.6172839506172842) / 2.9833097535554334);
}
