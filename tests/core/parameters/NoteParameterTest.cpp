/*
 * Checks that a note parameter takes values as note names or as normalised numbers, clamps above
 * the top note, and keeps its class and value through clone.
 */
#include <gtest/gtest.h>
#include "core/parameters/NoteParameter.h"

#include <memory>

TEST (NoteParameter, NamesAndNormalisedNumbers)
{
    NoteParameter p (0, "Root", "C-5");
    EXPECT_EQ (p.getIntValue(), 60);
    EXPECT_EQ (p.getValueString(), "C-5");
    EXPECT_EQ (p.getMaximum(), 127);

    p.setValueFromString ("A#3", false);
    EXPECT_EQ (p.getIntValue(), 46);

    // Text that is not a note name is read as a normalised number: 0.5 * 127 = 63.5 gives 64.
    p.setValueFromString ("0.5", false);
    EXPECT_EQ (p.getIntValue(), 64);

    p.setValueFromString ("G#H", false);
    EXPECT_EQ (p.getValueString(), "G-H");

    // A default that does not parse leaves the note at 0.
    NoteParameter unnamed (1, "Root", "middle C");
    EXPECT_EQ (unnamed.getIntValue(), 0);

    std::unique_ptr<Parameter> copy (p.clone (2, "Copy"));
    ASSERT_NE (dynamic_cast<NoteParameter*> (copy.get()), nullptr);
    EXPECT_EQ (copy->getValueString(), "G-H");
}
