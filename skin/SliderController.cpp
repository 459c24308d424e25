#include "skin/SliderController.h"

using namespace juce;

SliderController::SliderController (const String& name)
    : Slider (name)
{
    setRange (0.0, 1.0, 1e-7);
}

SliderController::~SliderController()
{
    // The framework ends a drag still running while the slider dies, but by then only its own
    // empty stoppedDragging is left to call.
    if (gestureTarget != nullptr)
        gestureTarget->endChangeGesture();
}

void SliderController::parameterValueChanged (Parameter* parameter)
{
    setValue (parameter->getNormalisedValue(), dontSendNotification);
    updateText();
}

String SliderController::getTextFromValue (double value)
{
    if (auto* parameter = getParameter())
        return parameter->getText();

    return Slider::getTextFromValue (value);
}

void SliderController::valueChanged()
{
    setNormalisedValue (nullptr, (float) getValue());
}

void SliderController::startedDragging()
{
    if (gestureTarget != nullptr)
        return;

    gestureTarget = getParameter();

    if (gestureTarget != nullptr)
        gestureTarget->beginChangeGesture();
}

void SliderController::stoppedDragging()
{
    if (auto* target = std::exchange (gestureTarget, nullptr))
        target->endChangeGesture();
}
