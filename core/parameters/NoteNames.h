#pragma once

#include <juce_core/juce_core.h>

/*  MIDI note names in the fixed three-character form: letter, "-" or "#", octave character
    ("0" to "9", "H" for octave 10). Note 0 is C-0, note 60 C-5, note 127 G-H.
*/

/** The three-character name of a note 0..127; empty for any other number. */
juce::String getNoteName (int note);

/** The letter of the note (sharps share the letter below); empty for a negative note. */
juce::String getNoteLetter (int note);

/** The octave character "0".."9" or "H"; empty outside octaves 0 to 10. */
juce::String getOctaveChar (int note);

/** The note number of a three-character name, clamped to 0..127, or -1 when it is not a name. */
int parseNoteName (const juce::String& text);

/** The note divided by 12, truncated toward zero. */
int getOctave (int note);

/** The position 0..6 of the note's letter among C D E F G A B; 0 for a negative note. */
int getLetterIndex (int note);

/** True for the white keys (C, D, E, F, G, A, B); false for negative notes. */
bool isWhiteKey (int note);

/** True for the black keys (the sharps); false for negative notes. */
bool isBlackKey (int note);
