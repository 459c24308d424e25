#pragma once

#include "core/parameters/Parameter.h"

/** A whole-number parameter between a minimum and a maximum; its normalised position is
    computed from the value, not stored. */
class IntParameter : public Parameter
{
public:
    /** The bounds are kept in the order given; the value is the default clamped to them. */
    IntParameter (int index, const juce::String& name, int minimum, int maximum, int defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    IntParameter (const IntParameter& source, int newIndex, const juce::String& newName);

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
    void setValueFromString (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

    /** Moves the minimum (ignored above the maximum or when unchanged) and re-clamps the value,
        notifying when it moves. */
    void setMinimum (int newMinimum);

    /** Moves the maximum (ignored below the minimum or when unchanged) and re-clamps the value,
        notifying when it moves. */
    void setMaximum (int newMaximum);

    int getMinimum() const noexcept     { return minimum.load(); }
    int getMaximum() const noexcept     { return maximum.load(); }

protected:
    void applyMinimum (int newMinimum, bool notify);
    void applyMaximum (int newMaximum, bool notify);

private:
    int clampToRange (juce::int64 value) const noexcept;
    void store (int newValue, bool notify);

    std::atomic<int> minimum, maximum, value { 0 };

    JUCE_LEAK_DETECTOR (IntParameter)
};
