/*
 * capGeometry visits every element of a description with an explicit stack and sorts each
 * attribute by its exact name into a size, a coordinate or the ";" list. It replaces a value only
 * when its int or double reading falls outside the limits, writing the nearest bound.
 */
#include "skin/archive/SkinLimits.h"

#include <cmath>
#include <vector>

namespace
{
enum class Kind { none, side, coordinate, list };

// Names are compared exactly, case included.
Kind kindOf (const juce::String& attribute)
{
    for (const char* name : { "width", "height", "thumb", "fontHeight" })
        if (attribute == name)
            return Kind::side;

    for (const char* name : { "left", "top", "right", "ofsX", "ofsY", "xOfs", "yOfs" })
        if (attribute == name)
            return Kind::coordinate;

    return attribute == "gaps" ? Kind::list : Kind::none;
}

/** The text's integer as the framework reads one (white space, a sign, digits), but held at a
    bound instead of wrapping. */
juce::int64 saturatedInt (const juce::String& text)
{
    // Reading stops at the first non-digit, so "12px" gives 12. The 2^40 hold keeps value * 10 far
    // from overflowing an int64.
    auto t = text.getCharPointer();
    t.incrementToEndOfWhitespace();
    const bool negative = *t == '-';

    if (*t == '-' || *t == '+')
        ++t;

    juce::int64 value = 0;

    for (; t.isDigit(); ++t)
        value = juce::jmin ((juce::int64) 1 << 40, value * 10 + (*t - '0'));

    return negative ? -value : value;
}

juce::String capped (const juce::String& text, int low, int high)
{
    // A control may read the number as an int or as a double; both readings must fit.
    const auto asInt = saturatedInt (text);
    const auto asDouble = text.getDoubleValue();

    // A value both readings accept is returned as written, so "100.5" stays "100.5".
    if (asInt >= low && asInt <= high && std::isfinite (asDouble) && asDouble >= low && asDouble <= high)
        return text;

    // The reading farther from zero decides: "1e9" reads 1 as an int but 1e9 as a double, so a
    // size becomes "16384". A non-finite double falls back to the int reading.
    const auto nearest = std::isfinite (asDouble) && std::abs (asDouble) > std::abs ((double) asInt) ? asDouble : (double) asInt;
    return juce::String ((int) juce::jlimit ((double) low, (double) high, nearest));
}

juce::String cappedList (const juce::String& text)
{
    // Each ";" token is capped as a coordinate on its own, and the list is joined again.
    auto numbers = juce::StringArray::fromTokens (text, ";", {});

    for (auto& n : numbers)
        n = capped (n, -SkinLimits::largestSide, SkinLimits::largestSide);

    return numbers.joinIntoString (";");
}
}

void SkinLimits::capGeometry (juce::XmlElement& description)
{
    // A stack instead of recursion, so a deep description cannot exhaust the call stack.
    std::vector<juce::XmlElement*> pending { &description };

    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();

        for (int i = 0; i < element->getNumAttributes(); ++i)
        {
            const auto name = element->getAttributeName (i);
            const auto& value = element->getAttributeValue (i);
            juce::String newValue;

            switch (kindOf (name))
            {
                case Kind::side:       newValue = capped (value, 0, largestSide); break;
                case Kind::coordinate: newValue = capped (value, -largestSide, largestSide); break;
                case Kind::list:       newValue = cappedList (value); break;
                case Kind::none:       continue;
            }

            // Unchanged values are not written back.
            if (newValue != value)
                element->setAttribute (name, newValue);
        }

        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }
}
