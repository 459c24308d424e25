/*
 * Splits a note number into a pitch class (note % 12), which indexes three parallel twelve-entry
 * tables, and an octave (note / 12), which becomes one character. parseNoteName inverts
 * getNoteName for 0..127.
 */
#include "core/parameters/NoteNames.h"

namespace
{
// Each table is indexed by pitch class, with C at 0. A sharp shares the letter of the note below
// it.
constexpr char letters[]       = { 'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B' };
constexpr int  letterIndices[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
constexpr bool blackKeys[]     = { false, true, false, true, false, false, true, false, true, false, true, false };
}

juce::String getNoteName (int note)
{
    if (note < 0 || note > 127)
        return {};

    // Worked example: note 61 has pitch class 1, so the letter is C, the key is black ("#"), and
    // the octave is 5, giving "C#5".
    return getNoteLetter (note) + (isBlackKey (note) ? "#" : "-") + getOctaveChar (note);
}

juce::String getNoteLetter (int note)
{
    // Only negatives are rejected. Notes above 127 still get a letter through % 12.
    if (note < 0)
        return {};

    return juce::String::charToString ((juce::juce_wchar) letters[note % 12]);
}

juce::String getOctaveChar (int note)
{
    if (note < 0)
        return {};

    const auto octave = getOctave (note);

    if (octave <= 9)
        return juce::String::charToString ((juce::juce_wchar) ('0' + octave));

    // Octave 10 covers notes 120 to 131. Higher octaves give empty text.
    if (octave == 10)
        return "H";

    return {};
}

int parseNoteName (const juce::String& text)
{
    // Exactly three characters are required, and no white space is trimmed.
    if (text.length() != 3)
        return -1;

    const auto accidental = text[1];
    if (accidental != '-' && accidental != '#')
        return -1;

    const bool sharp = accidental == '#';
    int base = 0;

    // E and B have no sharp of their own: E# and B# read as E and B.
    switch (text[0])
    {
        case 'C': base = sharp ? 1 : 0;   break;
        case 'D': base = sharp ? 3 : 2;   break;
        case 'E': base = 4;               break;
        case 'F': base = sharp ? 6 : 5;   break;
        case 'G': base = sharp ? 8 : 7;   break;
        case 'A': base = sharp ? 10 : 9;  break;
        case 'B': base = 11;              break;
        default:  return -1;
    }

    const auto octaveChar = text[2];
    int octaveBase = 0;

    if (octaveChar >= '0' && octaveChar <= '9')
        octaveBase = (int) (octaveChar - '0') * 12;
    else if (octaveChar == 'H')
        octaveBase = 120;
    else
        return -1;

    // Clamping matters for octave H, where "G#H" gives 128 and "B-H" gives 131. Both come back as
    // 127.
    return juce::jlimit (0, 127, base + octaveBase);
}

int getOctave (int note)
{
    return note / 12;
}

int getLetterIndex (int note)
{
    return note < 0 ? 0 : letterIndices[note % 12];
}

bool isWhiteKey (int note)
{
    return note >= 0 && ! blackKeys[note % 12];
}

bool isBlackKey (int note)
{
    return note >= 0 && blackKeys[note % 12];
}
