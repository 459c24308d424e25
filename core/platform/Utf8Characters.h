#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>

/*  A string's bytes need not be UTF-8: the framework keeps a file name's bytes as they stand, and
    on Linux a name is bytes. This walks them character by character, U+FFFD where there is none.
*/

inline constexpr const char* utf8ReplacementCharacter = "\xef\xbf\xbd";

/** One character of UTF-8 at p: its length in bytes, and whether it is one at all. Where there is
    no character (a stray or cut sequence, an encoded surrogate, a value past U+10FFFF), `valid` is
    false and the length is that of the longest start of a sequence, so each such piece stands for
    one replacement character. */
std::size_t nextUtf8Character (const juce::uint8* p, const juce::uint8* end, juce::uint32& c, bool& valid);

/** Calls write (bytes, length, character) for each character of the string's bytes, with
    U+FFFD's bytes where there is no character. */
template <typename Write>
void forEachUtf8Character (const juce::String& text, Write&& write)
{
    const auto* p = reinterpret_cast<const juce::uint8*> (text.toRawUTF8());
    const auto* end = p + std::strlen (reinterpret_cast<const char*> (p));

    while (p < end)
    {
        juce::uint32 c;
        bool valid;
        const auto length = nextUtf8Character (p, end, c, valid);

        if (valid)
            write (reinterpret_cast<const char*> (p), length, c);
        else
            write (utf8ReplacementCharacter, (std::size_t) 3, (juce::uint32) 0xfffd);

        p += length;
    }
}
