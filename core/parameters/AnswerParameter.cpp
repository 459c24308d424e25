/*
 * A BoolParameter that writes its state as "yes" or "no". It reads those words itself and passes
 * any other text to the base parser.
 */
#include "core/parameters/AnswerParameter.h"

AnswerParameter::AnswerParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName)
{
    // The base constructor used here leaves the switch off; the default text then sets it.
    AnswerParameter::setValueFromString (defaultText, false);
}

AnswerParameter::AnswerParameter (const AnswerParameter& source, int newIndex, const juce::String& newName)
    : BoolParameter (source, newIndex, newName)
{
}

Parameter* AnswerParameter::clone (int newIndex, const juce::String& newName) const
{
    return new AnswerParameter (*this, newIndex, newName);
}

juce::String AnswerParameter::getValueString() const
{
    return getBoolValue() ? "yes" : "no";
}

void AnswerParameter::setValueFromString (const juce::String& text, bool notify)
{
    if (text == "yes")
        setBoolValue (true, notify);
    else if (text == "no")
        setBoolValue (false, notify);
    else
        BoolParameter::setValueFromString (text, notify);
}
