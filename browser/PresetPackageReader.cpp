#include "browser/PresetPackageReader.h"
#include "core/content/ContentSource.h"

#include <cstring>

namespace
{
/** Reads at most limit + 1 bytes, so that an oversized entry is seen without inflating it whole. */
bool readBounded (juce::InputStream& in, juce::int64 limit, juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out (data, false);
    char buffer[8192];

    for (;;)
    {
        const int wanted = (int) juce::jmin ((juce::int64) sizeof (buffer), limit + 1 - (juce::int64) out.getDataSize());
        if (wanted <= 0)
            return false;

        const int got = in.read (buffer, wanted);
        if (got <= 0)
            return true;

        out.write (buffer, (size_t) got);
    }
}

/** Moves past the terminator; false when the text ends first. */
bool skipPast (juce::CharPointer_UTF8& p, const char* terminator)
{
    const int at = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (at < 0)
        return false;

    p += at + (int) std::strlen (terminator);
    return true;
}

/** Whether the framework's XML parser can be trusted with the text: no element nesting deeper than the
    limit (the parser recurses per level), no DOCTYPE, and inside and after the root element no markup
    but elements, comments and CDATA (the parser loops for ever on a processing instruction followed by
    text inside an element). A single linear pass over the markup; odd but harmless documents may be
    refused. */
bool isSafeForParser (const juce::String& xml, int maxDepth)
{
    int depth = 0;
    bool rootSeen = false;
    auto p = xml.getCharPointer();

    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        const auto first = *p;
        if (first == '!' && p[1] == '-' && p[2] == '-')
        {
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (first == '!')
        {
            // CDATA inside the root; no DOCTYPE at all, whose entities the parser would expand.
            if (! rootSeen || p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) != 0 || ! skipPast (p, "]]>"))
                return false;
        }
        else if (first == '?')
        {
            // The declaration and processing instructions belong before the root element only.
            if (rootSeen || ! skipPast (p, "?>"))
                return false;
        }
        else
        {
            // "<" may not stand inside a tag; the parser reads on past it into the markup that follows.
            juce::juce_wchar previous = 0;
            while (! p.isEmpty() && *p != '>')
            {
                previous = p.getAndAdvance();
                if (previous == '<')
                    return false;
            }

            rootSeen = true;
            if (first == '/')
                --depth;
            else if (previous != '/' && ++depth > maxDepth)     // a self-closing element does not nest
                return false;
        }
    }

    return true;
}
}

PresetPackageReader::PresetPackageReader (std::unique_ptr<juce::ZipFile> zipToRead, const juce::String& itemFileExtension)
    : PresetPackageReader (std::move (zipToRead), itemFileExtension, Limits())
{
}

PresetPackageReader::PresetPackageReader (std::unique_ptr<juce::ZipFile> zipToRead, const juce::String& itemFileExtension,
                                          Limits limitsToUse)
    : zip (std::move (zipToRead)),
      iterator (std::make_unique<ZipEntryIterator> (zip.get())),
      extension (itemFileExtension),
      limits (limitsToUse)
{
}

PresetPackageReader::~PresetPackageReader()
{
    entryStream.reset();
    iterator.reset();
    zip.reset();
}

juce::String PresetPackageReader::itemNameForEntry (const juce::String& entryName, const juce::String& itemFileExtension)
{
    if (itemFileExtension.isEmpty())
        return {};

    // Zips made on Windows may use either separator; only the last element names the file.
    const auto fileName = entryName.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    const int dot = fileName.lastIndexOfChar ('.');

    if (dot < 0 || fileName.substring (dot) != itemFileExtension)
        return {};

    return fileName.substring (0, dot);
}

bool PresetPackageReader::isPresetText (const juce::String& presetText, int maxElementDepth)
{
    if (! isSafeForParser (presetText, maxElementDepth))
        return false;

    juce::XmlDocument doc (presetText);
    const auto xml = doc.getDocumentElement();
    return xml != nullptr && xml->getTagName().equalsIgnoreCase ("Preset");
}

bool PresetPackageReader::next()
{
    itemName.clear();
    text.clear();

    const juce::ZipFile::ZipEntry* entry = nullptr;

    while ((entryStream = iterator->next (entry)) != nullptr)
    {
        switch (readEntry (*entry, entryStream.get()))
        {
            case Verdict::accept:   return true;
            case Verdict::refuse:   ++numRefused; break;
            case Verdict::passOver: break;
        }
    }

    return false;
}

PresetPackageReader::Verdict PresetPackageReader::readEntry (const juce::ZipFile::ZipEntry& entry, juce::InputStream* stream)
{
    // A name that is no valid UTF-8 is refused before any text operation: the framework's string
    // functions may step outside such a string.
    const auto* raw = entry.filename.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw)))
        return Verdict::refuse;

    const auto name = itemNameForEntry (entry.filename, extension);
    if (name.isEmpty())
        return entry.filename.endsWith (extension) && extension.isNotEmpty() ? Verdict::refuse : Verdict::passOver;

    if (entry.isSymbolicLink || ! ContentSource::isValidItemName (name) || stream == nullptr)
        return Verdict::refuse;

    // The directory's sizes are the package's word only: the read below is bounded whatever they say.
    const auto budget = juce::jmin (limits.maxEntryBytes, limits.maxTotalBytes - bytesRead);
    if (entry.uncompressedSize > budget)
        return Verdict::refuse;

    juce::MemoryBlock data;
    const bool complete = readBounded (*stream, budget, data);
    bytesRead += (juce::int64) data.getSize();
    if (! complete)
        return Verdict::refuse;

    auto entryText = juce::MemoryInputStream (data, false).readEntireStreamAsString();
    if (! isPresetText (entryText, limits.maxElementDepth))
        return Verdict::refuse;

    itemName = name;
    text = std::move (entryText);
    return Verdict::accept;
}
