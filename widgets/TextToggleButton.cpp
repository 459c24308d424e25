/*
 * Keeps the caption of a click-toggled button in step with its state, showing onText when on and
 * offText when off.
 */
#include "widgets/TextToggleButton.h"

using namespace juce;

TextToggleButton::TextToggleButton (const String& on, const String& off)
    : onText (on), offText (off)
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    // Sets the initial caption to match the initial off state.
    buttonStateChanged();
}

void TextToggleButton::buttonStateChanged()
{
    setButtonText (getToggleState() ? onText : offText);
}
