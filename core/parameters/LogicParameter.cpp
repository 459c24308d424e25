/*
 * A boolean parameter whose value text is "1" or "0". Those two strings are matched directly, and
 * any other text falls back to the base class's own reading.
 */
#include "core/parameters/LogicParameter.h"

LogicParameter::LogicParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName)
{
    // The call is qualified and notify is false, so setting the default never notifies.
    LogicParameter::setValueFromString (defaultText, false);
}

LogicParameter::LogicParameter (const LogicParameter& source, int newIndex, const juce::String& newName)
    : BoolParameter (source, newIndex, newName)
{
}

Parameter* LogicParameter::clone (int newIndex, const juce::String& newName) const
{
    return new LogicParameter (*this, newIndex, newName);
}

juce::String LogicParameter::getValueString() const
{
    return getBoolValue() ? "1" : "0";
}

void LogicParameter::setValueFromString (const juce::String& text, bool notify)
{
    if (text == "1")
        setBoolValue (true, notify);
    else if (text == "0")
        setBoolValue (false, notify);
    else
        BoolParameter::setValueFromString (text, notify);
}
