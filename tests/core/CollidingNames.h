#pragma once

#include <juce_core/juce_core.h>

/*  Names that all share one value of the framework's string hash (h * 101 + c): the two blocks
    "1¥" and "2@" hash alike (49 * 101 + 165 = 50 * 101 + 64), so every string of n blocks does,
    in upper case too. What a file can hold to make a table keyed by that hash walk one chain.
*/
namespace colliding
{
/** `count` distinct names of equal hash (count up to 2^20). */
inline juce::StringArray names (int count)
{
    const juce::String blocks[] = { juce::String::fromUTF8 ("1\xc2\xa5"), juce::String ("2@") };
    int length = 0;
    while ((1 << length) < count)
        ++length;

    juce::StringArray result;
    for (int i = 0; i < count; ++i)
    {
        juce::String name;
        for (int bit = 0; bit < length; ++bit)
            name << blocks[(i >> bit) & 1];
        result.add (name);
    }
    return result;
}

/** `count` ordinary names as long as those, for a side-by-side measure. */
inline juce::StringArray ordinaryNames (int count)
{
    juce::StringArray result;
    for (const auto& name : names (count))
        result.add (juce::String (result.size()).paddedLeft ('0', name.length()));
    return result;
}
}
