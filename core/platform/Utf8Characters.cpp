/*
 * Decodes one UTF-8 character under the strict rules. The lead byte sets the length and the range
 * the second byte may take, later bytes must be continuations, and the first bad byte ends the
 * piece. p must lie below end, since p[0] is read unchecked.
 */
#include "core/platform/Utf8Characters.h"

std::size_t nextUtf8Character (const juce::uint8* p, const juce::uint8* end, juce::uint32& c, bool& valid)
{
    const auto first = p[0];
    valid = false;
    c = 0xfffd;

    if (first < 0x80)
    {
        c = first;
        valid = true;
        return 1;
    }

    std::size_t length;
    juce::uint8 low = 0x80, high = 0xbf; // the range of the second byte

    // Overlong forms, surrogates and values past U+10FFFF are ruled out by the second byte.
    if (first >= 0xc2 && first <= 0xdf)
    {
        length = 2;
    }
    else if (first >= 0xe0 && first <= 0xef)
    {
        length = 3;
        low = first == 0xe0 ? 0xa0 : 0x80;
        high = first == 0xed ? 0x9f : 0xbf;
    }
    else if (first >= 0xf0 && first <= 0xf4)
    {
        length = 4;
        low = first == 0xf0 ? 0x90 : 0x80;
        high = first == 0xf4 ? 0x8f : 0xbf;
    }
    else
    {
        return 1;
    }

    // Keeps only the lead byte's payload bits: C3 A9 gives ((0xC3 & 0x1f) << 6) | 0x29 = 0xE9.
    juce::uint32 value = first & (0xff >> (length + 1));

    for (std::size_t i = 1; i < length; ++i)
    {
        // E2 82 41 fails at the third byte and returns 2, so 'A' is read by the next call.
        if (p + i >= end || p[i] < (i == 1 ? low : 0x80) || p[i] > (i == 1 ? high : 0xbf))
            return i;

        value = (value << 6) | (p[i] & 0x3f);
    }

    c = value;
    valid = true;
    return length;
}
