#pragma once

#include "core/parameters/Parameter.h"

/** An on/off parameter (stored as 0 or 1). Its text reads "true"/"false"; the subclasses only
    change the words. */
class BoolParameter : public Parameter
{
public:
    /** Starts off, then takes its value from the default text. */
    BoolParameter (int index, const juce::String& name, const juce::String& defaultText);

    /** A copy of source's value under a new index and name. */
    BoolParameter (const BoolParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getValueString() const override;
    juce::var getValueAsVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    /** Takes "true", "1", "on", "yes" and "false", "0", "off", "no" (exactly); any other text is
        read as a normalised number (0.7 sets on). */
    void setValueFromString (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

protected:
    /** For subclasses, which parse their default text with their own words. */
    BoolParameter (int index, const juce::String& name);

private:
    void store (bool newValue, bool notify);

    std::atomic<int> value { 0 };

    JUCE_LEAK_DETECTOR (BoolParameter)
};
