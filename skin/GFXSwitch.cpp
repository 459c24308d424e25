/*
 * Binds a slider, rotary or linear by its style, to a parameter's normalised value and draws the
 * matching film-strip frame. configure reads bounds, style and thumb after the base configuration.
 * The parameter pushes values in without notification, and user changes go back through
 * valueChanged, with drags bracketed by beginDrag and endDrag. Mouse events pass to the slider
 * only when the press filter accepts the press.
 */
#include "skin/GFXSwitch.h"
#include "skin/ImagelessLook.h"

namespace
{
// Any kind other than vertical or horizontal, rotary included, becomes a vertical-drag rotary.
juce::Slider::SliderStyle sliderStyleFor (int kind)
{
    switch (kind)
    {
        case GFXSwitch::vertical:   return juce::Slider::LinearVertical;
        case GFXSwitch::horizontal: return juce::Slider::LinearHorizontal;
        default:                    return juce::Slider::RotaryVerticalDrag;
    }
}
}

GFXSwitch::GFXSwitch()
{
    setLookAndFeel (&lookAndFeel);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (sliderStyleFor (styleKind));
    // The slider value is the normalised value itself, in steps of 0.001, so valueChanged and
    // parameterValueChanged need no conversion.
    setRange (0.0, 1.0, 0.001);
    setValue (0.0, juce::dontSendNotification);
}

GFXSwitch::~GFXSwitch()
{
    // The look and feel is a member, so the slider must stop using it before the members are
    // destroyed.
    setLookAndFeel (nullptr);
}

void GFXSwitch::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    setBounds (left, top, width, height);

    const auto style = element.getStringAttribute ("style");

    // An absent or unknown style leaves the current style as it is.
    if (style.equalsIgnoreCase ("Rotary"))
        setStyle (rotary);
    else if (style.equalsIgnoreCase ("Horizontal"))
        setStyle (horizontal);
    else if (style.equalsIgnoreCase ("Vertical"))
        setStyle (vertical);

    // Without a thumb attribute the current radius is kept, but the layout is still redone.
    setThumb (element.getIntAttribute ("thumb", thumb));

    // A fader is reset by a double-click only when the skin asks for it; a rotary switch keeps
    // the usual default.
    if (styleKind != rotary && ! element.hasAttribute ("paramReset"))
        setParamReset (false);

    repaint();
}

void GFXSwitch::setStyle (int kind)
{
    styleKind = kind;
    setSliderStyle (sliderStyleFor (kind));
    repaint();
}

void GFXSwitch::setThumb (int radius)
{
    // The track's ends move with the thumb, so the slider lays itself out again.
    thumb = radius;
    resized();
}

void GFXSwitch::parameterValueChanged (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (parameter->getNormalisedValue(), juce::dontSendNotification);
}

int GFXSwitch::getFrameToDraw() const noexcept
{
    // A disabled switch always shows frame 0, whatever its value.
    if (! isEnabled())
        return 0;

    return frameWhileBlinking (frameForValue ((float) getValue()));
}

void GFXSwitch::paint (juce::Graphics& g)
{
    if (hasImage())
    {
        drawFrame (g, getFrameToDraw());
        return;
    }

    ImagelessLook::drawOutline (g, getLocalBounds());
    juce::Slider::paint (g);

    auto* parameter = getParameter();
    ImagelessLook::drawCaptions (g, getLocalBounds(),
                                 parameter != nullptr ? parameter->getText() : juce::String (getValue()),
                                 parameter != nullptr ? parameter->getName() : juce::String());
}

void GFXSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (press.pressBegins (e))
        juce::Slider::mouseDown (e);
}

void GFXSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDrag (e);
}

void GFXSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (press.pressEnds())
        juce::Slider::mouseUp (e);
}

void GFXSwitch::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDoubleClick (e);
}

void GFXSwitch::valueChanged()
{
    if (getParameter() != nullptr)
        setValueFromUser ((float) getValue());
}

void GFXSwitch::startedDragging()
{
    if (getParameter() != nullptr)
        beginDrag();
}

void GFXSwitch::stoppedDragging()
{
    endDrag();
}
