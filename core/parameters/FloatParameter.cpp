#include "core/parameters/FloatParameter.h"
#include "core/parameters/NumberText.h"

#include <cmath>

FloatParameter::FloatParameter (int parameterIndex, const juce::String& parameterName,
                                float minimumValue, float maximumValue, float defaultValue)
    : Parameter (parameterIndex, parameterName),
      minimum (juce::jmin (minimumValue, maximumValue)),
      maximum (juce::jmax (minimumValue, maximumValue))
{
    const auto v = clampToRange (std::isnan (defaultValue) ? minimum : defaultValue);
    value.store (v);
    normalised.store (positionOf (v, FloatParameter::valueToNormalised (v)));
}

FloatParameter::FloatParameter (const FloatParameter& source, int newIndex, const juce::String& newName)
    : Parameter (source, newIndex, newName),
      minimum (source.minimum),
      maximum (source.maximum)
{
    value.store (source.value.load());
    normalised.store (source.normalised.load());
}

Parameter* FloatParameter::clone (int newIndex, const juce::String& newName) const
{
    return new FloatParameter (*this, newIndex, newName);
}

float FloatParameter::getValue() const               { return value.load(); }
float FloatParameter::getNormalisedValue() const     { return normalised.load(); }
int FloatParameter::getIntValue() const              { return NumberText::truncateToInt (value.load()); }
bool FloatParameter::getBoolValue() const            { return normalised.load() >= 0.5f; }
juce::String FloatParameter::getValueString() const  { return NumberText::exact (value.load()); }
juce::var FloatParameter::getValueAsVar() const      { return (double) value.load(); }

void FloatParameter::setValue (float newValue, bool notify)
{
    if (std::isnan (newValue))
        return;

    const auto v = clampToRange (newValue);
    store (v, positionOf (v, valueToNormalised (v)), notify);
}

void FloatParameter::setNormalisedValue (float newNormalised, bool notify)
{
    if (std::isnan (newNormalised))
        return;

    // The position kept is the one the value maps back to, not the one asked for: the value is
    // what states and presets store, and reading it back must give the very same position, which
    // the engine hears. Many positions share one float value, so the two can differ in the last bits.
    const auto n = clampNormalised (newNormalised);
    const auto mapped = normalisedToValue (n);
    const auto v = std::isnan (mapped) ? minimum : clampToRange (mapped);
    store (v, positionOf (v, valueToNormalised (v)), notify);
}

void FloatParameter::setIntValue (int newValue, bool notify)
{
    setValue ((float) newValue, notify);
}

void FloatParameter::setBoolValue (bool newValue, bool notify)
{
    store (newValue ? maximum : minimum, newValue ? 1.0f : 0.0f, notify);
}

void FloatParameter::setValueFromString (const juce::String& text, bool notify)
{
    setValue (NumberText::readFloat (text), notify);
}

void FloatParameter::copyValueFrom (const Parameter& other, bool notify)
{
    setValue (other.getValue(), notify);
}

float FloatParameter::normalisedToValue (float n) const
{
    return minimum + (maximum - minimum) * n;
}

float FloatParameter::valueToNormalised (float v) const
{
    // Equal bounds would divide 0 by 0; the caller's clamp turns that NaN into 0.
    return (v - minimum) / (maximum - minimum);
}

void FloatParameter::resetNormalisedFromValue()
{
    const auto v = value.load();
    normalised.store (positionOf (v, valueToNormalised (v)));
}

float FloatParameter::positionOf (float v, float curvePosition) const noexcept
{
    // A value at a bound sits at an end of the travel, whatever the curve gives there (a volume
    // curve's bottom is a hair above 0); which end is the curve's to say, as it may fall.
    if (v <= minimum || v >= maximum)
        return curvePosition >= 0.5f ? 1.0f : 0.0f;   // equal bounds give NaN: 0

    return clampNormalised (curvePosition);
}

float FloatParameter::clampToRange (float v) const noexcept
{
    return v < minimum ? minimum : (v > maximum ? maximum : v);
}

void FloatParameter::store (float newValue, float newNormalised, bool notify)
{
    // Only the thread whose exchange really changed the value goes on to notify.
    if (value.exchange (newValue) == newValue)
        return;

    normalised.store (newNormalised);
    valueChanged (notify);
}
