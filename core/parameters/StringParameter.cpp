/*
 * Holds a parameter value as text under its own read-write lock. Every setter turns its argument
 * into text and goes through store, which writes only when the text differs and notifies after the
 * lock is released. The numeric getters parse the text back with NumberText, and getValue turns a
 * NaN into 0.
 */
#include "core/parameters/StringParameter.h"
#include "core/parameters/NumberText.h"

#include <cmath>

StringParameter::StringParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : Parameter (parameterIndex, parameterName),
      text (defaultText)
{
}

StringParameter::StringParameter (const StringParameter& source, int newIndex, const juce::String& newName)
    : Parameter (source, newIndex, newName),
      text (source.getValueString())
{
}

Parameter* StringParameter::clone (int newIndex, const juce::String& newName) const
{
    return new StringParameter (*this, newIndex, newName);
}

float StringParameter::getValue() const
{
    // A text such as "nan" must not hand a NaN on to whoever copies this value.
    const auto v = NumberText::readFloat (getValueString());
    return std::isnan (v) ? 0.0f : v;
}

float StringParameter::getNormalisedValue() const   { return clampNormalised (getValue()); }
int StringParameter::getIntValue() const            { return NumberText::readInt (getValueString()); }

bool StringParameter::getBoolValue() const
{
    const auto t = getValueString();
    // The four words are matched case-sensitively before the numeric test, so "On" depends on
    // getValue alone. For example, "0.7" gives 0.7 ≥ 0.5, which reads as true.
    return t == "true" || t == "1" || t == "on" || t == "yes" || getValue() >= 0.5f;
}

juce::String StringParameter::getValueString() const
{
    const juce::ScopedReadLock sl (lock);
    return text;
}

juce::var StringParameter::getValueAsVar() const    { return getValueString(); }

void StringParameter::setValue (float value, bool notify)
{
    // A NaN is dropped, not stored, so the text keeps its value and no listener is told.
    if (! std::isnan (value))
        store (NumberText::plain (value), notify);
}

void StringParameter::setNormalisedValue (float value, bool notify)
{
    if (! std::isnan (value))
        store (NumberText::plain (value), notify);
}

void StringParameter::setIntValue (int value, bool notify)      { store (NumberText::integer (value), notify); }
void StringParameter::setBoolValue (bool value, bool notify)    { store (value ? "true" : "false", notify); }

void StringParameter::setValueFromString (const juce::String& newText, bool notify)
{
    store (newText, notify);
}

void StringParameter::copyValueFrom (const Parameter& other, bool notify)
{
    store (other.getValueString(), notify);
}

void StringParameter::store (const juce::String& newText, bool notify)
{
    {
        // Compared under the lock too, so a concurrent writer cannot tear the comparison.
        const juce::ScopedWriteLock sl (lock);

        // Skipping an unchanged text means that repeated sets of the same value notify nobody.
        if (text == newText)
            return;

        text = newText;
    }

    // Runs after the inner block has released the write lock, so listeners are not called while
    // this parameter's lock is held.
    valueChanged (notify);
}
