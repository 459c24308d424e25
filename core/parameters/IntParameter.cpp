/*
 * Keeps the bounds and the value in atomics and routes every setter through clampToRange and
 * store, so each path clamps the same way and notifies only when the value really changes. The
 * normalised position is worked out from the value and bounds on each read and is never stored.
 * Moving a bound re-clamps the current value through the same store, which can notify.
 */
#include "core/parameters/IntParameter.h"
#include "core/parameters/NumberText.h"

#include <cmath>

IntParameter::IntParameter (int parameterIndex, const juce::String& parameterName,
                            int minimumValue, int maximumValue, int defaultValue)
    : Parameter (parameterIndex, parameterName),
      minimum (minimumValue),
      maximum (maximumValue)
{
    value.store (clampToRange (defaultValue));
}

IntParameter::IntParameter (const IntParameter& source, int newIndex, const juce::String& newName)
    : Parameter (source, newIndex, newName),
      minimum (source.minimum.load()),
      maximum (source.maximum.load()),
      value (source.value.load())
{
}

Parameter* IntParameter::clone (int newIndex, const juce::String& newName) const
{
    return new IntParameter (*this, newIndex, newName);
}

float IntParameter::getValue() const { return (float) value.load(); }

float IntParameter::getNormalisedValue() const
{
    const auto lo = minimum.load();
    // The subtraction is done in 64 bits so that wide bounds such as the full int range cannot
    // overflow before the division.
    const auto range = (float) ((juce::int64) maximum.load() - lo);

    // Equal bounds leave nothing to divide by, so the position is reported as 0.
    if (range == 0.0f)
        return 0.0f;

    return (float) ((juce::int64) value.load() - lo) / range;
}

int IntParameter::getIntValue() const               { return value.load(); }
// Any value above the minimum counts as true, not only the maximum.
bool IntParameter::getBoolValue() const             { return value.load() != minimum.load(); }
juce::String IntParameter::getValueString() const   { return NumberText::integer (value.load()); }
juce::var IntParameter::getValueAsVar() const       { return value.load(); }

void IntParameter::setValue (float newValue, bool notify)
{
    if (std::isnan (newValue))
        return;

    // Truncation goes toward zero and saturates, so 3.9 stores 3 and -3.9 stores -3 before
    // clamping.
    store (clampToRange (NumberText::truncateToInt (newValue)), notify);
}

void IntParameter::setNormalisedValue (float newNormalised, bool notify)
{
    if (std::isnan (newNormalised))
        return;

    const auto lo = minimum.load();
    // Rounding is half up. With bounds 0..127, position 0.5 gives 63.5 steps, floor(64.0) = 64,
    // and the value becomes 64.
    const auto steps = clampNormalised (newNormalised) * (float) ((juce::int64) maximum.load() - lo);
    store (clampToRange (lo + (juce::int64) std::floor ((double) steps + 0.5)), notify);
}

void IntParameter::setIntValue (int newValue, bool notify)
{
    store (clampToRange (newValue), notify);
}

void IntParameter::setBoolValue (bool newValue, bool notify)
{
    store (newValue ? maximum.load() : minimum.load(), notify);
}

void IntParameter::setValueFromString (const juce::String& text, bool notify)
{
    // The text is read as 64-bit and clamped here, so a number beyond the int range lands on a
    // bound instead of wrapping.
    store (clampToRange (NumberText::readInt64 (text)), notify);
}

void IntParameter::copyValueFrom (const Parameter& other, bool notify)
{
    store (clampToRange (other.getIntValue()), notify);
}

void IntParameter::setMinimum (int newMinimum)   { applyMinimum (newMinimum, true); }
void IntParameter::setMaximum (int newMaximum)   { applyMaximum (newMaximum, true); }

void IntParameter::applyMinimum (int newMinimum, bool notify)
{
    if (newMinimum > maximum.load() || newMinimum == minimum.load())
        return;

    minimum.store (newMinimum);
    // The value is re-clamped after the bound moves. Raising the minimum from 0 to 10 moves a
    // value of 5 up to 10.
    store (clampToRange (value.load()), notify);
}

void IntParameter::applyMaximum (int newMaximum, bool notify)
{
    if (newMaximum < minimum.load() || newMaximum == maximum.load())
        return;

    maximum.store (newMaximum);
    store (clampToRange (value.load()), notify);
}

// This takes a 64-bit argument so that callers can pass sums or text values wider than int.
int IntParameter::clampToRange (juce::int64 v) const noexcept
{
    const auto lo = minimum.load(), hi = maximum.load();

    if (v < lo)
        return lo;

    if (v > hi)
        return hi;

    return (int) v;
}

void IntParameter::store (int newValue, bool notify)
{
    // The exchange writes the new value and reads the old one in a single atomic step. Storing the
    // same value therefore reaches no listener.
    if (value.exchange (newValue) == newValue)
        return;

    valueChanged (notify);
}
