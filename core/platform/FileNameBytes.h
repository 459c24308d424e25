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

/** The file a path read back from our own files names. We write a name's bytes that are no UTF-8
    as U+FFFD, so where such a path names nothing, each part of it that holds U+FFFD is looked for
    among its folder's entries as we would have written their names (the first in byte order, when
    several read so). The path as it reads when nothing matches. */
juce::File findFileReadBack (const juce::String& readBackPath);
