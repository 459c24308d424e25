#pragma once

#include "core/platform/WholeZipFile.h"

/** Packages are plain zips of preset files. These wrap juce::ZipFile for the browser's import and export. */

/** The zip read whole when the file is a regular file, else null. */
std::unique_ptr<WholeZipFile> openZipIfExists (const juce::File& file);

/** Writes the files into a zip at the target, each entry named by its file's own name.

    The zip is written to a hidden temporary file beside the target and moved over it only when every
    file was read and every byte written, so a failure leaves an existing target as it was. Writes
    nothing and returns false for an empty list, or when a file is no regular file or is larger than
    any preset. */
bool writeZipFile (const juce::File& target, const juce::Array<juce::File>& files, int compressionLevel);
