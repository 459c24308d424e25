#pragma once

#include "core/parameters/Parameter.h"

/** Binds an ordinary widget (button, check box, combo box, slider) to one or more parameters.

    The widget hears of every value change on the message thread through parameterValueChanged,
    however the value changed, and writes the user's own changes with the setters here, which
    notify the parameter's listeners (the host among them).
*/
class ParameterController : public Parameter::Listener
{
public:
    ParameterController() = default;
    ~ParameterController() override;

    /** Binds a parameter: ignored when null, already bound or not accepted; otherwise the widget
        shows its value at once and follows it from then on. */
    void addParameter (Parameter* parameter);

    /** The bound parameter at a position, or null. */
    Parameter* getParameter (int position = 0) const;
    /** True when the parameter is non-null and bound here. */
    bool hasParameter (Parameter* parameter) const;
    int getNumParameters() const noexcept { return parameters.size(); }

    /** Whether the widget can show this parameter; true by default. */
    virtual bool acceptsParameter (Parameter*) { return true; }
    /** Called on the message thread when a bound parameter's value changed. */
    virtual void parameterValueChanged (Parameter* parameter) = 0;
    /** Called once when a parameter has been bound. */
    virtual void parameterAdded (Parameter*) {}

    void parameterChanged (Parameter* parameter) override;

    /** The widget's own changes, with notification: on the given parameter when it is bound, else
        on the first bound parameter; nothing when nothing is bound. */
    void setNormalisedValue (Parameter* parameter, float value);
    void setIntValue (int value, Parameter* parameter = nullptr);
    void setBoolValue (bool value, Parameter* parameter = nullptr);
    void beginChangeGesture (Parameter* parameter = nullptr);
    void endChangeGesture (Parameter* parameter = nullptr);

    /** Brackets one change made by the user as an edit gesture of the parameter the setters
        would act on, so the host records it. It holds that parameter, not the widget, so a
        listener may delete the widget inside. */
    class ScopedChangeGesture
    {
    public:
        explicit ScopedChangeGesture (const ParameterController& controller, Parameter* parameter = nullptr);
        ~ScopedChangeGesture();

    private:
        Parameter* const target;

        JUCE_DECLARE_NON_COPYABLE (ScopedChangeGesture)
    };

private:
    Parameter* target (Parameter* parameter) const;

    juce::Array<Parameter*> parameters;

    JUCE_DECLARE_NON_COPYABLE (ParameterController)
};
