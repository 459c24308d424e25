/*
 * Binds a widget to a list of parameters and keeps it in step with them. `addParameter` shows the
 * value at once and registers for asynchronous changes, each of which goes to
 * `parameterValueChanged`. The setters and gestures act on `target`: the parameter given if it is
 * bound, otherwise the first bound one. `ScopedChangeGesture` fixes that target once, for both
 * ends of a gesture.
 */
#include "core/binding/ParameterController.h"

ParameterController::~ParameterController()
{
    // Every bound parameter is detached, so none calls back into the destroyed widget.
    for (auto* p : parameters)
        p->removeAsyncListener (this);
}

void ParameterController::addParameter (Parameter* parameter)
{
    if (parameter == nullptr || parameters.contains (parameter) || ! acceptsParameter (parameter))
        return;

    parameters.add (parameter);
    // The order matters: `parameterAdded` runs first, then the value is shown directly, and the
    // listener is registered last.
    parameterAdded (parameter);
    parameterValueChanged (parameter);
    parameter->addAsyncListener (this);
}

Parameter* ParameterController::getParameter (int position) const
{
    // `juce::Array`'s `operator[]` gives null for a position out of range, including on an empty
    // list.
    return parameters[position];
}

bool ParameterController::hasParameter (Parameter* parameter) const
{
    return parameter != nullptr && parameters.contains (parameter);
}

void ParameterController::parameterChanged (Parameter* parameter)
{
    parameterValueChanged (parameter);
}

Parameter* ParameterController::target (Parameter* parameter) const
{
    if (parameters.isEmpty())
        return nullptr;

    // For example, with A and B bound, target(B) is B, while target(C) and target(null) both give
    // A.
    return hasParameter (parameter) ? parameter : parameters.getFirst();
}

void ParameterController::setNormalisedValue (Parameter* parameter, float value)
{
    if (auto* p = target (parameter))
        p->setNormalisedValue (value, true);
}

void ParameterController::setIntValue (int value, Parameter* parameter)
{
    if (auto* p = target (parameter))
        p->setIntValue (value, true);
}

void ParameterController::setBoolValue (bool value, Parameter* parameter)
{
    if (auto* p = target (parameter))
        p->setBoolValue (value, true);
}

void ParameterController::beginChangeGesture (Parameter* parameter)
{
    if (auto* p = target (parameter))
        p->beginChangeGesture();
}

void ParameterController::endChangeGesture (Parameter* parameter)
{
    if (auto* p = target (parameter))
        p->endChangeGesture();
}

ParameterController::ScopedChangeGesture::ScopedChangeGesture (const ParameterController& controller,
                                                               Parameter* parameter)
    : target (controller.target (parameter))
{
    if (target != nullptr)
        target->beginChangeGesture();
}

ParameterController::ScopedChangeGesture::~ScopedChangeGesture()
{
    if (target != nullptr)
        target->endChangeGesture();
}
