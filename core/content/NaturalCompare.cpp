#include "core/content/NaturalCompare.h"

namespace
{
using Cursor = juce::CharPointer_UTF8;

bool isDigit (juce::juce_wchar c) noexcept        { return c >= '0' && c <= '9'; }

// Names are mostly ASCII; the library's case mapping costs more than the rest of a comparison.
juce::juce_wchar lower (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return juce::CharacterFunctions::toLowerCase (c);
}
bool isLetterOrDigit (juce::juce_wchar c) noexcept { return isDigit (c) || juce::CharacterFunctions::isLetter (c); }

/** Punctuation before digits before letters; punctuation by code point, letters ignoring case. */
int compareCharacters (juce::juce_wchar a, juce::juce_wchar b) noexcept
{
    if (! isLetterOrDigit (a))
        return isLetterOrDigit (b) ? -1 : (int) a - (int) b;
    if (! isLetterOrDigit (b))
        return 1;
    if (! isDigit (a))
        return isDigit (b) ? 1 : (int) juce::CharacterFunctions::toUpperCase (a) - (int) juce::CharacterFunctions::toUpperCase (b);
    return -1;
}

/** Steps over a run of digits: its leading zeros, then its significant digits. */
struct DigitRun
{
    explicit DigitRun (Cursor& p)
    {
        while (*p == '0')
        {
            ++p;
            ++zeros;
        }
        start = p;
        while (isDigit (*p))
        {
            ++p;
            ++length;
        }
    }

    Cursor start { nullptr };
    int zeros = 0, length = 0;
};
}

int naturalCompare (const juce::String& a, const juce::String& b)
{
    auto pa = a.getCharPointer(), pb = b.getCharPointer();

    // Numbers of equal value that differ in their leading zeros ("a01", "a1") are different names: the first
    // such difference decides once everything else is equal, so the order is total and every sort is stable.
    int zerosTieBreak = 0;

    for (;;)
    {
        if (pa.isEmpty() || pb.isEmpty())
        {
            if (! pa.isEmpty()) return 1;
            if (! pb.isEmpty()) return -1;
            return zerosTieBreak;
        }

        const auto ca = *pa, cb = *pb;

        if (isDigit (ca) && isDigit (cb))
        {
            // Numbers compare as whole runs, by value, so the order never depends on where the runs begin.
            const DigitRun ra (pa), rb (pb);
            if (ra.length != rb.length)
                return ra.length > rb.length ? 1 : -1;

            auto da = ra.start, db = rb.start;
            for (int i = 0; i < ra.length; ++i, ++da, ++db)
                if (*da != *db)
                    return (int) *da - (int) *db;

            if (zerosTieBreak == 0 && ra.zeros != rb.zeros)
                zerosTieBreak = ra.zeros > rb.zeros ? 1 : -1;
            continue;
        }

        if (! isDigit (ca) && ! isDigit (cb) && (ca == cb || lower (ca) == lower (cb)))
        {
            ++pa;
            ++pb;
            continue;
        }

        return compareCharacters (ca, cb);
    }
}
