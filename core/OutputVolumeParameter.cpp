/*
 * Maps output volume as the decibels of a gain of four times the squared position, and back.
 */
#include "core/OutputVolumeParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::OutputVolumeParameter;

Curve::OutputVolumeParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    resetNormalisedFromValue();
}

Curve::OutputVolumeParameter (const OutputVolumeParameter& source, int newIndex, const juce::String& newName)
    : FloatParameter (source, newIndex, newName)
{
}

Curve::~OutputVolumeParameter() = default;

Parameter* Curve::clone (int newIndex, const juce::String& newName) const
{
    return new OutputVolumeParameter (*this, newIndex, newName);
}

float Curve::normalisedToValue (float n) const
{
    const float gain = 4.0f * (n * n);

    // Written as a negated greater-than so that zero, and NaN as well, yield -320 dB instead of
    // the log of zero.
    if (! (gain > 0.0f))
        return -320.0f;

    return (float) (20.0 * std::log10 ((double) gain));
}

float Curve::valueToNormalised (float v) const
{
    // 0 dB gives sqrt (1 * 0.25) = 0.5, while -320 dB comes back as about 5e-9 rather than exactly
    // 0.
    return (float) std::sqrt (std::pow (10.0, (double) v / 20.0) * 0.25);
}
