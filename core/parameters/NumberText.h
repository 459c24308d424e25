#pragma once

#include <juce_core/juce_core.h>

/** The number-to-text forms every parameter display shares.

    JUCE's own float-to-text rounds the binary value half-to-even, so 3.25 would show as "3.2";
    displays here round the way a reader expects, half away from zero.
*/
namespace NumberText
{
    /** The value with exactly `decimals` decimals (0 to 9), rounded half away from zero, "-" before
        negatives. The scaling by the power of ten is done in single precision, so a float that is
        meant as 1.95 rounds to "2.0" at one decimal. */
    juce::String fixed (float value, int decimals);

    /** The framework's default text of a float: up to six significant digits, no trailing zeros,
        no decimal point for whole numbers. */
    juce::String plain (float value);

    /** The shortest text that reads back through readFloat as exactly this float, in the same
        form as plain ("20.588236", "40", "1e-05"), so older readers take it too. Stored values
        use it: six digits would bring a reopened project back as a different float. */
    juce::String exact (float value);

    /** The float nearest to the number a text starts with (leading white space and "+" allowed),
        rounded once from the decimal digits rather than through a double. Digits beyond the float
        range read as the largest float of their sign, too small as zero, never overflowing; "nan"
        and "inf" read as NaN and infinity, as the framework reads them; 0 without a number. */
    float readFloat (const juce::String& text);

    /** The integer a text starts with (leading white space and a "-" allowed, as the framework
        reads it), saturating at the int range instead of wrapping; 0 when it starts with none. */
    int readInt (const juce::String& text);

    /** The same reading as a 64-bit integer. */
    juce::int64 readInt64 (const juce::String& text);

    /** The attribute read with readInt, or the fallback when it is absent. */
    int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback = 0);

    /** Decimal text of an integer. */
    juce::String integer (int value);

    /** Truncates toward zero, saturating at the int range; NaN gives 0. Never undefined. */
    int truncateToInt (double value) noexcept;
}
