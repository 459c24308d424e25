/*
 * Checks the text-to-number readers. Float and int reading take the leading number the way the
 * framework does, but saturate at the limits of the type instead of overflowing. The XML attribute
 * reader uses the same saturating integer reading and falls back to a default when the attribute
 * is absent.
 */
#include <gtest/gtest.h>
#include "core/parameters/NumberText.h"

#include <cmath>
#include <limits>

// Value texts come from presets, states and maps that anyone may have edited: every one reads to a
// defined result, the framework's for ordinary text, saturated where the framework overflowed.
TEST (NumberText, ReadsFloatsLikeTheFrameworkAndNeverOverflows)
{
    constexpr auto big = std::numeric_limits<float>::max();
    // Leading spaces and trailing text are skipped ("  -0.125dB" gives -0.125), and an exponent
    // without digits ("1e") leaves the mantissa alone; no number at all gives 0. Exponents that
    // are too large saturate to plus or minus float max, and "1e39" is just past that limit.
    // Exponents that are too small give zero. The literal "inf" still reads as infinity.
    const std::pair<const char*, float> cases[] = {
        { "2.5", 2.5f },  { "  -0.125dB", -0.125f },  { "+7", 7.0f },  { "1e3", 1000.0f },
        { ".5", 0.5f },   { "3.", 3.0f },  { "1e", 1.0f },  { "abc", 0.0f },  { "", 0.0f },  { "-", 0.0f },
        { "1e9999999999", big },  { "-1e9999999999", -big },  { "1e99999999999999999999", big },
        { "1e-9999999999", 0.0f },  { "-1e-9999999999", 0.0f },  { "1e39", big },
        { "99999999999999999999999999999999999999999999999", big },
        { "inf", std::numeric_limits<float>::infinity() },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (NumberText::readFloat (text), expected) << text;

    // NaN never compares equal, so it is checked with isnan.
    EXPECT_TRUE (std::isnan (NumberText::readFloat ("nan")));
}

TEST (NumberText, ReadsIntegersLikeTheFrameworkButSaturates)
{
    constexpr auto lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // Integer reading stops at the first non-digit, so "3.9" gives 3, and a leading "+" is not
    // accepted ("+5" gives 0). Anything past 32 bits clamps to int min or int max.
    const std::pair<const char*, int> cases[] = {
        { "42", 42 },  { "  -7x", -7 },  { "3.9", 3 },  { "+5", 0 },  { "abc", 0 },  { "", 0 },  { "-", 0 },
        { "2147483647", highest },  { "-2147483648", lowest },  { "2147483648", highest },
        { "-2147483649", lowest },  { "99999999999999999999999", highest },  { "-99999999999999999999999", lowest },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (NumberText::readInt (text), expected) << text;

    // The 64-bit reader accepts its full negative limit and saturates in the same way.
    EXPECT_EQ (NumberText::readInt64 ("-9223372036854775808"), std::numeric_limits<juce::int64>::min());
    EXPECT_EQ (NumberText::readInt64 ("99999999999999999999999"), std::numeric_limits<juce::int64>::max());

    const auto element = juce::parseXML ("<a n=\"-2147483648\" m=\"12\"/>");
    EXPECT_EQ (NumberText::intAttribute (*element, "n", 5), lowest);
    EXPECT_EQ (NumberText::intAttribute (*element, "m", 5), 12);
    // An absent attribute gives back the supplied default, 5.
    EXPECT_EQ (NumberText::intAttribute (*element, "absent", 5), 5);
}
