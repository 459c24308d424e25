/*
 * Runs the film-strip buttons' mouse events through an EditorPressFilter and wraps
 * parameter-editing presses in beginDrag and endDrag. It also reads the skin attributes the button
 * family shares. mouseDown decides once per press, and mouseDrag and mouseUp follow that decision.
 * parentHierarchyChanged ends a gesture left open when the button leaves the screen.
 */
#include "skin/panel/GFXButtonBase.h"
#include "skin/archive/SkinSource.h"

#include <limits>

GFXButtonBase::GFXButtonBase (const juce::String& name)
    : juce::Button (name)
{
    setWantsKeyboardFocus (false);
}

void GFXButtonBase::mouseDown (const juce::MouseEvent& e)
{
    if (! press.pressBegins (e))
        return;

    // Starting the gesture or the base press handling may run code that deletes this button; the
    // SafePointer then reads null and nothing more is touched.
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
    // The click this release fires may delete the button, so endDrag runs only if it survived.
    juce::Button::mouseUp (e);

    if (self != nullptr)
        endDrag();
}

// Taken off screen in the middle of a press (the editor closed), the button hears no release.
void GFXButtonBase::parentHierarchyChanged()
{
    juce::Button::parentHierarchyChanged();

    if (! isShowing())
        endDrag();
}

void GFXButtonBase::tellValueChanged()
{
    callListeners ([this] (GUIController::Listener& l) { l.controllerValueChanged (this); });
}

int GFXButtonBase::readStateStrip (const juce::XmlElement& element, SkinSource& source, int numStates)
{
    // Only the exact text "3D" picks the two-frame style; "3d" or anything else means 2D.
    const int style = element.getStringAttribute ("style", "2D") == "3D" ? style3D : style2D;

    if (auto* gfx = findChild (element, "gfx"))
    {
        // Computed in 64 bits and capped at the int maximum so a huge state count cannot overflow.
        // For example, 3 states in 3D ask for 6 frames.
        const auto frames = (juce::int64) numStates * (style == style3D ? 2 : 1);
        setImage (source.loadImage (gfx->getStringAttribute ("resource")),
                  (int) juce::jmin (frames, (juce::int64) std::numeric_limits<int>::max()));
    }

    return style;
}

void GFXButtonBase::readClickAttributes (const juce::XmlElement& element)
{
    // Only the exact text "onPress" fires on the press; any other value fires on release.
    setTriggeredOnMouseDown (element.getStringAttribute ("clickEvent", "onRelease") == "onPress");
    setRadioGroupId (element.getIntAttribute ("radioGroupId", 0), juce::sendNotification);
}
