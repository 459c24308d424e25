/*
 * Connects one skin control to at most one parameter and to a list of listeners. configure reads
 * the skin element: it links a parameter through `connectToParameter` and passes each named event
 * to `addAction`. Parameter changes arrive asynchronously in `parameterChanged` and reach
 * `parameterValueChanged` unless the control is updating itself. A user edit is bracketed by
 * `beginDrag`, `setValueFromUser` and `endDrag`, with the drag parameter held so that the gesture
 * closes where it opened. Every notification goes through `callListeners`, which stops once the
 * control has been deleted.
 */
#include "core/binding/GUIController.h"

#include <utility>
#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/EventsMap.h"
#include "core/parameters/ParameterManager.h"

GUIController::~GUIController()
{
    // A drag still open at destruction is closed on the parameter captured by `beginDrag`, not on
    // whatever is connected now.
    if (dragging && dragParameter != nullptr)
        dragParameter->endChangeGesture();

    // Detaching here stops the parameter from calling back into this object after it is gone.
    if (connectedParameter != nullptr)
        connectedParameter->removeAsyncListener (this);
}

void GUIController::parameterChanged (Parameter* parameter)
{
    // A change that arrives while updating is dropped, not deferred; only a later change or
    // `refreshFromParameter` shows the value again.
    if (! updating)
        parameterValueChanged (parameter);
}

// `configureBinding` calls this once for each action whose event name resolves and whose type is
// non-empty.
void GUIController::addAction (const juce::String&, int, const juce::String&)
{
}

void GUIController::addListener (Listener* listener)
{
    registerListener (listener);
}

void GUIController::registerListener (Listener* listener)
{
    // Because duplicates are refused, a listener added twice still hears each notification once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void GUIController::connectToParameter (Parameter* parameter)
{
    // Reconnecting to the same parameter neither registers again nor redraws. A null parameter
    // leaves the current link in place.
    if (parameter == nullptr || parameter == connectedParameter)
        return;

    // The old parameter is left first, so the control never hears two parameters at once.
    if (connectedParameter != nullptr)
        connectedParameter->removeAsyncListener (this);

    connectedParameter = parameter;
    connectedParameter->addAsyncListener (this);
    // The value is shown now rather than at the parameter's next change.
    parameterValueChanged (connectedParameter);
}

void GUIController::refreshFromParameter()
{
    if (connectedParameter != nullptr)
        parameterValueChanged (connectedParameter);
}

bool GUIController::readBoolAttribute (const juce::XmlElement& element, const juce::String& name, bool defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;

    // For an empty or all-blank value, index 0 of the trimmed string is the terminating zero, so
    // the result is false. For example, "  yes" gives 'y', which is true, while "2" and "false"
    // give false.
    const auto first = element.getStringAttribute (name).trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

void GUIController::configure (const juce::XmlElement& element, BasePlugin* plugin)
{
    if (plugin != nullptr)
        configureBinding (element, &plugin->getParameterManager(), &plugin->getEventsMap());
    else
        configureBinding (element, nullptr, nullptr);
}

void GUIController::configureBinding (const juce::XmlElement& element, ParameterManager* parameters,
                                      const EventsMap* events)
{
    // When the attribute is absent, `paramReset` stays true.
    paramReset = readBoolAttribute (element, "paramReset", true);

    // Only the first child with a matching tag counts, compared ignoring case; later ones of the
    // same tag are skipped.
    const auto childNamed = [] (const juce::XmlElement& parent, const char* tag) -> const juce::XmlElement* {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;
        return nullptr;
    };

    // Without a `ParameterManager`, for example when `configure` got a null plug-in object, the
    // links are not read.
    if (auto* links = childNamed (element, "links"); links != nullptr && parameters != nullptr)
    {
        for (auto* link : links->getChildIterator())
        {
            if (! link->getTagName().equalsIgnoreCase ("link"))
                continue;

            auto* parameter = parameters->findParameterByName (link->getStringAttribute ("param"));

            // "connectedTo" is compared case-sensitively. With several such links, each call
            // replaces the previous link, so the last one found wins.
            if (parameter != nullptr && link->getStringAttribute ("as") == "connectedTo")
                connectToParameter (parameter);
        }
    }

    if (auto* actions = childNamed (element, "actions"); actions != nullptr && events != nullptr)
    {
        for (auto* action : actions->getChildIterator())
        {
            if (! action->getTagName().equalsIgnoreCase ("action"))
                continue;

            const auto type = action->getStringAttribute ("type");
            // An id of -1 means the event name is unknown, so that action is skipped.
            const int id = events->getUid (action->getStringAttribute ("event"));

            if (id != -1 && type.isNotEmpty())
                addAction (type, id, events->getEventTitle (id));
        }
    }
}

void GUIController::beginDrag()
{
    // A second `beginDrag` before `endDrag` is ignored, so the gesture begins once and listeners
    // hear one start.
    if (dragging)
        return;

    dragging = true;
    // The parameter is captured here so that `endDrag` closes the same gesture even if the link
    // changes meanwhile.
    dragParameter = getParameter();

    if (dragParameter != nullptr)
        dragParameter->beginChangeGesture();

    callListeners ([this] (Listener& l) { l.controllerDragStarted (this); });
}

void GUIController::endDrag()
{
    if (! dragging)
        return;

    dragging = false;

    // The gesture ends on the parameter it began on, even if the link changed meanwhile.
    if (auto* parameter = std::exchange (dragParameter, nullptr))
        parameter->endChangeGesture();

    callListeners ([this] (Listener& l) { l.controllerDragEnded (this); });
}

void GUIController::setValueFromUser (float normalisedValue)
{
    // Listeners are told of the change even when no parameter is connected.
    if (auto* parameter = getParameter())
        parameter->setNormalisedValue (normalisedValue, true);

    callListeners ([this] (Listener& l) { l.controllerValueChanged (this); });
}

void GUIController::fireEvent (int eventId)
{
    callListeners ([this, eventId] (Listener& l) { l.controllerEventFired (this, eventId); });
}

void GUIController::callListeners (const std::function<void (Listener&)>& call)
{
    // The weak reference turns null if a listener deletes this control, and the loop then returns
    // without touching members.
    const juce::WeakReference<GUIController> self (this);

    // The loop counts down from the end. A listener added during the loop sits past `i` and is not
    // called in this round.
    for (int i = listeners.size(); --i >= 0;)
    {
        // This skips an index the array no longer reaches.
        if (i >= listeners.size())
            continue;

        call (*listeners.getUnchecked (i));

        if (self == nullptr)
            return;
    }
}
