#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>
#include <string_view>

/*  The framework's string hash (h * 101 + c, and std::hash of juce::String is the same) lets anyone
    who writes a file build thousands of names that share one hash, and a hash table of them then
    walks a single chain on every look-up: one settings write took minutes. Tables keyed by text
    from a file, a folder or a state hash with SipHash-1-3 under a key drawn at random once per
    process instead, which no input can aim at.
*/

/** A hash of text the text cannot steer, for std::unordered_map / set and juce::HashMap alike. */
struct KeyedStringHash
{
    std::size_t operator() (std::string_view utf8) const noexcept;
    std::size_t operator() (const std::string& utf8) const noexcept    { return (*this) (std::string_view (utf8)); }
    std::size_t operator() (const juce::String& text) const noexcept;

    /** The form juce::HashMap asks for. */
    int generateHash (const juce::String& text, int upperLimit) const noexcept;
};
