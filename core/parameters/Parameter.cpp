/*
 * Base of every parameter. It holds the shared metadata and sends a change to synchronous
 * listeners at once on the calling thread. Asynchronous listeners are reached through AsyncUpdater
 * on the message thread. Subclasses call valueChanged after a real change, which leads to
 * notifyValueChanged when notify is set. On the realtime thread the asynchronous trigger becomes a
 * flag, which flushDeferredAsyncUpdate must later hand on from the message thread. The host
 * gesture is kept as an on/off flag, and getText turns the format code into display text.
 */
#include "core/parameters/Parameter.h"
#include "core/parameters/RealtimeThread.h"
#include "core/parameters/NumberText.h"

#include <cmath>

namespace
{
// Position in this table is the format code; code 0 has no name.
const char* const formatNames[] = {
    "",
    "integer",
    "decimal_nosign.1",
    "decimal_nosign.2",
    "decimal",
    "decimal.1",
    "decimal.2",
    "decimal.3",
    "decimal.1-inf",
    "decimalKilo.1",
    "decimalKilo.2",
    "decimalOrKilo",
    "decimalOrKilo.1",
    "decimalOrKilo.2",
    "crossfade"
};

// Zero shows as a bare "0". Positives get "+", and negatives keep the minus that fixed writes, so
// 2.5 at one decimal shows "+2.5".
juce::String signedFixed (float value, int decimals)
{
    if (value == 0.0f)
        return "0";

    return (value > 0.0f ? "+" : "") + NumberText::fixed (value, decimals);
}

// The last digit is dropped before scaling, so 1950 reads as 1.95 rather than 1.950.
float toThousands (int value)
{
    // Integer division truncates, so 1999 becomes 199 and then 1.99.
    return (float) (value / 10) * 0.01f;
}

juce::String thousandsText (float thousands, int decimals)
{
    // Whole thousands print without decimals, so 2000 shows "2".
    if (thousands - std::trunc (thousands) == 0.0f)
        return NumberText::plain (thousands);

    return NumberText::fixed (thousands, decimals);
}
}

Parameter::Parameter() = default;

Parameter::Parameter (int parameterIndex, const juce::String& parameterName)
    : index (parameterIndex), name (parameterName)
{
}

Parameter::Parameter (const Parameter& source, int newIndex, const juce::String& newName)
    : textProvider (source.textProvider),
      index (newIndex),
      name (newName),
      automatable (source.automatable),
      meta (source.meta),
      format (source.format)
{
}

Parameter& Parameter::operator= (const Parameter& other)
{
    textProvider = other.textProvider;
    index = other.index;
    name = other.name;
    automatable = other.automatable;
    meta = other.meta;
    format = other.format;
    return *this;
}

Parameter::~Parameter()
{
    // The pending update is cancelled before the listener lists are destroyed, so no callback can
    // reach them afterwards.
    cancelPendingUpdate();
}

void Parameter::handleAsyncUpdate()
{
    // AsyncUpdater coalesces triggers, so a burst of changes arrives here as one call.
    asyncListeners.call ([this] (Listener& l) { l.parameterChanged (this); });
}

void Parameter::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void Parameter::addAsyncListener (Listener* listener)
{
    if (listener != nullptr)
        asyncListeners.add (listener);
}

void Parameter::removeAsyncListener (Listener* listener)
{
    if (listener != nullptr)
        asyncListeners.remove (listener);
}

void Parameter::notifyValueChanged()
{
    callSynchronousListeners (&Listener::parameterChanged);

    // The realtime thread only sets a flag with release ordering and never triggers directly.
    if (RealtimeThread::isCurrent())
        asyncUpdateDeferred.store (true, std::memory_order_release);
    else
        triggerAsyncUpdate();
}

void Parameter::flushDeferredAsyncUpdate()
{
    // The exchange clears the flag as it reads it, so several deferred changes give one trigger. A
    // change that arrives after the exchange sets the flag again for the next flush.
    if (asyncUpdateDeferred.exchange (false, std::memory_order_acq_rel))
        triggerAsyncUpdate();
}

void Parameter::valueChanged (bool notify)
{
    if (notify)
        notifyValueChanged();
}

float Parameter::clampNormalised (float normalised) noexcept
{
    // NaN and negatives give 0, and anything above 1 gives 1.
    if (std::isnan (normalised) || normalised < 0.0f)
        return 0.0f;

    return normalised > 1.0f ? 1.0f : normalised;
}

void Parameter::callSynchronousListeners (void (Listener::*callback) (Parameter*))
{
    // Setters may run on several threads at once (host, audio, message). The synchronous list is
    // filled once at start-up and never shrinks, so a plain backwards walk over the array is safe
    // where ListenerList's own iteration (which links its iterators into the list) would race.
    const auto& array = listeners.getListeners();

    for (int i = array.size(); --i >= 0;)
        (array.getUnchecked (i)->*callback) (this);
}

void Parameter::beginChangeGesture()
{
    // Listeners hear only the transition from 0 to 1. A repeated begin does nothing, and an end is
    // sent only when a gesture was open.
    if (gesture.exchange (1) == 0)
        callSynchronousListeners (&Listener::parameterGestureBegan);
}

void Parameter::endChangeGesture()
{
    if (gesture.exchange (0) == 1)
        callSynchronousListeners (&Listener::parameterGestureEnded);
}

juce::String Parameter::getValueStringWithUnit() const
{
    return getValueString() + unit;
}

int Parameter::getFormatCode (const juce::String& formatName)
{
    // The search starts at 1, so the empty name at code 0 never matches. The comparison is
    // case-sensitive, and unknown names give formatDefault.
    for (int code = 1; code < (int) juce::numElementsInArray (formatNames); ++code)
        if (formatName == formatNames[code])
            return code;

    return formatDefault;
}

juce::String Parameter::getText() const
{
    switch (format)
    {
        case formatDefault:
            // The provider is consulted only for format 0. It takes a non-const pointer, hence the
            // cast.
            if (textProvider != nullptr)
                return textProvider->getParameterText (const_cast<Parameter*> (this));

            return getValueStringWithUnit();

        case formatInteger:
            return NumberText::integer (getIntValue()) + unit;

        case formatDecimalNoSign1:
            return NumberText::fixed (getValue(), 1) + unit;

        case formatDecimalNoSign2:
            return NumberText::fixed (getValue(), 2) + unit;

        case formatDecimal:
        {
            const auto v = getValue();

            if (v == 0.0f)
                return "0" + unit;

            // The minus comes from the number; a value that truncates to 0 from below shows "0".
            return (v > 0.0f ? "+" : "") + NumberText::integer (getIntValue()) + unit;
        }

        case formatDecimal1:    return signedFixed (getValue(), 1) + unit;
        case formatDecimal2:    return signedFixed (getValue(), 2) + unit;
        case formatDecimal3:    return signedFixed (getValue(), 3) + unit;

        case formatDecimal1Inf:
            // A position below 1e-8 shows "-inf." without the unit.
            if (getNormalisedValue() < 1.0e-8f)
                return "-inf.";

            return signedFixed (getValue(), 1) + unit;

        case formatDecimalKilo1:
            return thousandsText (toThousands (getIntValue()), 1) + unit;

        case formatDecimalKilo2:
            return thousandsText (toThousands (getIntValue()), 2) + unit;

        case formatDecimalOrKilo:
        {
            const auto v = getValue();

            // For example, 1500 shows "1.5k". Below 1000 the value is truncated, so 999.7 shows
            // "999".
            if (v >= 1000.0f)
                return NumberText::plain (v * 0.001f) + "k" + unit;

            return NumberText::integer (NumberText::truncateToInt (v)) + unit;
        }

        case formatDecimalOrKilo1:
        case formatDecimalOrKilo2:
        {
            const auto i = getIntValue();

            if (i < 1000)
                return NumberText::integer (i) + unit;

            // For example, 1950 becomes 1.95 and shows "1.95k" at two decimals, while 2000 shows
            // "2k".
            return thousandsText (toThousands (i), format == formatDecimalOrKilo1 ? 1 : 2) + "k" + unit;
        }

        case formatCrossfade:
        {
            // Truncation picks the split, so position 0.25 shows "75/25" and 0.999 shows "1/99".
            const auto p = NumberText::truncateToInt (getNormalisedValue() * 100.0f);
            return NumberText::integer (100 - p) + "/" + NumberText::integer (p) + unit;
        }

        default:
            // An unknown format code gives empty text.
            return {};
    }
}
