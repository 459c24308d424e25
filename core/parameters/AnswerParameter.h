#pragma once

#include "core/parameters/BoolParameter.h"

/** A switch whose text reads "yes" / "no". */
class AnswerParameter : public BoolParameter
{
public:
    /** Starts off, then takes its value from the default text. */
    AnswerParameter (int index, const juce::String& name, const juce::String& defaultText);

    /** A copy of source's value under a new index and name. */
    AnswerParameter (const AnswerParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    juce::String getValueString() const override;
    void setValueFromString (const juce::String& text, bool notify) override;

private:
    JUCE_LEAK_DETECTOR (AnswerParameter)
};
