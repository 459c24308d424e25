#include "core/content/NaturalCompare.h"

namespace
{
using Cursor = juce::CharPointer_UTF8;

bool isDigit (juce::juce_wchar c) noexcept        { return c >= '0' && c <= '9'; }
bool isLetterOrDigit (juce::juce_wchar c) noexcept { return isDigit (c) || juce::CharacterFunctions::isLetter (c); }

int runLength (Cursor p) noexcept
{
    int n = 0;
    while (isDigit (*p))
    {
        ++p;
        ++n;
    }
    return n;
}
}

int naturalCompare (const juce::String& a, const juce::String& b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;

    const auto startA = a.getCharPointer(), startB = b.getCharPointer();
    auto pa = startA, pb = startB;
    bool inNumber = false;

    for (;;)
    {
        if (pb.isEmpty())
            return 1;

        const auto ca = *pa, cb = *pb;
        if (isDigit (ca) && isDigit (cb) && ca == cb)
            inNumber = ca != '0';
        else if (! isDigit (ca) && ! isDigit (cb)
                 && juce::CharacterFunctions::toLowerCase (ca) == juce::CharacterFunctions::toLowerCase (cb))
            inNumber = false;
        else
            break;

        ++pa;
        ++pb;
        if (pa.isEmpty())
            return pb.isEmpty() ? 0 : -1;
    }

    const auto ca = *pa, cb = *pb;
    if (! isLetterOrDigit (ca))
        return isLetterOrDigit (cb) ? -1 : (int) ca - (int) cb;
    if (! isLetterOrDigit (cb))
        return 1;
    if (! isDigit (ca))
        return isDigit (cb) ? 1 : (int) juce::CharacterFunctions::toUpperCase (ca) - (int) juce::CharacterFunctions::toUpperCase (cb);
    if (! isDigit (cb))
        return -1;

    // Both at a run of digits.
    if (! inNumber)
    {
        while (*pa == '0') ++pa;
        while (*pb == '0') ++pb;
    }

    if (! isDigit (*pa) || ! isDigit (*pb))
        return (int) (pb.getAddress() - startB.getAddress()) - (int) (pa.getAddress() - startA.getAddress());

    const int lengthA = runLength (pa), lengthB = runLength (pb);
    int provisional = 0;
    while (isDigit (*pa) && isDigit (*pb))
    {
        if (*pa != *pb)
        {
            provisional = (int) *pa - (int) *pb;
            break;
        }
        ++pa;
        ++pb;
    }

    if (lengthA != lengthB)
        return lengthA > lengthB ? 1 : -1;
    return provisional;
}
