/*
 * An IntParameter whose range is fitted to a ';'-separated item list, so the value is an item
 * position and the text is that item's name. Text input matches an item name first and otherwise
 * falls back to a normalised number.
 */
#include "core/parameters/EnumParameter.h"
#include "core/parameters/NumberText.h"

EnumParameter::EnumParameter (int parameterIndex, const juce::String& parameterName,
                              const juce::String& newItemText, const juce::String& defaultText)
    : IntParameter (parameterIndex, parameterName, 0, 1, 0)
{
    applyItems (newItemText, false);
    EnumParameter::setValueFromString (defaultText, false);
}

EnumParameter::EnumParameter (const EnumParameter& source, int newIndex, const juce::String& newName)
    : IntParameter (source, newIndex, newName),
      items (source.items),
      itemText (source.itemText)
{
}

Parameter* EnumParameter::clone (int newIndex, const juce::String& newName) const
{
    return new EnumParameter (*this, newIndex, newName);
}

juce::String EnumParameter::getValueString() const
{
    // StringArray returns an empty string for an out-of-range index, which gives the documented
    // empty text.
    return items[getIntValue()];
}

void EnumParameter::setValueFromString (const juce::String& text, bool notify)
{
    // indexOf compares case-sensitively, so "low" does not select "Low".
    const auto position = items.indexOf (text);

    if (position >= 0)
        setIntValue (position, notify);
    else
        setNormalisedValue (NumberText::readFloat (text), notify);
}

void EnumParameter::setItems (const juce::String& newItemText)
{
    applyItems (newItemText, true);
}

void EnumParameter::applyItems (const juce::String& newItemText, bool notify)
{
    // Identical text changes nothing, not even the range bounds.
    if (newItemText == itemText)
        return;

    itemText = newItemText;
    // With no quote characters, "Low;Mid;High" splits into three items, so the range becomes 0..2.
    items = juce::StringArray::fromTokens (itemText, ";", "");

    applyMinimum (0, notify);
    applyMaximum (items.size() - 1, notify);
}
