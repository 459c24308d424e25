#pragma once

#include "core/parameters/BoolParameter.h"

/** A switch whose text reads "On" / "Off"; "on" and "off" are accepted in any case. */
class StateParameter : public BoolParameter
{
public:
    /** Starts off, then takes its value from the default text. */
    StateParameter (int index, const juce::String& name, const juce::String& defaultText);

    /** A copy of source's value under a new index and name. */
    StateParameter (const StateParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    juce::String getValueString() const override;
    void setValueFromString (const juce::String& text, bool notify) override;

private:
    JUCE_LEAK_DETECTOR (StateParameter)
};
