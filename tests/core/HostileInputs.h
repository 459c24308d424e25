#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/*  The smallest inputs that once hung, stalled or crashed a reader of outside files, for the
    regression tests of each reader and for the test that the plug-in still opens at once.
*/
namespace hostile
{
/** Texts on which the framework's XML parser loops for ever or reads past its buffer: a processing
    instruction inside an element, a hex character reference cut at the end, invalid UTF-8. */
inline std::vector<std::string> xmlTexts()
{
    return { "<a><?x?>b</a>", "<a>&#x", "<a>\xc3\x28</a>", "<a>\xff\xfe\xfd" };
}

/** The text as the framework's binary wrapper holds it in a host's project. */
inline juce::MemoryBlock chunkOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** A zip of the entries, deflated at the given level (9 makes a bomb of a block of zeros). */
inline bool writeZip (const juce::File& file, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries,
                      int compressionLevel = 9)
{
    juce::ZipFile::Builder zip;
    for (const auto& [name, data] : entries)
        zip.addEntry (new juce::MemoryInputStream (data, true), compressionLevel, name,
                      juce::Time (2020, 0, 1, 0, 0));   // zip dates start in 1980

    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && zip.writeToStream (out, nullptr);
}

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

/** A "hash" entry of 11.9 KB, whose reading as a big number once took 24 s. */
inline juce::String longHash()
{
    return juce::String::repeatedString ("f", 12000);
}

/** Content that inflates to 17 MB of zeros from a few kilobytes. */
inline juce::MemoryBlock bombContent()
{
    juce::MemoryBlock zeros (17 * 1024 * 1024, true);
    return zeros;
}

/** A preset with 40,000 tags (269 KB), which once made every folder scan quadratic. */
inline juce::String presetWithManyTags (int numTags = 40000)
{
    juce::String tags;
    for (int i = 0; i < numTags; ++i)
        tags << (i > 0 ? "|" : "Style:") << "t" << i;
    return "<Preset tags=\"" + tags + "\"/>";
}
}
