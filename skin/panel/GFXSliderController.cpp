/*
 * Links a juce::Slider to its parameter both ways. A parameter change sets the slider without
 * notification, so nothing is written back; a user change arrives in valueChanged and is written
 * with setValueFromUser. Drag start and stop map to beginDrag and endDrag, and mouse events pass
 * through the EditorPressFilter. paint draws either the strip frame the subclass picks or the
 * imageless look.
 */
#include "skin/panel/GFXSliderController.h"
#include "skin/panel/ImagelessLook.h"

void GFXSliderController::parameterValueChanged (Parameter* parameter)
{
    // With dontSendNotification, valueChanged does not run, so the parameter's own change does not
    // come back as a user edit.
    if (parameter != nullptr)
        setValue (sliderValueFor (parameter->getNormalisedValue()), juce::dontSendNotification);
}

void GFXSliderController::paint (juce::Graphics& g)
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
                                 parameter != nullptr ? parameter->getText() : getUnlinkedValueText(),
                                 parameter != nullptr ? parameter->getName() : juce::String());
}

void GFXSliderController::mouseDown (const juce::MouseEvent& e)
{
    if (press.pressBegins (e))
        juce::Slider::mouseDown (e);
}

void GFXSliderController::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDrag (e);
}

void GFXSliderController::mouseUp (const juce::MouseEvent& e)
{
    if (press.pressEnds())
        juce::Slider::mouseUp (e);
}

void GFXSliderController::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::Slider::mouseDoubleClick (e);
}

// Taken off screen in the middle of a drag (the editor closed), the control hears no release.
void GFXSliderController::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();

    if (! isShowing())
        endDrag();
}

void GFXSliderController::valueChanged()
{
    auto* parameter = getParameter();

    if (parameter == nullptr)
        return;

    // During a drag the gesture opened in startedDragging is already running, so no extra gesture
    // is needed.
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

void GFXSliderController::startedDragging()
{
    // With no parameter linked, no gesture is opened.
    if (getParameter() != nullptr)
        beginDrag();
}

void GFXSliderController::stoppedDragging()
{
    endDrag();
}
