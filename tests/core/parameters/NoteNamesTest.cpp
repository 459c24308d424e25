/*
 * Checks the note-name helpers against fixed cases: the three-character name of each note number,
 * parsing names back to numbers, and the key colour, letter and octave readings, including how
 * each treats input outside 0..127.
 */
#include <gtest/gtest.h>
#include "core/parameters/NoteNames.h"

TEST (NoteNames, NamesFollowTheThreeCharacterForm)
{
    // A name is a letter, then a sharp or a dash, then one octave character, with octave 10
    // written "H": 60 = 5 * 12 gives "C-5", and 120 gives "C-H".
    const struct { int note; const char* name; } cases[] = {
        { 0, "C-0" }, { 1, "C#0" }, { 60, "C-5" }, { 61, "C#5" }, { 64, "E-5" }, { 65, "F-5" },
        { 119, "B-9" }, { 120, "C-H" }, { 127, "G-H" }
    };

    for (const auto& c : cases)
        EXPECT_EQ (getNoteName (c.note), c.name) << c.note;

    // Numbers outside 0..127 give an empty name rather than a clamped one.
    EXPECT_EQ (getNoteName (128), "");
    EXPECT_EQ (getNoteName (-1), "");
}

TEST (NoteNames, EveryNoteParsesBackToItself)
{
    // Round trip over the full range: every name getNoteName produces must parse back to the same
    // number.
    for (int note = 0; note <= 127; ++note)
        EXPECT_EQ (parseNoteName (getNoteName (note)), note) << note;
}

TEST (NoteNames, ParsingRejectsMalformedNamesAndClampsHighOnes)
{
    // Parsing is case-sensitive, letter and octave alike, and wants exactly three characters;
    // names past 127 in octave H (G#H, A-H) clamp to 127, and E#4 and B#4 read as 52 and 59, the
    // same as E-4 and B-4.
    const struct { const char* text; int note; } cases[] = {
        { "C-0", 0 }, { "G-H", 127 }, { "G#H", 127 }, { "A-H", 127 }, { "E#4", 52 }, { "B#4", 59 },
        { "c-4", -1 }, { "C-10", -1 }, { "C 4", -1 }, { "H-4", -1 }, { "C-X", -1 }, { "", -1 },
        { "C-h", -1 }
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseNoteName (c.text), c.note) << c.text;
}

TEST (NoteNames, KeyColoursLettersAndOctaves)
{
    // Pitch classes of the white and black keys, offset by 48 so they are checked in octave 4.
    const int white[] = { 0, 2, 4, 5, 7, 9, 11 };
    const int black[] = { 1, 3, 6, 8, 10 };

    for (auto n : white)
    {
        EXPECT_TRUE (isWhiteKey (n + 48));
        EXPECT_FALSE (isBlackKey (n + 48));
    }

    for (auto n : black)
    {
        EXPECT_TRUE (isBlackKey (n + 48));
        EXPECT_FALSE (isWhiteKey (n + 48));
    }

    EXPECT_FALSE (isWhiteKey (-1));
    EXPECT_FALSE (isBlackKey (-2));

    // Letter indices run from C = 0 to B = 6, each sharp sharing the index of the letter below it;
    // they are checked in octave 2 (notes 24..35).
    const int letterIndex[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ (getLetterIndex (n + 24), letterIndex[n]);

    // A negative note still gives letter index 0, but its letter name is empty.
    EXPECT_EQ (getLetterIndex (-5), 0);
    EXPECT_EQ (getNoteLetter (70), "A");
    EXPECT_EQ (getNoteLetter (-1), "");
    // 59 = 4 * 12 + 11 is in octave 4; 125 is in octave 10, shown as "H", and 132 would be octave
    // 11, which has no character.
    EXPECT_EQ (getOctave (59), 4);
    EXPECT_EQ (getOctaveChar (125), "H");
    EXPECT_EQ (getOctaveChar (132), "");
    EXPECT_EQ (getOctaveChar (-1), "");
}
