/*
 * A BoolParameter whose text form is "On"/"Off". getValueString reports that pair, and
 * setValueFromString accepts "on"/"off" in any case, passing every other text to BoolParameter's
 * parser.
 */
#include "core/parameters/StateParameter.h"

StateParameter::StateParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName)
{
    // The qualified call makes the default text go through this class's parser, so "ON" or "off"
    // set the switch before BoolParameter's parsing is tried.
    StateParameter::setValueFromString (defaultText, false);
}

StateParameter::StateParameter (const StateParameter& source, int newIndex, const juce::String& newName)
    : BoolParameter (source, newIndex, newName)
{
}

Parameter* StateParameter::clone (int newIndex, const juce::String& newName) const
{
    return new StateParameter (*this, newIndex, newName);
}

juce::String StateParameter::getValueString() const
{
    return getBoolValue() ? "On" : "Off";
}

void StateParameter::setValueFromString (const juce::String& text, bool notify)
{
    if (text.equalsIgnoreCase ("on"))
        setBoolValue (true, notify);
    else if (text.equalsIgnoreCase ("off"))
        setBoolValue (false, notify);
    else
        BoolParameter::setValueFromString (text, notify);
}
