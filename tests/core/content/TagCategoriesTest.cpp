/*
 * Tests TagCategories, an ordered list of named categories that each hold tags, written as text
 * like "Category:tag|tag;Category:tag". Parsing keeps what the text holds, repeats included, so it
 * prints back unchanged. addAll folds categories of the same name, drops repeated tags and drops
 * empty categories. Category names match case-sensitively, copies are deep, and sort orders tags
 * naturally and categories by a reference list.
 */
#include <gtest/gtest.h>
#include "core/content/TagCategories.h"

TEST (TagCategories, TextRoundTrips)
{
    // Includes an empty category and an empty tag ("Empty:|x"), both of which must survive the
    // round trip.
    for (const char* text : { "", "Strength:Mild|Hot;Destination:Bass", "Solo:", "a:;b:x", "Empty:|x" })
        EXPECT_EQ (TagCategories (juce::String (text)).toString(), juce::String (text)) << text;
}

TEST (TagCategories, ParsingRules)
{
    // Text with no colon gives one category with an empty name.
    const TagCategories noColon ("tagA|tagB");
    ASSERT_EQ (noColon.getNumCategories(), 1);
    EXPECT_EQ (noColon.getCategoryName (0), "");
    EXPECT_EQ (*noColon.getTags (0), juce::StringArray ({ "tagA", "tagB" }));

    const TagCategories solo ("Solo:");
    ASSERT_EQ (solo.getNumCategories(), 1);
    EXPECT_TRUE (solo.getTags (0)->isEmpty());

    // Parsing keeps both categories named A, and the repeated x in the first.
    const TagCategories twice ("A:x|x;A:y");
    EXPECT_EQ (twice.getNumCategories(), 2);
    EXPECT_EQ (twice.getTags (0)->size(), 2);

    TagCategories merged;
    // addAll folds the two A categories into one and keeps x only once.
    merged.addAll (twice);
    EXPECT_EQ (merged.toString(), "A:x|y");

    TagCategories withEmpty;
    // A category with no tags is dropped by addAll.
    withEmpty.addAll (TagCategories ("Empty:;B:z"));
    EXPECT_EQ (withEmpty.toString(), "B:z");
}

TEST (TagCategories, AddContainsAndRemove)
{
    TagCategories tags;
    // add returns the category's position; repeating a pair returns 0 and adds no duplicate.
    EXPECT_EQ (tags.add ("Strength", "Hot"), 0);
    EXPECT_EQ (tags.add ("Destination", "Bass"), 1);
    EXPECT_EQ (tags.add ("Strength", "Hot"), 0);
    EXPECT_EQ (tags.add ("Strength", "Mild"), 0);
    EXPECT_EQ (tags.toString(), "Strength:Hot|Mild;Destination:Bass");

    EXPECT_TRUE (tags.contains ("Strength", "Mild"));
    EXPECT_FALSE (tags.contains ("strength", "Mild"));
    EXPECT_FALSE (tags.containsTag (7, "Mild"));
    // Index 7 is past the two categories, and the later toString shows nothing was added.
    tags.addTag (7, "x");
    EXPECT_EQ (tags.getCategory ("Destination").toString(), "Destination:Bass");
    EXPECT_TRUE (tags.getCategory ("Nothing").isEmpty());
    EXPECT_TRUE (tags.getCategory (-1).isEmpty());

    TagCategories common;
    // getCommon keeps the tags both sides share: Mild but not Hot or Fuzz, and Bass.
    tags.getCommon (TagCategories ("Strength:Mild|Fuzz;Destination:Bass"), common);
    EXPECT_EQ (common.toString(), "Strength:Mild;Destination:Bass");

    tags.removeTag ("Destination", "Drums");
    // Removing an absent tag does nothing, and removing a category's last tag removes the category
    // as well.
    tags.removeTag ("Destination", "Bass");
    EXPECT_EQ (tags.toString(), "Strength:Hot|Mild");
    tags.removeCategory ("Strength");
    EXPECT_TRUE (tags.isEmpty());
}

TEST (TagCategories, CopiesAreDeep)
{
    TagCategories a ("A:x");
    TagCategories b (a);
    b.add ("A", "y");
    EXPECT_EQ (a.toString(), "A:x");
    a = b;
    b.removeCategory ("A");
    EXPECT_EQ (a.toString(), "A:x|y");
}

TEST (TagCategories, SortOrdersTagsNaturallyAndCategoriesStably)
{
    TagCategories tags ("Other:b;Destination:tag10|tag2|Bass;Extra:a;strength:Hot");
    // Categories in the reference list come first in its order, matched ignoring case as
    // "strength" shows. The rest keep their relative order, and tags sort naturally so that tag2
    // precedes tag10.
    tags.sort (true, true, TagCategories ("Strength:;Destination:"));
    EXPECT_EQ (tags.toString(), "strength:Hot;Destination:Bass|tag2|tag10;Other:b;Extra:a");
}


TEST (TagCategories, MergingThousandsOfTagsKeepsEachOnceInFirstSeenOrder)
{
    // A preset of 40,000 tags once made each folder scan quadratic; the merge is hashed now.
    juce::String text ("A:");
    // 20,000 tags with only 10,000 distinct. Merged onto t3 and old, this adds t0 to t9999 except
    // t3, which gives 2 + 9,999 = 10,001, and "new" makes 10,002.
    for (int i = 0; i < 20000; ++i)
        text << "t" << (i % 10000) << "|";
    text << "t0;B:x;A:t5|new";

    TagCategories merged ("A:t3|old");
    merged.addAll (TagCategories (text));

    ASSERT_EQ (merged.getNumCategories(), 2);
    const auto& a = *merged.getTags (0);
    ASSERT_EQ (a.size(), 10002);
    EXPECT_EQ (juce::StringArray (a.begin(), 6), juce::StringArray ({ "t3", "old", "t0", "t1", "t2", "t4" }));
    EXPECT_EQ (a[10001], "new");
    // The second A category folds into the first, so B stays second.
    EXPECT_EQ (merged.getCategoryName (1), "B");
    EXPECT_TRUE (merged.contains ("B", "x"));
}
