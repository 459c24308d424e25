/*
 * Common mouse and skin handling for the skin's image buttons. A press tracker gates the button's
 * mouse calls, and a drag brackets the edit of a linked parameter. The state strip and the click
 * attributes come from the skin element.
 */
#include "skin/GFXButtonBase.h"
#include "skin/SkinSource.h"

GFXButtonBase::GFXButtonBase (const juce::String& name)
    : juce::Button (name)
{
    setWantsKeyboardFocus (false);
}

void GFXButtonBase::mouseDown (const juce::MouseEvent& e)
{
    if (! press.pressBegins (e))
        return;

    // The calls below may lead to this button's deletion; the guard then becomes null and the rest
    // is skipped.
    const SafePointer<GFXButtonBase> self (this);

    if (pressEditsParameter() && getParameter() != nullptr)
        beginDrag();

    if (self != nullptr)
        juce::Button::mouseDown (e);
}

void GFXButtonBase::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Button::mouseDrag (e);
}

void GFXButtonBase::mouseUp (const juce::MouseEvent& e)
{
    if (! press.pressEnds())
        return;

    const SafePointer<GFXButtonBase> self (this);
    juce::Button::mouseUp (e);

    // Ends the drag after the button's own release handling, so a click on release falls within
    // the drag.
    if (self != nullptr)
        endDrag();
}

void GFXButtonBase::tellValueChanged()
{
    callListeners ([this] (GUIController::Listener& l) { l.controllerValueChanged (this); });
}

int GFXButtonBase::readStateStrip (const juce::XmlElement& element, SkinSource& source, int numStates)
{
    const int style = element.getStringAttribute ("style", "2D") == "3D" ? style3D : style2D;

    if (auto* gfx = findChild (element, "gfx"))
        setImage (source.loadImage (gfx->getStringAttribute ("resource")), style == style3D ? 2 * numStates : numStates);

    return style;
}

void GFXButtonBase::readClickAttributes (const juce::XmlElement& element)
{
    setTriggeredOnMouseDown (element.getStringAttribute ("clickEvent", "onRelease") == "onPress");
    setRadioGroupId (element.getIntAttribute ("radioGroupId", 0), juce::sendNotification);
}
