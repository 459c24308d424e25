#pragma once

#include <juce_core/juce_core.h>

/** One entry of a preset: a parameter index and its value as text. */
struct ParameterValue
{
    ParameterValue() = default;
    ParameterValue (int parameterIndex, const juce::String& valueText) : index (parameterIndex), value (valueText) {}

    bool operator== (const ParameterValue& other) const noexcept { return index == other.index && value == other.value; }
    bool operator!= (const ParameterValue& other) const noexcept { return ! operator== (other); }

    int index = -1;
    juce::String value;
};
