/*
 * An IntParameter fixed to 0..127 whose value text is a note name, read and written through the
 * NoteNames functions.
 */
#include "core/parameters/NoteParameter.h"
#include "core/parameters/NumberText.h"
#include "core/parameters/NoteNames.h"

// parseNoteName returns -1 for text that is not a note name, and jmax turns that into note 0.
NoteParameter::NoteParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : IntParameter (parameterIndex, parameterName, 0, 127, juce::jmax (0, parseNoteName (defaultText)))
{
}

NoteParameter::NoteParameter (const NoteParameter& source, int newIndex, const juce::String& newName)
    : IntParameter (source, newIndex, newName)
{
}

Parameter* NoteParameter::clone (int newIndex, const juce::String& newName) const
{
    return new NoteParameter (*this, newIndex, newName);
}

juce::String NoteParameter::getValueString() const
{
    return getNoteName (getIntValue());
}

void NoteParameter::setValueFromString (const juce::String& text, bool notify)
{
    const auto note = parseNoteName (text);

    if (note >= 0)
        setIntValue (note, notify);
    else
        setNormalisedValue (NumberText::readFloat (text), notify);
}
