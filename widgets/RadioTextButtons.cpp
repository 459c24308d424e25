/*
 * Builds a vertical stack of text buttons, one for each item name of an EnumParameter, and binds
 * it to that parameter. A click goes through buttonClicked to setSelectedIndex, which toggles only
 * the clicked button, writes its index through setIntValue and notifies the listeners. A change of
 * the parameter comes back through parameterValueChanged to the same method. The component's
 * height follows the border and the number of buttons, and resized stacks the buttons inside the
 * border.
 */
#include "widgets/RadioTextButtons.h"
#include "core/parameters/EnumParameter.h"

using namespace juce;

namespace
{
constexpr int buttonHeight = 20;
}

RadioTextButtons::RadioTextButtons (EnumParameter* parameter)
{
    if (parameter == nullptr)
        return;

    for (auto& name : parameter->getItems())
    {
        // Buttons are added in the parameter's item order, so a button's position equals the
        // enumerated value it stands for.
        auto* b = buttons.add (new TextButton (name));
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        b->setColour (TextButton::buttonColourId, Colour (0xffd0d0d0));
        b->setColour (TextButton::textColourOffId, Colour (0xff282828));
        b->setColour (TextButton::buttonOnColourId, Colour (0xffeb6e2a));
        b->setColour (TextButton::textColourOnId, Colour (0xffffffff));
        addAndMakeVisible (b);
    }

    updateHeight();
    addParameter (parameter);
}

RadioTextButtons::~RadioTextButtons()
{
    for (auto* b : buttons)
        b->removeListener (this);
}

void RadioTextButtons::updateHeight()
{
    // Example: a border of 2 at top and bottom with 4 buttons gives a height of 2 + 80 + 2 = 84.
    // Without buttons, the size is left as it is.
    if (! buttons.isEmpty())
        setSize (getWidth(), border.getTop() + buttonHeight * buttons.size() + border.getBottom());
}

void RadioTextButtons::setBorder (BorderSize<int> newBorder)
{
    if (newBorder != border)
    {
        border = newBorder;
        updateHeight();
        resized();
        repaint();
    }
}

int RadioTextButtons::getSelectedIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.getUnchecked (i)->getToggleState())
            return i;

    return -1;
}

void RadioTextButtons::setSelectedIndex (int index, bool notify)
{
    // A value that is already shown writes nothing and notifies no one, which also ends the round
    // trip through the parameter.
    if (index == getSelectedIndex())
        return;

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setToggleState (i == index, dontSendNotification);

    setIntValue (index);

    if (notify)
        listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.radioTextButtonsChanged (this); });
}

void RadioTextButtons::addListener (Listener* l) { listeners.add (l); }
void RadioTextButtons::removeListener (Listener* l) { listeners.remove (l); }

void RadioTextButtons::buttonClicked (Button* button)
{
    SafePointer<RadioTextButtons> safeThis (this);

    {
        // The gesture scope ends before the clicked notification, so that notification arrives
        // after the change is complete. A listener of the change may delete this component, which
        // the check below catches.
        const ScopedChangeGesture gesture (*this);
        setSelectedIndex (buttons.indexOf (static_cast<TextButton*> (button)), true);
    }

    if (safeThis == nullptr)
        return;

    // Sent on every click, even when the clicked button was already selected and nothing changed.
    listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.radioTextButtonsClicked (this); });
}

void RadioTextButtons::parameterValueChanged (Parameter* parameter)
{
    setSelectedIndex (parameter->getIntValue(), true);
}

void RadioTextButtons::paint (Graphics& g)
{
    // The black fill stays visible only in the border strips around the grey inner area.
    g.fillAll (Colours::black);
    g.setColour (Colour (0xffd0d0d0));
    g.fillRect (border.subtractedFrom (getLocalBounds()));
}

void RadioTextButtons::resized()
{
    const int w = getWidth() - border.getLeftAndRight();

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (border.getLeft(), border.getTop() + buttonHeight * i, w, buttonHeight);
}
