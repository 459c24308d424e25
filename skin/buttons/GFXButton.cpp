/*
 * Implements a skin push button that picks one of three event ids from the click's modifiers,
 * copies toggle changes into a linked parameter, and paints either an image frame or a grey box
 * with its caption. configure lets the base configure read the element first, and only then
 * applies the bounds and the button options.
 */
#include "skin/buttons/GFXButton.h"
#include "widgets/DefaultLookAndFeel.h"

GFXButton::GFXButton (const juce::String& name)
    : GFXButtonBase (name)
{
    setClickingTogglesState (false);

    // A named button is as wide as its name at 12 px plus 8 px of padding, so a name 40 px wide
    // gives 48 by 18; an unnamed one is an 18 px square.
    if (name.isNotEmpty())
        setSize ((int) DefaultLookAndFeel::getDefaultFont().withHeight (12.0f).getStringWidthFloat (name) + 8, 18);
    else
        setSize (18, 18);
}

GFXButton::~GFXButton() = default;

void GFXButton::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);

    if (element.getTagName().equalsIgnoreCase ("Button"))
    {
        // A linked button fires on press, inside the gesture its press opens.
        const bool onPress = element.getStringAttribute ("clickEvent", "onRelease") == "onPress";
        // A linked parameter forces mouse-down triggering even when the element asks for
        // "onRelease".
        setTriggeredOnMouseDown (onPress || getParameter() != nullptr);

        // The first repeat comes after 1000 ms and then one every 100 ms; -1 keeps that rate from
        // speeding up.
        if (element.getStringAttribute ("autorepeat", "no") == "yes")
            setRepeatSpeed (1000, 100, -1);
    }

    setBounds (left, top, width, height);
    setParamReset (false);
    repaint();
}

// Types other than these three are ignored, and a repeated type replaces the earlier id and title.
void GFXButton::addAction (const juce::String& type, int eventId, const juce::String& eventTitle)
{
    if (type == "onClick")
    {
        onClickEvent = eventId;
        onClickEventName = eventTitle;
    }
    else if (type == "onClickWithCtrl")
    {
        onClickWithCtrlEvent = eventId;
        onClickWithCtrlEventName = eventTitle;
    }
    else if (type == "onRightClick")
    {
        onRightClickEvent = eventId;
        onRightClickEventName = eventTitle;
    }
}

void GFXButton::clicked (const juce::ModifierKeys& modifiers)
{
    // A Command-click fires only its own event, never the plain one.
    if (modifiers.isCommandDown())
    {
        if (onClickWithCtrlEvent != -1)
            fireEvent (onClickWithCtrlEvent);
    }
    else if (modifiers.isRightButtonDown() && onRightClickEvent != -1)
    {
        fireEvent (onRightClickEvent);
    }
    else if (onClickEvent != -1)
    {
        fireEvent (onClickEvent);
    }
}

void GFXButton::buttonStateChanged()
{
    const bool state = getToggleState();

    // JUCE also calls this on hover and press changes, so the parameter is written only when one
    // is linked and the toggle state really differs from the last one seen; lastToggleState is
    // updated on both paths.
    if (auto* parameter = getParameter(); parameter != nullptr && state != lastToggleState)
    {
        lastToggleState = state;
        parameter->setBoolValue (state, true);
        tellValueChanged();
        return;
    }

    lastToggleState = state;
}

void GFXButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The pressed look needs the pointer still over the button, so dragging off while held shows
    // frame 0.
    const bool pressed = isMouseOver && isButtonDown;

    if (hasImage())
    {
        drawFrame (g, frameWhileBlinking (pressed ? 1 : 0));
        return;
    }

    g.fillAll (juce::Colour::greyLevel (pressed ? 0.4f : 0.9f));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
    g.setColour (isEnabled() ? juce::Colours::black : juce::Colour (0xff808080));
    g.setFont (DefaultLookAndFeel::getDefaultFont().withHeight (12.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
