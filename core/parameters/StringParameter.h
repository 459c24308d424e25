#pragma once

#include "core/parameters/Parameter.h"

/** A parameter that holds a text (the preset name, for one). Numbers are read from the text's
    leading number; the text is guarded by a read-write lock since it cannot be swapped atomically. */
class StringParameter : public Parameter
{
public:
    StringParameter (int index, const juce::String& name, const juce::String& defaultText);

    /** A copy of source's text under a new index and name. */
    StringParameter (const StringParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    /** True for the texts a switch reads as on ("true", "1", "on", "yes") or a number of at
        least 0.5. */
    bool getBoolValue() const override;
    juce::String getValueString() const override;
    juce::var getValueAsVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setValueFromString (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

private:
    void store (const juce::String& newText, bool notify);

    juce::ReadWriteLock lock;
    juce::String text;

    JUCE_LEAK_DETECTOR (StringParameter)
};
