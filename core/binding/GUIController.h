#pragma once

#include "core/parameters/Parameter.h"
#include "core/binding/BlinkingComponent.h"

#include <functional>

class BasePlugin;
class EventsMap;
class ParameterManager;

/** The base of every skin control: the skin names, by parameter name, the parameter a control
    shows and, by event name, the events it fires; the control's listeners (the editor) hear of
    drags, value changes and fired events.
*/
class GUIController : public Parameter::Listener,
                      public BlinkingComponent
{
public:
    /** Hears what a control does; every operation is empty by default. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void controllerDragStarted (GUIController*) {}
        virtual void controllerDragEnded (GUIController*) {}
        virtual void controllerValueChanged (GUIController*) {}
        virtual void controllerEventFired (GUIController*, int /*eventId*/) {}
    };

    GUIController() = default;
    /** Ends a gesture still open, so the host's touch never stays latched. */
    ~GUIController() override;

    void parameterChanged (Parameter* parameter) override;

    /** The connected parameter, or null. */
    virtual Parameter* getParameter() const { return connectedParameter; }

    /** Records an action of the given type that fires an event; empty here. */
    virtual void addAction (const juce::String& type, int eventId, const juce::String& eventTitle);

    /** Where a control shows its parameter's value; empty here. */
    virtual void parameterValueChanged (Parameter*) {}

    /** Adds a listener unless null or present; a panel passes it on to its children. */
    virtual void addListener (Listener* listener);
    void registerListener (Listener* listener);

    /** Reads the control's skin element: "paramReset", the parameter links and the actions,
        looking parameters and events up in the plug-in object's maps. */
    virtual void configure (const juce::XmlElement& element, BasePlugin* plugin);

    /** The same reading with the two maps given directly (either may be null). */
    void configureBinding (const juce::XmlElement& element, ParameterManager* parameters, const EventsMap* events);

    /** Connects to a parameter (not null), leaving the previous one, and shows its value at once. */
    void connectToParameter (Parameter* parameter);

    /** Shows the connected parameter's value again. */
    void refreshFromParameter();

    /** True when a double-click should reset the parameter to its default. */
    bool getParamReset() const noexcept { return paramReset; }
    void setParamReset (bool shouldReset) noexcept { paramReset = shouldReset; }

    /** Set by a control while it shows a value, so that what it writes into its own widget is not sent back. */
    bool isUpdating() const noexcept { return updating; }
    void setUpdating (bool isUpdatingNow) noexcept { updating = isUpdatingNow; }

    const juce::Array<Listener*>& getListeners() const noexcept { return listeners; }

    /** True when the attribute's first character after white space is 1, t, T, y or Y. */
    static bool readBoolAttribute (const juce::XmlElement& element, const juce::String& name, bool defaultValue);

protected:
    /** A user's drag or press begins: the parameter's change gesture begins (at most once until
        endDrag) and the listeners hear controllerDragStarted, last added first. */
    void beginDrag();
    /** Ends what beginDrag began, on the parameter it began on, and tells the listeners; nothing
        when no drag is open. */
    void endDrag();
    bool isDragging() const noexcept { return dragging; }

    /** A user's change: writes the parameter's normalised value with notification (when one is
        connected), then the listeners hear controllerValueChanged. */
    void setValueFromUser (float normalisedValue);

    /** The listeners hear controllerEventFired, last added first. */
    void fireEvent (int eventId);

    /** Calls every listener, last added first; stops when a listener deleted this control. */
    void callListeners (const std::function<void (Listener&)>& call);

private:
    juce::Array<Listener*> listeners;
    Parameter* connectedParameter = nullptr;
    bool paramReset = true;
    bool updating = false;
    bool dragging = false;
    Parameter* dragParameter = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GUIController)
    JUCE_DECLARE_NON_COPYABLE (GUIController)
};
