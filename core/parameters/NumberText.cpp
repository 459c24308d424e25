#include "core/parameters/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>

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

namespace
{
/** The text after leading white space and a lone "+", as the framework's reader skips them. */
std::string numberPart (const juce::String& text)
{
    auto utf8 = text.trimStart().toStdString();

    if (utf8.size() > 1 && utf8[0] == '+' && utf8[1] != '-')
        utf8.erase (0, 1);

    return utf8;
}

template <typename Int>
Int readInteger (const juce::String& text)
{
    // The framework skips white space and takes one "-", never a "+".
    const auto utf8 = text.trimStart().toStdString();
    const char* begin = utf8.c_str();
    const char* end = begin + utf8.size();

    Int value = 0;
    const auto result = std::from_chars (begin, end, value);

    if (result.ec == std::errc::result_out_of_range)
        return *begin == '-' ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();

    return result.ec == std::errc() ? value : 0;
}
}

float readFloat (const juce::String& text)
{
    const auto utf8 = numberPart (text);
    const char* begin = utf8.c_str();
    const char* end = begin + utf8.size();

    // Straight to a float with from_chars, which never overflows: the framework reads through a
    // double and then narrows, which can land one float off, and overflows an int on a long exponent.
    float value = 0.0f;
    const auto result = std::from_chars (begin, end, value);

    if (result.ec == std::errc::invalid_argument)
        return 0.0f;

    if (result.ec == std::errc::result_out_of_range)
    {
        // The C library's reader saturates instead: its result tells which way the number is out
        // of range. The "C" locale, whatever the host set, so a comma never ends the number.
        static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);

        if (std::abs (strtold_l (begin, nullptr, cLocale)) < 1)
            return 0.0f;

        return *begin == '-' ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max();
    }

    return value;
}

int readInt (const juce::String& text)
{
    return readInteger<int> (text);
}

juce::int64 readInt64 (const juce::String& text)
{
    return readInteger<juce::int64> (text);
}

int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    return element.hasAttribute (name) ? readInt (element.getStringAttribute (name)) : fallback;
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
