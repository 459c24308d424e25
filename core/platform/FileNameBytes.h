#pragma once

#include <juce_core/juce_core.h>

/*  A file name is bytes and need not be UTF-8. Where a name holds a character cut short
    ("Cut \xe2\x82.vtprs2", as another program left it), the framework counts the characters one way
    and steps over them another, so its File::getFileNameWithoutExtension takes the dot along and
    names a file that is not there. The parts of a name are found in its bytes here.
*/

/** The file's name up to its last dot, as File::getFileNameWithoutExtension means it (a name that
    starts with its only dot keeps it), with the bytes as they stand. */
juce::String fileNameWithoutExtension (const juce::File& file);
