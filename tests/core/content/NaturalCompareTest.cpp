/*
 * Pins the order that naturalCompare gives. Digit runs compare by numeric value, and letters
 * compare ignoring case. Leading zeros only break a tie the rest of the string leaves, which is
 * why "a01 b" still sorts before "a1 c". An underscore sorts before letters and a digit before a
 * letter. Beyond these cases, the order must be transitive and antisymmetric so that sorting with
 * it is sound.
 */
#include <gtest/gtest.h>
#include "core/content/NaturalCompare.h"

TEST (NaturalCompare, NumbersByValueLettersIgnoringCase)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        { "Lead 9", "Lead 10", -1 },
        { "Lead 10", "Lead 9", 1 },
        { "Lead 010", "Lead 10", 1 },
        { "Lead 10", "Lead 010", -1 },
        { "a01", "a1", 1 },
        { "a01 b", "a1 c", -1 },
        { "a0", "a00", -1 },
        { "a0", "a1", -1 },
        { "lead", "LEAD", 0 },
        { "lead 2", "LEAD 3", -1 },
        { "_Lead", "Lead", -1 },
        { "Lead", "_Lead", 1 },
        { "A1", "AB", -1 },
        { "AB", "A1", 1 },
        { "", "", 0 },
        { "", "a", -1 },
        { "a", "", 1 },
        { "Pad", "Pad 2", -1 },
        { "Bass", "Drums", -1 },
        { "Hot Rod (2)", "Hot Rod (10)", -1 },
        { "x100", "x99", 1 },
        { "a1b", "a10", -1 },
        { "a1b", "a2", -1 },
        { "a12", "a13", -1 },
    };

    for (const auto& c : cases)
    {
        const int r = naturalCompare (c.a, c.b);
        // Folds any result to -1, 0 or 1, so only the sign is pinned. For example, r = -7 gives 0
        // - 1 = -1.
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// A sort needs a total order: the old walk made "a1b" < "a2" < "a10" < "a1b", a cycle.
TEST (NaturalCompare, OrderIsTransitiveAndSortsStably)
{
    // The names mix case, zero padding, spaces, an underscore and a digit run followed by letters.
    const juce::StringArray names { "a10", "a1b", "a2", "a01", "a1", "A1", "a001", "a0", "a", "_a", "b", "a 1", "a1 x" };

    // Checks transitivity over every ordered triple of the 13 names, which is 2,197 triples.
    for (const auto& x : names)
        for (const auto& y : names)
            for (const auto& z : names)
                if (naturalCompare (x, y) < 0 && naturalCompare (y, z) < 0)
                    EXPECT_LT (naturalCompare (x, z), 0) << x << " < " << y << " < " << z;

    // For every pair, including a name with itself, x must be greater than y exactly when y is
    // less than x.
    for (const auto& x : names)
        for (const auto& y : names)
            EXPECT_EQ (naturalCompare (x, y) > 0, naturalCompare (y, x) < 0) << x << " vs " << y;

    // Padding alone keeps two names apart, while case alone leaves them equal.
    EXPECT_NE (naturalCompare ("a01", "a1"), 0);
    EXPECT_EQ (naturalCompare ("a1", "A1"), 0);
}
