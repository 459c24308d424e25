/*
 * Tests that each category gets a block of a thousand ids with its tags counting up from one, that
 * ids survive later builds, that unknown pairs give zero, and that the id-list helpers behave as
 * expected.
 */
#include <gtest/gtest.h>
#include "core/content/TagIdMap.h"

TEST (TagIdMap, IdsAreStableAndUnknownPairsGiveZero)
{
    TagIdMap map;
    // Strength comes first and takes 1000, with Mild at 1001 and Hot at 1002; Destination takes
    // the 2000 block.
    map.build (TagCategories ("Strength:Mild|Hot;Destination:Bass"));
    EXPECT_EQ (map.getId ("Strength", {}), 1000);
    EXPECT_EQ (map.getId ("Strength", "Hot"), 1002);
    EXPECT_EQ (map.getId ("Destination", "Bass"), 2001);
    EXPECT_EQ (map.getId ("Destination", "Drums"), 0);

    // A later build keeps the earlier ids whatever the order, and new tags continue each block:
    // Drums follows Bass and Fuzz follows Hot.
    map.build (TagCategories ("Destination:Drums;Strength:Fuzz"));
    EXPECT_EQ (map.getId ("Destination", "Drums"), 2002);
    EXPECT_EQ (map.getId ("Strength", "Fuzz"), 1003);

    juce::String category, tag;
    map.getCategoryAndTag (2002, category, tag);
    EXPECT_EQ (category, "Destination");
    EXPECT_EQ (tag, "Drums");
    EXPECT_EQ (map.getCategoryName (1000), "Strength");
    EXPECT_EQ (map.getTagName (1000), "");
    EXPECT_EQ (map.getCategoryName (5), "");

    // An unknown category still yields an entry, zero, so the result lines up with the input tags.
    const auto ids = collectTagIds (map, TagCategories ("Strength:Hot;Nope:x"));
    EXPECT_EQ (ids, juce::Array<int> ({ 1002, 0 }));

    TagCategories back;
    back.setFromIds ({ 2001, 1003 }, map);
    EXPECT_EQ (back.toString(), "Destination:Bass;Strength:Fuzz");
}

TEST (TagIdMap, IdListOperations)
{
    EXPECT_FALSE (containsAnyId ({ 1, 2 }, {}));
    EXPECT_TRUE (containsAnyId ({ 1, 2 }, { 3, 2 }));
    // An empty wanted list is contained in any list, even an empty one.
    EXPECT_TRUE (containsAllIds ({}, {}));
    EXPECT_FALSE (containsAllIds ({}, { 1 }));
    EXPECT_TRUE (containsAllIds ({ 1, 2, 3 }, { 3, 1 }));
    juce::Array<int> ids { 1, 2 };
    addMissingIds (ids, { 2, 3 });
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3 }));
}
