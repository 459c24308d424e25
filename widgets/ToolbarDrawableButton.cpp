/*
 * A toolbar button whose icon comes from DefaultLookAndFeel by id, recoloured with the button's
 * text colour. A change of look-and-feel or parent rebuilds the icon, and clicks and parameter
 * updates keep the toggle state and the bound parameter in step.
 */
#include "widgets/ToolbarDrawableButton.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

ToolbarDrawableButton::ToolbarDrawableButton (const String& name, int iconIdToUse)
    : DrawableButton (name, DrawableButton::ImageRaw),
      iconId (iconIdToUse)
{
    setWantsKeyboardFocus (false);
    // The constructor runs applyIcon directly, so the icon exists before any look-and-feel
    // callback arrives.
    applyIcon();
}

void ToolbarDrawableButton::applyIcon()
{
    // Rebuilt from the black original each time, so the icon can be recoloured more than once.
    auto icon = DefaultLookAndFeel::getIconDrawable (iconId);

    // A black-to-text-colour swap is only done when the table returns an icon for the id.
    if (icon != nullptr)
        icon->replaceColour (Colours::black, findColour (DrawableButton::textColourId));

    setImages (icon.get());
}

void ToolbarDrawableButton::lookAndFeelChanged()
{
    DrawableButton::lookAndFeelChanged();
    look.changed (*this);
    applyIcon();
}

void ToolbarDrawableButton::parentHierarchyChanged()
{
    DrawableButton::parentHierarchyChanged();
    // Reparenting rebuilds the icon only when look.changed reports a different look, so the icon
    // takes the new parent's text colour.
    if (look.changed (*this))
        applyIcon();
}

void ToolbarDrawableButton::parameterValueChanged (Parameter* parameter)
{
    // Sets the toggle without a notification, so a parameter update never triggers clicked and
    // writes itself back.
    setToggleState (parameter->getBoolValue(), dontSendNotification);
}

void ToolbarDrawableButton::clicked()
{
    const ScopedChangeGesture gesture (*this);
    setBoolValue (getToggleState());
}

void ToolbarDrawableButton::paintButton (Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // A plain button stays transparent until the mouse is over it or it is pressed, while a toggle
    // button always draws its on or off background.
    if (! getClickingTogglesState() && ! isMouseOver && ! isButtonDown)
        return;

    getLookAndFeel().drawButtonBackground (g, *this,
                                           findColour (getToggleState() ? TextButton::buttonOnColourId
                                                                        : TextButton::buttonColourId),
                                           isMouseOver, isButtonDown);
}
