/*
 * Keeps an on/off switch as an atomic int, 0 or 1. Every setter reduces its input to a bool and
 * funnels it into store, and every getter derives its float, int, text or var from that int.
 */
#include "core/parameters/BoolParameter.h"
#include "core/parameters/NumberText.h"

#include <cmath>

BoolParameter::BoolParameter (int parameterIndex, const juce::String& parameterName)
    : Parameter (parameterIndex, parameterName)
{
}

BoolParameter::BoolParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : Parameter (parameterIndex, parameterName)
{
    // The qualified call makes sure BoolParameter's own word list parses the default text.
    BoolParameter::setValueFromString (defaultText, false);
}

BoolParameter::BoolParameter (const BoolParameter& source, int newIndex, const juce::String& newName)
    : Parameter (source, newIndex, newName),
      value (source.value.load())
{
}

Parameter* BoolParameter::clone (int newIndex, const juce::String& newName) const
{
    return new BoolParameter (*this, newIndex, newName);
}

float BoolParameter::getValue() const               { return value.load() != 0 ? 1.0f : 0.0f; }
float BoolParameter::getNormalisedValue() const     { return getValue(); }
int BoolParameter::getIntValue() const              { return value.load() != 0 ? 1 : 0; }
bool BoolParameter::getBoolValue() const            { return value.load() != 0; }
juce::String BoolParameter::getValueString() const  { return getBoolValue() ? "true" : "false"; }
juce::var BoolParameter::getValueAsVar() const      { return getBoolValue(); }

void BoolParameter::setValue (float newValue, bool notify)
{
    // A NaN from a host or a file keeps the switch where it is rather than turning it on.
    if (std::isnan (newValue))
        return;

    // Any non-zero value, including -1 or 0.3, turns the switch on.
    store (newValue != 0.0f, notify);
}

void BoolParameter::setNormalisedValue (float newNormalised, bool notify)
{
    if (std::isnan (newNormalised))
        return;

    // Half is the threshold after clamping: 0.5 turns on, 0.49 turns off.
    store (clampNormalised (newNormalised) >= 0.5f, notify);
}

void BoolParameter::setIntValue (int newValue, bool notify)     { store (newValue != 0, notify); }
void BoolParameter::setBoolValue (bool newValue, bool notify)   { store (newValue, notify); }

void BoolParameter::setValueFromString (const juce::String& text, bool notify)
{
    // The match is exact and case-sensitive, so "True" falls through to the number reader.
    if (text == "true" || text == "1" || text == "on" || text == "yes")
        store (true, notify);
    else if (text == "false" || text == "0" || text == "off" || text == "no")
        store (false, notify);
    else
        setNormalisedValue (NumberText::readFloat (text), notify);
}

void BoolParameter::copyValueFrom (const Parameter& other, bool notify)
{
    // A float parameter at any normalised position of 0.5 or above counts as on here.
    store (other.getBoolValue(), notify);
}

void BoolParameter::store (bool newValue, bool notify)
{
    const int v = newValue ? 1 : 0;

    // exchange returns the previous value. When it already matched, nothing is notified, so
    // repeated equal sets stay silent, and of two racing setters only the one that flipped it
    // notifies.
    if (value.exchange (v) == v)
        return;

    valueChanged (notify);
}
