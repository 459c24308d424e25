#pragma once

#include "browser/ZipEntryIterator.h"

/**
    Reads a package entry by entry and hands out only the entries that can be imported safely.

    A package is input from anywhere, so every entry is checked before anything of it reaches the disk:
    its item name is the last element of its path (split at "/" and "\"), without the extension, and
    must be a valid item name; links and oversized entries are refused; the text must parse as a preset.
    Reading is bounded per entry and per package, so a zip bomb or a huge directory cannot hang the editor;
    what the bounds leave unread is counted apart from what is refused. Entries of other types (folders,
    descriptors, other files) are passed over without counting as either.
*/
class PresetPackageReader
{
public:
    /** How much of a package is read at most. */
    struct Limits
    {
        juce::int64 maxEntryBytes = 1 << 20;    // presets are a few kilobytes
        juce::int64 maxTotalBytes = 256 << 20;  // a hundred thousand presets and more
        int maxElementDepth = 64;               // presets are a few levels deep
    };

    /** Reads the zip file (null for a missing or unreadable package: there is nothing to read). */
    PresetPackageReader (std::unique_ptr<WholeZipFile> zip, const juce::String& itemFileExtension);
    PresetPackageReader (std::unique_ptr<WholeZipFile> zip, const juce::String& itemFileExtension, Limits limits);
    ~PresetPackageReader();

    /** Moves to the next importable entry; false when none is left. */
    bool next();

    /** The current entry's item name and preset text. */
    const juce::String& getItemName() const noexcept    { return itemName; }
    const juce::String& getText() const noexcept        { return text; }

    /** Entries that had the item extension but were refused: unsafe names, links, too large, not a preset. */
    int getNumRefused() const noexcept                  { return numRefused; }
    /** Entries not read at all: past the package's total bound, or past what its directory lets be read. */
    int getNumNotRead() const noexcept;

    /** The item name for an entry of that name: its last path element without the extension, when the
        extension matches exactly; empty for any other entry (folders and other files). */
    static juce::String itemNameForEntry (const juce::String& entryName, const juce::String& itemFileExtension);

    /** Whether the text parses, through the reader of outside XML, as a "Preset" document no deeper
        than the given nesting. */
    static bool isPresetText (const juce::String& text, int maxElementDepth);

private:
    enum class Verdict { passOver, refuse, leaveUnread, accept };
    Verdict readEntry (const juce::ZipFile::ZipEntry& entry, juce::InputStream* stream);

    // Declared in this order so that the stream goes before the iterator and the iterator before the zip.
    std::unique_ptr<WholeZipFile> zip;
    std::unique_ptr<ZipEntryIterator> iterator;
    std::unique_ptr<juce::InputStream> entryStream;

    juce::String extension;
    Limits limits;
    juce::int64 bytesRead = 0;
    int numRefused = 0, numLeftUnread = 0;
    juce::String itemName, text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackageReader)
};
