#pragma once

#include "core/parameters/IntParameter.h"

/** A MIDI note 0..127 whose text is its note name ("C-5"). */
class NoteParameter : public IntParameter
{
public:
    /** The value is the note of defaultText, or 0 when it names no note. */
    NoteParameter (int index, const juce::String& name, const juce::String& defaultText);

    /** A copy of source's value under a new index and name. */
    NoteParameter (const NoteParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    juce::String getValueString() const override;

    /** A note name sets its note; any other text is read as a normalised number. */
    void setValueFromString (const juce::String& text, bool notify) override;

private:
    JUCE_LEAK_DETECTOR (NoteParameter)
};
