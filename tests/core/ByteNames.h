#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

/*  File names as other programs leave them on Linux, where a name is bytes and need not be UTF-8,
    and what our own reader gives back for them once written.
*/
namespace bytenames
{
struct ByteName
{
    const char* shape;
    const char* raw;
    const char* readBack; ///< UTF-8, with U+FFFD where the name has no character
};

inline const ByteName all[] = {
    { "a Latin-1 byte", "Caf\xa9", "Caf\xef\xbf\xbd" },
    { "a name cut inside a character", "Cut \xe2\x82", "Cut \xef\xbf\xbd" },
    { "an encoded surrogate", "Sur\xed\xa0\x80", "Sur\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
};

/** A string holding these bytes as they stand, as the framework keeps a file name read from a folder. */
inline juce::String bytes (const char* raw)
{
    return juce::String::fromUTF8 (raw, (int) std::strlen (raw));
}

/** Made by bytes, as another program does: the framework's own ways go through names in ways that
    lose such bytes (its createDirectory drops a last byte that is no character). */
inline bool makeFolder (const juce::File& folder)
{
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0;
}

inline bool writeFile (const juce::File& file, const char* text)
{
    auto* f = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    const bool written = f != nullptr && std::fputs (text, f) >= 0;
    return f != nullptr && std::fclose (f) == 0 && written;
}
}
