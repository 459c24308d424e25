/*
 * Implements a skin button that shows one of several states taken from its parameter and fires
 * events on clicks, never editing the parameter. configure reads the binding, position and size,
 * then the state count and the strip. parameterValueChanged maps the normalised value to a state
 * index, which getFrameFor turns into a strip frame. The timer returns the shown state to 0 and
 * stops, so each start resets it once.
 */
#include "skin/buttons/GFXMultiStateButton.h"
#include "skin/archive/SkinSource.h"

#include <cmath>

GFXMultiStateButton::GFXMultiStateButton()
    : GFXButtonBase ({})
{
    setClickingTogglesState (false);
}

GFXMultiStateButton::~GFXMultiStateButton()
{
    stopTimer();
}

void GFXMultiStateButton::configure (const juce::XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());
    readPosition (element);
    readSize (element);

    if (element.getTagName().equalsIgnoreCase ("MultiStateButton"))
    {
        // Counts under 2 keep the current value and larger ones are capped: "1" leaves 2, and
        // "100000" gives 65536. Because states stays at least 2, the divisions by states - 1 below
        // never divide by zero.
        if (const int wanted = element.getIntAttribute ("states", 2); wanted >= 2)
            states = juce::jmin (wanted, maxStates);

        style = readStateStrip (element, source, states);
        readClickAttributes (element);
    }

    repaint();
}

void GFXMultiStateButton::addAction (const juce::String& type, int eventId, const juce::String&)
{
    if (type == "onClick")
        onClickEvent = eventId;
    else if (type == "onClickWithCtrl")
        onClickWithCtrlEvent = eventId;
    else if (type == "onClickWithShift")
        onClickWithShiftEvent = eventId;
    else if (type == "onRightClick")
        onRightClickEvent = eventId;
}

void GFXMultiStateButton::parameterValueChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    const float n = juce::jlimit (0.0f, 1.0f, parameter->getNormalisedValue());
    // Rounds to the nearest state: with 4 states, 0.5 gives floor(2.0) = 2 and 0.4 gives
    // floor(1.7) = 1. The clamp keeps the index between 0 and states - 1.
    const int newIndex = (int) std::floor (n * (float) (states - 1) + 0.5f);

    if (newIndex != stateIndex)
    {
        stateIndex = newIndex;
        repaint();
    }
}

void GFXMultiStateButton::clicked (const juce::ModifierKeys& modifiers)
{
    // The "onClickWithShift" and "onRightClick" actions are kept but not fired: the editor owns
    // Shift and right-button clicks on every control.
    if (modifiers.isShiftDown() || modifiers.isPopupMenu())
        return;

    // Unlike GFXButton, a Command-click with no Command event falls back to the plain onClick
    // event.
    if (modifiers.isCommandDown() && onClickWithCtrlEvent != -1)
        fireEvent (onClickWithCtrlEvent);
    else if (onClickEvent != -1)
        fireEvent (onClickEvent);
}

int GFXMultiStateButton::getFrameFor (bool isMouseOver, bool isButtonDown) const noexcept
{
    const bool pressed = isMouseOver && isButtonDown;
    // In 3D, state 2 pressed is frame 5; in 2D the press is not shown.
    return style == style3D ? 2 * stateIndex + (pressed ? 1 : 0) : stateIndex;
}

void GFXMultiStateButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (hasImage())
    {
        drawFrame (g, frameWhileBlinking (getFrameFor (isMouseOver, isButtonDown)));
        return;
    }

    const bool pressed = isMouseOver && isButtonDown;
    const juce::Rectangle<int> box (juce::jmax (0, (getWidth() - 16) / 2), juce::jmax (0, (getHeight() - 16) / 2), 16, 16);

    g.setColour (juce::Colour::greyLevel (pressed ? 0.4f : 0.9f));
    g.fillRect (box);
    g.setColour (juce::Colours::black);
    g.drawRect (box, 1);

    // The dot grows from 2 px at state 0 to 12 px at the last state, so state 1 of 3 gets 7 px.
    const float diameter = (float) stateIndex / (float) (states - 1) * 10.0f + 2.0f;
    g.fillEllipse (box.toFloat().withSizeKeepingCentre (diameter, diameter));
}

void GFXMultiStateButton::timerCallback()
{
    stopTimer();

    if (stateIndex != 0)
    {
        stateIndex = 0;
        repaint();
    }
}
