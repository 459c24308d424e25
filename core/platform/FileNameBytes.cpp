/*
 * Works on a file name's raw UTF-8 bytes rather than the framework's character count.
 * fileNameWithoutExtension cuts at the last dot in the bytes that follow the last separator.
 * findFileReadBack walks an absolute path from the root, one part at a time. When a part that
 * holds U+FFFD does not exist, it scans that folder for entries whose names, passed through
 * asReadBack, equal the part.
 */
#include "core/platform/FileNameBytes.h"

#include "core/platform/CompactXmlWriter.h"
#include "core/platform/Utf8Characters.h"

#include <cstring>

namespace
{
const char* nameBytes (const char* path)
{
    // With no separator, the whole path is the name.
    const auto* slash = std::strrchr (path, juce::File::getSeparatorChar());
    return slash != nullptr ? slash + 1 : path;
}

/** The entry of the folder whose name, written by us, reads back as `part`. */
juce::File entryReadBackAs (const juce::File& folder, const juce::String& part)
{
    juce::File found;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto path = entry.getFile().getFullPathName();
        const auto* name = nameBytes (path.toRawUTF8());

        // When several entries read back alike, the name that is smallest byte by byte wins, so
        // the result does not depend on directory listing order.
        if (asReadBack (juce::String::fromUTF8 (name, (int) std::strlen (name))) == part
            && (found == juce::File() || std::strcmp (name, nameBytes (found.getFullPathName().toRawUTF8())) < 0))
            found = entry.getFile();
    }

    return found;
}
}

juce::String fileNameWithoutExtension (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto* name = nameBytes (path.toRawUTF8());
    const auto* dot = std::strrchr (name, '.');
    // A dot at offset 0 is kept, so ".hidden" stays whole, while "a.b.c" gives "a.b".
    const auto* end = dot != nullptr && dot > name ? dot : name + std::strlen (name);
    return juce::String::fromUTF8 (name, (int) (end - name));
}

juce::File findFileReadBack (const juce::String& readBackPath)
{
    const juce::File asRead (readBackPath);

    // Relative paths, paths that already exist and paths without U+FFFD are returned as they
    // stand.
    if (! juce::File::isAbsolutePath (readBackPath) || asRead.exists()
        || ! readBackPath.contains (juce::String::fromUTF8 (utf8ReplacementCharacter)))
        return asRead;

    auto file = juce::File (juce::File::getSeparatorString());

    for (const auto& part : juce::StringArray::fromTokens (asRead.getFullPathName(), juce::File::getSeparatorString(), {}))
    {
        if (part.isEmpty())
            continue;

        auto next = file.getChildFile (part);

        if (! next.exists() && part.contains (juce::String::fromUTF8 (utf8ReplacementCharacter)))
            next = entryReadBackAs (file, part);

        // One part that matches nothing ends the search, and the path is returned as it was read.
        if (next == juce::File())
            return asRead;

        file = next;
    }

    return file.exists() ? file : asRead;
}
