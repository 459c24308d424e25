#pragma once

#include "core/parameters/Parameter.h"

/** A continuous parameter between a minimum and a maximum.

    It stores both its value and its normalised (0..1) position; subclasses change the curve
    between the two by overriding normalisedToValue and valueToNormalised. The value is the truth:
    the position is always the one the value maps back to, so a value written as text and read
    back restores the position exactly.
*/
class FloatParameter : public Parameter
{
public:
    /** The smaller bound becomes the minimum; the value is the default clamped to the bounds. */
    FloatParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    FloatParameter (const FloatParameter& source, int newIndex, const juce::String& newName);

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

    /** The value at a normalised position (linear here). */
    virtual float normalisedToValue (float normalised) const;

    /** The normalised position of a value (linear here). */
    virtual float valueToNormalised (float value) const;

    float getMinimum() const noexcept   { return minimum; }
    float getMaximum() const noexcept   { return maximum; }

protected:
    /** Recomputes the normalised position from the value with this class's curve; curve
        subclasses call it from their constructors, where the base could not reach their curve. */
    void resetNormalisedFromValue();

private:
    float clampToRange (float value) const noexcept;
    float positionOf (float value, float curvePosition) const noexcept;
    void store (float newValue, float newNormalised, bool notify);

    const float minimum, maximum;
    std::atomic<float> value { 0.0f }, normalised { 0.0f };

    JUCE_LEAK_DETECTOR (FloatParameter)
};
