#include "browser/PresetPackageReader.h"
#include "core/content/ContentSource.h"
#include "core/platform/UntrustedXml.h"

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

/** How deep the elements nest; the reader has already bounded it, so the walk stays shallow. */
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));
    return deepest + 1;
}
}

PresetPackageReader::PresetPackageReader (std::unique_ptr<WholeZipFile> zipToRead, const juce::String& itemFileExtension)
    : PresetPackageReader (std::move (zipToRead), itemFileExtension, Limits())
{
}

PresetPackageReader::PresetPackageReader (std::unique_ptr<WholeZipFile> zipToRead, const juce::String& itemFileExtension,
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
    // Only the shape is looked at: no attribute of a package's thousands of presets is kept.
    static const XmlAttributeNames none {};
    const auto xml = parseUntrustedXml (presetText, XmlScope::wholeDocument, &none);
    return xml != nullptr && xml->getTagName().equalsIgnoreCase ("Preset") && depthOf (*xml) <= maxElementDepth;
}

int PresetPackageReader::getNumNotRead() const noexcept
{
    return numLeftUnread + (zip != nullptr ? zip->getNumEntriesNotRead() : 0);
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
            case Verdict::leaveUnread: ++numLeftUnread; break;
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
    if (entry.uncompressedSize > limits.maxEntryBytes)
        return Verdict::refuse;
    if (entry.uncompressedSize > limits.maxTotalBytes - bytesRead)
        return Verdict::leaveUnread;

    const auto budget = juce::jmin (limits.maxEntryBytes, limits.maxTotalBytes - bytesRead);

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
