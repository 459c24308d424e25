/*
 * Checks that KeyedStringHash spreads 4096 names sharing one framework String hash over a hash
 * table's buckets and over generateHash's 4099 slots. It also checks that the hash goes by the
 * text's content: a String, a std::string of its UTF-8 bytes, and the same String built by
 * concatenation all hash alike.
 */
#include <gtest/gtest.h>
#include "core/platform/KeyedStringHash.h"
#include "tests/core/CollidingNames.h"

#include <set>
#include <unordered_set>

TEST (KeyedStringHash, NamesBuiltToShareTheFrameworksHashSpreadOverTheTable)
{
    const auto names = colliding::names (4096);
    // Guards the premise: if the generated names stopped colliding, the spread checked below would
    // prove nothing.
    ASSERT_EQ (names[0].hash(), names[4095].hash()) << "the names no longer collide in the framework's hash";

    std::unordered_set<juce::String, KeyedStringHash> table (names.begin(), names.end());
    ASSERT_EQ (table.size(), 4096u);

    size_t longestChain = 0;
    for (size_t bucket = 0; bucket < table.bucket_count(); ++bucket)
        longestChain = std::max (longestChain, table.bucket_size (bucket));
    EXPECT_LE (longestChain, 16u);

    std::set<int> slots;
    for (const auto& name : names)
        slots.insert (KeyedStringHash().generateHash (name, 4099));
    EXPECT_GT (slots.size(), 2000u);
}

TEST (KeyedStringHash, EqualTextHashesAlikeWhateverItsForm)
{
    const auto text = juce::String::fromUTF8 ("Valtrune \xc3\xa9");
    EXPECT_EQ (KeyedStringHash() (text), KeyedStringHash() (std::string (text.toRawUTF8())));
    EXPECT_EQ (KeyedStringHash() (text), KeyedStringHash() (juce::String ("Valtrune ") + juce::String::fromUTF8 ("\xc3\xa9")));
    EXPECT_NE (KeyedStringHash() (text), KeyedStringHash() (text + " "));
}
