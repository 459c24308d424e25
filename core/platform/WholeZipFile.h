#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    A zip read whole, however many entries its directory holds.

    The framework's ZipFile takes the number of entries from the classic end record, whose count field
    holds at most 65,535: the entries past it (a ZIP64 archive, or a count that wrapped) would be lost
    without a word. Here the central directory is walked to its end instead and read as consecutive parts
    of at most 65,535 entries, each part a ZipFile over the same bytes followed by an end record of its own.
    What cannot be read (a cut directory, entries past the limit) is counted, so the caller can tell.

    The directory is untrusted: one that claims more bytes than the budget (a damaged end record may
    point it at the start of a huge file) is refused at once, before any of it is read.
*/
class WholeZipFile
{
public:
    /** Enough for any real package, and a few tens of megabytes of directory at most. */
    static constexpr int defaultMaxEntries = 1 << 18;
    /** Room for that many entries of ordinary names; the directory is held in memory while the zip is open. */
    static constexpr juce::int64 defaultMaxDirectoryBytes = 32 << 20;

    /** Reads the file's directory. Only a regular file is read: anything else (a FIFO, a folder, a
        device) gives no entries, at once. The file is opened once, here, and the directory and every
        entry are read through that one handle, so a file renamed over the path meanwhile is never read. */
    explicit WholeZipFile (const juce::File& file, int maxEntries = defaultMaxEntries,
                           juce::int64 maxDirectoryBytes = defaultMaxDirectoryBytes);
    /** Reads the directory of a zip in memory; the bytes are not copied and must outlive this object. */
    WholeZipFile (const void* data, size_t size, int maxEntries = defaultMaxEntries,
                  juce::int64 maxDirectoryBytes = defaultMaxDirectoryBytes);
    ~WholeZipFile();

    int getNumEntries() const noexcept                       { return numEntries; }
    /** The entry at the index in directory order, or null. */
    const juce::ZipFile::ZipEntry* getEntry (int index) const noexcept;
    /** The index of the first entry of exactly that name, or -1. */
    int getIndexOfFileName (const juce::String& name) const noexcept;
    /** A new stream reading the entry's data (caller owns, and deletes it before this object), or null.
        It reads what the entry says; a reader must bound how much it takes. */
    std::unique_ptr<juce::InputStream> createStreamForEntry (int index);

    /** Entries the directory holds or claims that are not read: past the limit, cut off, or out of reach. */
    int getNumEntriesNotRead() const noexcept                { return numNotRead; }

private:
    using StreamOpener = std::function<std::unique_ptr<juce::InputStream>()>;
    WholeZipFile (StreamOpener opener, int maxEntries, juce::int64 maxDirectoryBytes);
    void readDirectory (int maxEntries, juce::int64 maxDirectoryBytes);
    juce::ZipFile* findPart (int& index) const noexcept;

    class PartSource;

    StreamOpener openStream;
    juce::OwnedArray<juce::ZipFile> parts;
    juce::Array<int> partStarts;
    int numEntries = 0, numNotRead = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WholeZipFile)
};
