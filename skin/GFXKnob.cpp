/*
 * Drives a film-strip knob from a parameter and back: parameterValueChanged sets the slider
 * silently through sliderValueFor, and valueChanged writes user changes back through
 * normalisedFor. The slider's drag callbacks call beginDrag and endDrag around each drag. Each
 * mouse event reaches the slider only when the press filter lets that press through.
 */
#include "skin/GFXKnob.h"
#include "skin/ImagelessLook.h"

GFXKnob::GFXKnob()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A 0..1 range with no step matches the parameter's normalised scale, which the default
    // sliderValueFor and normalisedFor pass through unchanged.
    setRange (0.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
}

GFXKnob::~GFXKnob() = default;

void GFXKnob::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    setBounds (left, top, width, height);
    repaint();
}

void GFXKnob::parameterValueChanged (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (sliderValueFor (parameter->getNormalisedValue()), juce::dontSendNotification);
}

int GFXKnob::getFrameToDraw() const noexcept
{
    const auto range = getRange();
    // Maps the value to 0..1 within the slider's range, so subclasses with other ranges still pick
    // the right frame; a zero-length range gives 0. For example, range -1..1 with value 0 gives
    // 0.5.
    const auto proportion = range.getLength() > 0.0 ? (getValue() - range.getStart()) / range.getLength() : 0.0;
    return frameWhileBlinking (frameForValue ((float) proportion));
}

void GFXKnob::paint (juce::Graphics& g)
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
                                 parameter != nullptr ? parameter->getText() : juce::String::formatted ("%f", getValue()),
                                 parameter != nullptr ? parameter->getName() : juce::String());
}

void GFXKnob::mouseDown (const juce::MouseEvent& e)
{
    if (press.pressBegins (e))
        juce::Slider::mouseDown (e);
}

void GFXKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDrag (e);
}

void GFXKnob::mouseUp (const juce::MouseEvent& e)
{
    if (press.pressEnds())
        juce::Slider::mouseUp (e);
}

void GFXKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDoubleClick (e);
}

void GFXKnob::valueChanged()
{
    auto* parameter = getParameter();

    if (parameter == nullptr)
        return;

    // During a drag the change needs no gesture of its own, because the drag's begin and end
    // already frame it.
    if (isDragging())
    {
        setValueFromUser (normalisedFor (getValue()));
        return;
    }

    // A change outside a drag (the spring-back after release) is an edit of its own for the host.
    parameter->beginChangeGesture();
    setValueFromUser (normalisedFor (getValue()));
    parameter->endChangeGesture();
}

void GFXKnob::startedDragging()
{
    if (getParameter() != nullptr)
        beginDrag();
}

void GFXKnob::stoppedDragging()
{
    endDrag();
}

void GFXKnob::springBackTo (double value)
{
    setValue (value, juce::sendNotificationAsync);
}
