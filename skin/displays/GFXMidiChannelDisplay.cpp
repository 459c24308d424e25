/*
 * A rotary slider that shows a MIDI channel, either as a frame of the skin's film strip or,
 * without an image, as "ALL" or 1 to 16 in an outlined box. Parameter changes come in through
 * parameterValueChanged and move the slider silently. User drags go out through valueChanged to
 * setValueFromUser, inside beginDrag and endDrag. A press with shift or the popup-menu button is
 * swallowed for its whole length.
 */
#include "skin/displays/GFXMidiChannelDisplay.h"
#include "widgets/DefaultLookAndFeel.h"

#include <cmath>

GFXMidiChannelDisplay::GFXMidiChannelDisplay()
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // A continuous 0..1 range, the same scale as the parameter's normalised value.
    setRange (0.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
}

GFXMidiChannelDisplay::~GFXMidiChannelDisplay()
{
    // Called whether a drag is open or not, just as stoppedDragging calls it.
    endDrag();
}

void GFXMidiChannelDisplay::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    setBounds (left, top, width, height);
}

void GFXMidiChannelDisplay::parameterValueChanged (Parameter* parameter)
{
    if (parameter != nullptr)
    {
        // dontSendNotification keeps valueChanged from firing, so a value coming from the
        // parameter is not written back to it.
        setValue (parameter->getNormalisedValue(), juce::dontSendNotification);
        repaint();
    }
}

int GFXMidiChannelDisplay::channelForValue (double value) noexcept
{
    // Rounds to the nearest sixteenth. For example, 0.5 gives 8.5, which floors to 8; 0.03 gives
    // 0.98, which floors to 0 and shows "ALL"; 1.0 gives 16.
    return juce::jlimit (0, 16, (int) std::floor (value * 16.0 + 0.5));
}

int GFXMidiChannelDisplay::getFrameToDraw() const noexcept
{
    if (! isEnabled() || framesNum < 2)
        return 0;

    // Frame 0 is kept for the disabled state, so values 0..1 spread over frames 1 to framesNum-1.
    // With 18 frames, 0 gives 1, 0.5 gives floor(8.5)+1 = 9, and 1 gives 17.
    const int frame = (int) std::floor (getValue() * (double) (framesNum - 2) + 0.5) + 1;
    return frameWhileBlinking (juce::jlimit (1, framesNum - 1, frame));
}

void GFXMidiChannelDisplay::paint (juce::Graphics& g)
{
    if (hasImage())
    {
        drawFrame (g, getFrameToDraw());
        return;
    }

    // The text is three quarters of the control's height.
    g.setFont (DefaultLookAndFeel::getDefaultFont().withHeight ((float) getHeight() * 0.75f));
    g.setColour (isEnabled() ? juce::Colours::black : juce::Colour::greyLevel (0.7f));
    g.drawRect (getLocalBounds(), 1);

    const int channel = channelForValue (getValue());
    g.drawFittedText (channel == 0 ? juce::String ("ALL") : juce::String (channel),
                      3, 0, getWidth() - 6, getHeight(), juce::Justification::centred, 1);
}

// Shift and the right button belong to the editor (reset, parameter information): such a press,
// and the drag that follows it, never moves the control.
void GFXMidiChannelDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Remembered for the rest of the press, so the drag, double click and release that follow are
    // dropped as well.
    pressIgnored = e.mods.isShiftDown() || e.mods.isPopupMenu();

    if (! pressIgnored)
        juce::Slider::mouseDown (e);
}

void GFXMidiChannelDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressIgnored)
        juce::Slider::mouseDrag (e);
}

void GFXMidiChannelDisplay::mouseUp (const juce::MouseEvent& e)
{
    // The flag is cleared at the release, so the next press starts fresh whichever way this one
    // went.
    if (! std::exchange (pressIgnored, false))
        juce::Slider::mouseUp (e);
}

void GFXMidiChannelDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! pressIgnored)
        juce::Slider::mouseDoubleClick (e);
}

void GFXMidiChannelDisplay::valueChanged()
{
    if (getParameter() != nullptr)
        setValueFromUser ((float) getValue());
}

void GFXMidiChannelDisplay::startedDragging()
{
    if (getParameter() != nullptr)
        beginDrag();
}

void GFXMidiChannelDisplay::stoppedDragging()
{
    endDrag();
}
