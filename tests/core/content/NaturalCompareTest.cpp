#include <gtest/gtest.h>
#include "core/content/NaturalCompare.h"

TEST (NaturalCompare, NumbersByValueLettersIgnoringCase)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        { "Lead 9", "Lead 10", -1 },
        { "Lead 10", "Lead 9", 1 },
        { "Lead 010", "Lead 10", 0 },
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
    };

    for (const auto& c : cases)
    {
        const int r = naturalCompare (c.a, c.b);
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}
