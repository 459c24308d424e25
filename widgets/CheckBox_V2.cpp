/*
 * Draws a toggle button as a small square box with a tick drawable over it and the button text to
 * its right, and ties its toggle state to a boolean parameter. A parameter change sets the state
 * without notification. A click pushes the new state into the parameter inside a change gesture.
 * updateTick keeps the tick's visibility and alpha matched to the toggle and enabled states, and
 * resized and paintButton take their geometry from the height.
 */
#include "widgets/CheckBox_V2.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

CheckBox_V2::CheckBox_V2 (const String& buttonText)
    : TextButton (buttonText)
{
    // Each click flips the toggle state before clicked runs, so clicked reads the new state.
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);

    tick = DefaultLookAndFeel::getTickDrawable();

    if (tick != nullptr)
    {
        // The tick lies over the box, so it must not take clicks that belong to the button.
        tick->setInterceptsMouseClicks (false, false);
        addChildComponent (*tick);
    }

    updateTick();
}

void CheckBox_V2::setChecked (bool shouldBeChecked, NotificationType notification)
{
    setToggleState (shouldBeChecked, notification);
}

void CheckBox_V2::changeWidthToFitText (int height)
{
    if (height < 0)
        height = getHeight();

    const auto font = getLookAndFeel().getTextButtonFont (*this, height);
    // With height 20 and text 50 px wide the width is 50 + 24 = 74: the box and gap fill the first
    // 1.2 x height, which is where paintButton starts the text.
    setSize (font.getStringWidth (getButtonText()) + (int) (1.2 * height), height);
}

void CheckBox_V2::parameterValueChanged (Parameter* parameter)
{
    setToggleState (parameter->getBoolValue(), dontSendNotification);
}

void CheckBox_V2::clicked()
{
    // Only a click by the user reaches the parameter: hover and echoed parameter changes also
    // change the button's state, and writing then could overwrite a newer value.
    const ScopedChangeGesture gesture (*this);
    setBoolValue (getToggleState());
}

void CheckBox_V2::buttonStateChanged()
{
    updateTick();
}

void CheckBox_V2::enablementChanged()
{
    TextButton::enablementChanged();
    updateTick();
}

void CheckBox_V2::updateTick()
{
    if (tick == nullptr)
        return;

    tick->setAlpha (isEnabled() ? 1.0f : 0.5f);
    tick->setVisible (getToggleState());
}

void CheckBox_V2::resized()
{
    const int h = getHeight();

    // The tick fits a square inset 3 px, one pixel inside the box paintButton draws from 2 px; for
    // height 20 that is 14 x 14 at (3, 3).
    if (tick != nullptr)
        tick->setTransformToFit (Rectangle<float> (3.0f, 3.0f, (float) jmax (0, h - 6), (float) jmax (0, h - 6)),
                                 RectanglePlacement::centred);
}

void CheckBox_V2::paintButton (Graphics& g, bool isMouseOver, bool)
{
    const int h = getHeight();
    const Rectangle<int> box (2, 2, jmax (0, h - 4), jmax (0, h - 4));
    DefaultLookAndFeel::drawButtonBackgroundIn (g, *this, box, isMouseOver);

    if (getButtonText().isEmpty())
        return;

    const int x = (int) (1.2 * h);
    g.setFont (getLookAndFeel().getTextButtonFont (*this, h));
    g.setColour (findColour (Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.drawText (getButtonText(), x, 0, jmax (0, getWidth() - x), h, Justification::centredLeft, false);
}
