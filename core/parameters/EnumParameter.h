#pragma once

#include "core/parameters/IntParameter.h"

/** A choice among named items; the value is the item's position and the text its name. */
class EnumParameter : public IntParameter
{
public:
    /** Items come from itemText split at ";"; the value from defaultText (an item name or a
        normalised number). */
    EnumParameter (int index, const juce::String& name, const juce::String& itemText, const juce::String& defaultText);

    /** A copy of source's items and value under a new index and name. */
    EnumParameter (const EnumParameter& source, int newIndex, const juce::String& newName);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    /** The name of the current item; empty when the value is no item's position. */
    juce::String getValueString() const override;

    /** An exact item name selects that item; any other text is read as a normalised number. */
    void setValueFromString (const juce::String& text, bool notify) override;

    /** Replaces the items (when the text differs) and fits the range to them. Message thread. */
    void setItems (const juce::String& itemText);

    const juce::StringArray& getItems() const noexcept  { return items; }
    const juce::String& getItemText() const noexcept    { return itemText; }

private:
    void applyItems (const juce::String& newItemText, bool notify);

    juce::StringArray items;
    juce::String itemText;

    JUCE_LEAK_DETECTOR (EnumParameter)
};
