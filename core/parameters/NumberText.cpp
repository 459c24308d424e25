#include "core/parameters/NumberText.h"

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
