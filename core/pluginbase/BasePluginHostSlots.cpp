// BasePlugin: the host slots and the routing of parameter changes to the host.

#include "core/pluginbase/BasePlugin.h"

#include "core/parameters/ParameterManager.h"

#include <cmath>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
/** Whether a host's value is the current one as a host stores it: six significant digits of the
    normalised value, rounded or cut, read back into a float. */
bool isCurrentToHostPrecision (float hostValue, float current) noexcept
{
    if (hostValue == current)
        return true;

    const double magnitude = std::abs ((double) current);

    if (! (magnitude > 0.0) || ! std::isfinite (hostValue))
        return false;

    const double sixthDigit = std::pow (10.0, std::floor (std::log10 (magnitude)) - 5.0);
    return std::abs ((double) hostValue - (double) current) < sixthDigit;
}
}

bool BasePlugin::isHostSlotInRange (int slot) const noexcept
{
    // Unsigned, so that negative slots fall out too.
    return (unsigned int) slot < (unsigned int) juce::jmin (getNumHostParameters(), maxHostSlots);
}

Parameter* BasePlugin::getHostSlotParameter (int slot) const
{
    return juce::isPositiveAndBelow (slot, maxHostSlots) ? hostSlots[slot].load() : nullptr;
}

int BasePlugin::getHostSlotOfParameter (const Parameter* parameter) const
{
    if (parameter == nullptr)
        return -1;

    // Slots at or beyond the count are never assigned.
    const int numSlots = juce::jmin (getNumHostParameters(), maxHostSlots);

    for (int slot = 0; slot < numSlots; ++slot)
        if (hostSlots[slot].load() == parameter)
            return slot;

    return -1;
}

bool BasePlugin::isParameterMappedToHost (int index) const
{
    return getHostSlotOfParameter (parameterManager->getParameter (index)) != -1;
}

juce::String BasePlugin::getParameterName (int index) const
{
    return parameterManager->getParameterName (index);
}

juce::String BasePlugin::getHostParameterName (int slot) const
{
    if (! isHostSlotInRange (slot))
        return {};

    if (auto* parameter = getHostSlotParameter (slot))
        return getParameterName (parameter->getIndex());

    return "Parameter " + juce::String (slot + 1);
}

float BasePlugin::getHostParameter (int slot) const
{
    if (! isHostSlotInRange (slot))
        return 0.0f;

    if (auto* parameter = getHostSlotParameter (slot))
        return parameter->getNormalisedValue();

    return hostSlotValues[slot].load();
}

juce::String BasePlugin::getHostParameterText (int slot) const
{
    if (! isHostSlotInRange (slot))
        return {};

    if (auto* parameter = getHostSlotParameter (slot))
        return parameter->getText();

    return juce::String (hostSlotValues[slot].load(), 8);
}

float BasePlugin::getHostParameterDefault (int slot) const
{
    if (! isHostSlotInRange (slot))
        return 0.0f;

    if (auto* parameter = getHostSlotParameter (slot))
        return parameterManager->getDefaultValue (parameter->getIndex());

    return 0.0f;
}

bool BasePlugin::isHostParameterMeta (int slot) const
{
    if (! isHostSlotInRange (slot))
        return false;

    auto* parameter = getHostSlotParameter (slot);
    return parameter != nullptr && parameter->isMeta();
}

void BasePlugin::setHostParameter (int slot, float value)
{
    if (! isHostSlotInRange (slot))
        return;

    hostSlotValues[slot].exchange (value);

    auto* parameter = getHostSlotParameter (slot);

    if (parameter == nullptr)
        return;

    // Hosts keep six digits and set every slot again when a project opens, after its state: the
    // exact value the state brought stays, so the project sounds and reads as it was saved.
    if (isCurrentToHostPrecision (value, parameter->getNormalisedValue()))
        return;

    // While the flag is up, the parameter's own change notification does not go back to the host.
    hostSlotSetByHost[slot].store (1);
    parameter->setNormalisedValue (value, true);
    hostSlotSetByHost[slot].store (0);
}

//==============================================================================
void BasePlugin::assignHostSlot (int slot, Parameter* parameter, bool notify)
{
    if (parameter == nullptr)
    {
        clearHostSlot (slot);
        return;
    }

    {
        const juce::ScopedLock lock (hostMapEditLock);
        const int oldSlot = getHostSlotOfParameter (parameter);

        if (oldSlot != -1 && oldSlot != slot)
            clearHostSlot (oldSlot);

        if (! parameter->isAutomatable() || ! isHostSlotInRange (slot))
            return;

        if (getHostSlotParameter (slot) == parameter)
            return;

        // Whatever held the slot is simply replaced: it is then on no slot.
        hostSlots[slot].store (parameter);
    }

    if (notify)
    {
        // The slot's name changed, nothing else: a claimed latency change would be rewritten by the
        // host's wrapper on this thread.
        if (owningProcessor != nullptr)
            owningProcessor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));

        hostMapBroadcaster.sendChangeMessage();
    }
}

void BasePlugin::clearHostSlot (int slot)
{
    if (! isHostSlotInRange (slot))
        return;

    {
        const juce::ScopedLock lock (hostMapEditLock);

        if (hostSlots[slot].exchange (nullptr) == nullptr)
            return;
    }

    hostMapBroadcaster.sendChangeMessage();
}

void BasePlugin::clearHostParametersMap()
{
    {
        const juce::ScopedLock lock (hostMapEditLock);

        for (auto& slot : hostSlots)
            slot.store (nullptr);
    }

    hostMapBroadcaster.sendChangeMessage();
}

void BasePlugin::mapHostParametersAutomatically()
{
    // The count grows ahead of each assignment: the slot must already be inside the count
    // when it is assigned, or nothing would ever be mapped.
    hostSlotCount = 0;

    for (int position = 0; position < getNumPresetParameters() && hostSlotCount < maxHostSlots; ++position)
    {
        auto* parameter = parameterManager->getParameterAt (position);

        if (parameter == nullptr || ! parameter->isAutomatable())
            continue;

        const int slot = hostSlotCount++;
        assignHostSlot (slot, parameter, false);
    }
}

//==============================================================================
void BasePlugin::parameterChanged (Parameter* parameter)
{
    if (parameter == qualityParameter && qualityParameter != nullptr)
    {
        if (owningProcessor != nullptr)
            owningProcessor->setLatencySamples (getLatencySamples());
    }
    else if (parameter->getIndex() == realtimeQualityIndex && qualityParameter != nullptr)
    {
        applyQualityForMode (processingMode.load());
    }

    const int slot = getHostSlotOfParameter (parameter);

    if (slot == -1)
        return;

    const float value = parameter->getNormalisedValue();

    if (hostSlotSetByHost[slot].load() == 0 && ! isInsideHostCall())
        sendToHost (slot, value);
}

bool BasePlugin::isInsideHostCall() const noexcept
{
    return hostCallThread.load() == juce::Thread::getCurrentThreadId();
}

BasePlugin::ScopedHostCall::ScopedHostCall (std::atomic<juce::Thread::ThreadID>& callThread)
    : thread (callThread),
      previous (callThread.exchange (juce::Thread::getCurrentThreadId()))
{
}

BasePlugin::ScopedHostCall::~ScopedHostCall()
{
    thread.store (previous);
}

void BasePlugin::sendToHost (int slot, float value)
{
    if (owningProcessor != nullptr)
        owningProcessor->sendParamChangeMessageToListeners (slot, value);
}

void BasePlugin::parameterGestureBegan (Parameter* parameter)
{
    const int slot = getHostSlotOfParameter (parameter);

    if (slot != -1 && owningProcessor != nullptr)
        owningProcessor->beginParameterChangeGesture (slot);
}

void BasePlugin::parameterGestureEnded (Parameter* parameter)
{
    const int slot = getHostSlotOfParameter (parameter);

    if (slot != -1 && owningProcessor != nullptr)
        owningProcessor->endParameterChangeGesture (slot);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
