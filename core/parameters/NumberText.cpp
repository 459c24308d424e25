#include "core/parameters/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText
{
juce::String fixed (float value, int decimals)
{
    decimals = juce::jlimit (0, 9, decimals);

    if (std::isnan (value))
        return "nan";

    if (std::isinf (value))
        return value < 0 ? "-inf" : "inf";

    static constexpr float powersOfTen[] = { 1.0f, 1.0e1f, 1.0e2f, 1.0e3f, 1.0e4f,
                                             1.0e5f, 1.0e6f, 1.0e7f, 1.0e8f, 1.0e9f };

    // Single-precision product, so the float nearest 1.95 lands on 19.5 and rounds up.
    const float scaled = std::abs (value) * powersOfTen[decimals];
    const double rounded = std::floor ((double) scaled + 0.5);

    // Beyond 18 digits the digits are noise anyway; let the framework print it.
    if (rounded >= 1.0e18)
        return juce::String (value, decimals);

    auto units = (juce::uint64) rounded;
    const auto unitsPerWhole = (juce::uint64) std::llround (std::pow (10.0, decimals));

    juce::String text (value < 0 ? "-" : "");
    text << juce::String ((juce::int64) (units / unitsPerWhole));

    if (decimals > 0)
        text << "." << juce::String ((juce::int64) (units % unitsPerWhole)).paddedLeft ('0', decimals);

    return text;
}

juce::String plain (float value)
{
    return juce::String (value);
}

juce::String exact (float value)
{
    // Without a format, to_chars gives the shortest text that reads back as the same float,
    // fixed or exponent form, whichever is shorter: the same choice %g makes for plain's values.
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

float readFloat (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const char* begin = utf8.c_str();
    const char* end = begin + utf8.size();

    if (begin != end && *begin == '+' && (end - begin) > 1 && begin[1] != '-')
        ++begin;

    // The framework reads through a double and then narrows, which can land one float off.
    float value = 0.0f;
    const auto result = std::from_chars (begin, end, value);

    if (result.ec == std::errc() && std::isfinite (value))
        return value;

    return text.getFloatValue();
}

juce::String integer (int value)
{
    return juce::String (value);
}

int truncateToInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    return (int) value;
}
}
