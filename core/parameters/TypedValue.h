#pragma once

#include "core/parameters/Parameter.h"

#include <optional>

/** A value as a person types it into a value field: read the way the parameter's display shows
    it, with its unit and thousands ("1.8kHz", "1.8 k", "1800 Hz", "-6 dB", "45%", "55/45",
    "-inf", "On", an item's name), case and spaces free.

    Stored files do not come this way: presets, states and maps hold plain numbers and keep
    reading them with Parameter::setValueFromString, where a text that is no number reads as 0.
    A person's text that is no value of the parameter is refused instead, so a slip of the keys
    never sends a control to its minimum.
*/
class TypedValue
{
public:
    /** The value the text stands for, or nothing when it is no value of this parameter. */
    static std::optional<TypedValue> read (const Parameter& parameter, const juce::String& typed);

    /** Sets the parameter to this value (clamped as its kind requires). */
    void applyTo (Parameter& parameter, bool notify) const;

private:
    enum class Kind
    {
        value,          // the parameter's own scale, as the display shows it
        normalised,     // the 0..1 position (the crossfade display and "-inf")
        integer,        // an item's position, a note, an on/off, an integer parameter's value
        text            // a text parameter takes the text as it stands
    };

    TypedValue (Kind kindToUse, double numberToUse, const juce::String& textToUse = {});

    Kind kind;
    double number;
    juce::String text;
};
