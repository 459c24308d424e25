/*
 * Implements the skin's on/off button. JUCE flips the toggle state on each click, and clicked then
 * writes that state to the boolean parameter, notifies, and may fire the Command event. Parameter
 * changes come back through parameterValueChanged without notification, so they do not re-enter
 * clicked. Painting picks a strip frame from the style, or draws captions and a square.
 */
#include "skin/buttons/GFXToggleButton.h"
#include "skin/archive/SkinSource.h"
#include "skin/panel/ImagelessLook.h"

GFXToggleButton::GFXToggleButton()
    : GFXButtonBase ({})
{
    setClickingTogglesState (true);
}

GFXToggleButton::~GFXToggleButton() = default;

void GFXToggleButton::configure (const juce::XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());
    readPosition (element);
    readSize (element);

    if (element.getTagName().equalsIgnoreCase ("ToggleButton"))
    {
        style = readStateStrip (element, source, 2);
        readClickAttributes (element);
        setParamReset (readBoolAttribute (element, "paramReset", false));
    }

    repaint();
}

void GFXToggleButton::addAction (const juce::String& type, int eventId, const juce::String&)
{
    if (type == "onClickWithCtrl")
        onClickWithCtrlEvent = eventId;
}

void GFXToggleButton::parameterValueChanged (Parameter* parameter)
{
    if (parameter != nullptr)
        setToggleState (parameter->getBoolValue(), juce::dontSendNotification);
}

void GFXToggleButton::clicked (const juce::ModifierKeys& modifiers)
{
    // Writing the parameter or notifying may delete this button; the guard then skips the Command
    // event.
    const SafePointer<GFXToggleButton> self (this);

    if (auto* parameter = getParameter())
    {
        parameter->setBoolValue (getToggleState(), true);
        tellValueChanged();
    }

    // A Command-click still toggles and writes the parameter before it fires its own event.
    if (self != nullptr && modifiers.isCommandDown() && onClickWithCtrlEvent != -1)
        fireEvent (onClickWithCtrlEvent);
}

int GFXToggleButton::getFrameFor (bool isMouseOver, bool isButtonDown) const noexcept
{
    const bool on = getToggleState();

    if (style == style3D)
        return (on ? 2 : 0) + (isMouseOver && isButtonDown ? 1 : 0);

    return on ? 1 : 0;
}

void GFXToggleButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (hasImage())
    {
        drawFrame (g, frameWhileBlinking (getFrameFor (isMouseOver, isButtonDown)));
        return;
    }

    const bool on = getToggleState();
    auto* parameter = getParameter();

    ImagelessLook::drawOutline (g, getLocalBounds());
    ImagelessLook::drawCaptions (g, getLocalBounds(), on ? "On" : "Off",
                                 parameter != nullptr ? parameter->getName() : juce::String());

    // The side is 75 % of the smaller of height minus 32 and width, and never negative: a 60 by 80
    // control gets min(48, 60) × 0.75 = 36.
    const float side = juce::jmax (0.0f, 0.75f * (float) juce::jmin (getHeight() - 32, getWidth()));
    const auto square = getLocalBounds().toFloat().withSizeKeepingCentre (side, side);

    g.setColour (juce::Colours::black);

    // A disabled button that is on shows the outline, the same as off.
    if (on && isEnabled())
        g.fillRect (square);
    else
        g.drawRect (square, 1.0f);
}
