/*
 * Reads a zip's central directory by walking it record by record rather than trusting the end
 * record's count. It then splits the entries it takes into runs of at most 65,535 and shows each
 * run to a juce::ZipFile through a PartStream: the zip's bytes cut just after the run's last
 * record, followed by an end record made for that run. Every stream comes from the one
 * StreamOpener, and findPart turns an index over the whole zip into a part and an index within it.
 * The parts refer to openStream, so they must go before it.
 */
#include "core/platform/WholeZipFile.h"
#include "core/platform/RegularFile.h"

#include <mutex>

namespace
{
constexpr juce::uint32 directoryRecordSignature = 0x02014b50;
constexpr juce::uint32 endRecordSignature = 0x06054b50;
constexpr juce::uint32 zip64EndRecordSignature = 0x06064b50;
constexpr juce::uint32 zip64LocatorSignature = 0x07064b50;
constexpr int endRecordSize = 22, zip64LocatorSize = 20, zip64EndRecordSize = 56, directoryRecordSize = 46;
constexpr int maxCommentSize = 65535;
// What the count field of a classic end record holds.
constexpr int maxPartEntries = 65535;

// Little-endian reads, least significant byte first: 50 4b 05 06 gives 0x06054b50.
juce::uint32 le16 (const juce::uint8* p) noexcept { return (juce::uint32) p[0] | (juce::uint32) p[1] << 8; }
juce::uint32 le32 (const juce::uint8* p) noexcept { return le16 (p) | le16 (p + 2) << 16; }
juce::uint64 le64 (const juce::uint8* p) noexcept { return (juce::uint64) le32 (p) | (juce::uint64) le32 (p + 4) << 32; }

// Fails on a negative position, a refused seek or a short read, so a probe that an untrusted
// offset sends outside the file yields false instead of stale bytes.
bool readAt (juce::InputStream& in, juce::int64 position, void* buffer, int size)
{
    return position >= 0 && in.setPosition (position) && in.read (buffer, size) == size;
}

/** Where the central directory lies and how many entries the end records say it holds. */
struct DirectoryPlace
{
    // start stays -1 when no usable directory was found; limit is where the directory must end
    // (the classic end record, or the ZIP64 one); claimed is the end records' entry count.
    juce::int64 start = -1, limit = 0, claimed = 0;
};

DirectoryPlace findDirectory (juce::InputStream& in)
{
    DirectoryPlace place;
    const auto length = in.getTotalLength();
    if (length < endRecordSize)
        return place;

    // The end record is the last thing in a zip but for its comment; the one nearest the end counts.
    const auto tailSize = (int) juce::jmin (length, (juce::int64) endRecordSize + maxCommentSize);
    // The comment length is a 16-bit field, so the end record lies within the last 22 + 65,535
    // bytes; a shorter file is read whole.
    juce::HeapBlock<juce::uint8> tail ((size_t) tailSize);
    if (! readAt (in, length - tailSize, tail, tailSize))
        return place;

    // Starting at tailSize - 22 leaves room for a whole record after every candidate, so the
    // fixed-offset reads below stay inside tail.
    int found = tailSize - endRecordSize;
    while (found >= 0 && le32 (tail + found) != endRecordSignature)
        --found;
    if (found < 0)
        return place;

    const auto endRecord = length - tailSize + found;
    // Per the ZIP format: the total entry count sits at offset 10 and the directory's offset at
    // 16.
    place.claimed = le16 (tail + found + 10);
    place.start = le32 (tail + found + 16);
    place.limit = endRecord;

    // A ZIP64 archive says where its own end record is, just before the classic one; that record holds
    // the real count and the directory's place.
    juce::uint8 locator[zip64LocatorSize], record[zip64EndRecordSize];
    // The locator sits exactly 20 bytes before the classic record; when the record is too near the
    // file's start, readAt's negative-position check fails the probe.
    if (readAt (in, endRecord - zip64LocatorSize, locator, zip64LocatorSize) && le32 (locator) == zip64LocatorSignature)
    {
        const auto recordAt = le64 (locator + 8);
        // The ZIP64 record must fit wholly before its locator, so a locator pointing at or past
        // itself is ignored and the classic values stand.
        if (endRecord >= zip64LocatorSize + zip64EndRecordSize
            && recordAt <= (juce::uint64) (endRecord - zip64LocatorSize - zip64EndRecordSize)
            && readAt (in, (juce::int64) recordAt, record, zip64EndRecordSize) && le32 (record) == zip64EndRecordSignature)
        {
            // Clamped so the later casts of the count to int cannot overflow.
            place.claimed = (juce::int64) juce::jmin (le64 (record + 32), (juce::uint64) std::numeric_limits<int>::max());
            const auto start = le64 (record + 48);
            // A directory said to begin at or after its own ZIP64 record cannot lie before limit,
            // so it is refused with -1.
            place.start = start < recordAt ? (juce::int64) start : -1;
            place.limit = (juce::int64) recordAt;
        }
    }

    // Some writers give the offset just past the directory's first signature, as the framework allows.
    juce::uint8 signature[4];
    // The stated start is tried first; only when it lacks the signature and the four bytes before
    // it hold one does the start move back.
    if (place.start >= 4 && ! (readAt (in, place.start, signature, 4) && le32 (signature) == directoryRecordSignature)
        && readAt (in, place.start - 4, signature, 4) && le32 (signature) == directoryRecordSignature)
        place.start -= 4;

    return place;
}

/** A zip's bytes up to the end of one part of its directory, followed by an end record for that part,
    so that the framework's reader takes just that part. */
class PartStream : public juce::InputStream
{
public:
    // Bytes [0, bytesToUse) come from the zip and the rest from the end record: with 1,000 zip
    // bytes and a 22-byte record the length is 1,022, and a 10-byte read at 995 gives 5 zip bytes,
    // then the record's first 5.
    PartStream (std::unique_ptr<juce::InputStream> zipBytes, juce::int64 bytesToUse, const juce::MemoryBlock& endRecord)
        : source (std::move (zipBytes)), sourceBytes (bytesToUse), tail (endRecord)
    {
    }

    juce::int64 getTotalLength() override   { return sourceBytes + (juce::int64) tail.getSize(); }
    bool isExhausted() override             { return position >= getTotalLength(); }
    juce::int64 getPosition() override      { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Out-of-range positions are clamped, not refused, so a seek always succeeds and a later
        // read just yields fewer bytes.
        position = juce::jlimit ((juce::int64) 0, getTotalLength(), newPosition);
        return true;
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        auto* out = static_cast<char*> (destBuffer);
        int done = 0;

        if (position < sourceBytes && maxBytesToRead > 0)
        {
            const auto wanted = (int) juce::jmin ((juce::int64) maxBytesToRead, sourceBytes - position);
            // The source is repositioned before every read, so this stream never relies on where
            // the source was left.
            if (! source->setPosition (position))
                return 0;

            const int got = juce::jmax (0, source->read (out, wanted));
            position += got;
            done += got;
            // The file grew shorter since its directory was read: nothing past here is real.
            if (got < wanted)
                return done;
        }

        const auto inTail = position - sourceBytes;
        // inTail is negative only while zip bytes remain, and then the record is not reached in
        // this call.
        const auto count = (int) juce::jmin ((juce::int64) (maxBytesToRead - done), (juce::int64) tail.getSize() - inTail);
        if (inTail >= 0 && count > 0)
        {
            std::memcpy (out + done, static_cast<const char*> (tail.getData()) + inTail, (size_t) count);
            position += count;
            done += count;
        }

        return done;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    const juce::int64 sourceBytes;
    const juce::MemoryBlock tail;
    juce::int64 position = 0;
};
/** The one handle every stream of a zip on disk reads through. A path opened again for each
    entry could name another file by then: the directory would be checked on one and the entries
    read from the other. */
struct SharedHandle
{
    // Every stream of one zip on disk shares this; lock serialises each seek-and-read pair on the
    // single file.
    explicit SharedHandle (std::unique_ptr<RegularFile> opened) : file (std::move (opened)) {}

    std::mutex lock;
    std::unique_ptr<RegularFile> file;
};

/** A stream of its own position over the shared handle. */
class SharedHandleStream : public juce::InputStream
{
public:
    // Each stream keeps its own position and seeks the shared file under the lock before every
    // read, so streams of different entries can interleave without disturbing each other.
    explicit SharedHandleStream (std::shared_ptr<SharedHandle> handleToUse) : handle (std::move (handleToUse)) {}

    juce::int64 getTotalLength() override
    {
        const std::scoped_lock sl (handle->lock);
        return handle->file->getTotalLength();
    }

    bool isExhausted() override             { return position >= getTotalLength(); }
    juce::int64 getPosition() override      { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Negative positions are refused; a position past the end is kept, and the read decides
        // what it yields.
        if (newPosition < 0)
            return false;

        position = newPosition;
        return true;
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const std::scoped_lock sl (handle->lock);
        if (! handle->file->setPosition (position))
            return 0;

        const int got = juce::jmax (0, handle->file->read (destBuffer, maxBytesToRead));
        position += got;
        return got;
    }

private:
    std::shared_ptr<SharedHandle> handle;
    juce::int64 position = 0;
};
}

//==============================================================================
class WholeZipFile::PartSource : public juce::InputSource
{
public:
    // Each stream it creates is a fresh stream from the opener, wrapped so that its zip bytes end
    // at bytesToUse, with the part's end record after them.
    PartSource (const StreamOpener& opener, juce::int64 bytesToUse, juce::MemoryBlock endRecord)
        : openStream (opener), sourceBytes (bytesToUse), tail (std::move (endRecord))
    {
    }

    juce::InputStream* createInputStream() override
    {
        auto zipBytes = openStream();
        return zipBytes != nullptr ? new PartStream (std::move (zipBytes), sourceBytes, tail) : nullptr;
    }

    juce::InputStream* createInputStreamFor (const juce::String&) override  { return nullptr; }
    // Parts end at strictly increasing offsets, so the parts of one zip have distinct hash codes.
    juce::int64 hashCode() const override                                  { return sourceBytes; }

private:
    const StreamOpener& openStream;
    const juce::int64 sourceBytes;
    const juce::MemoryBlock tail;
};

//==============================================================================
WholeZipFile::WholeZipFile (const juce::File& file, int maxEntries, juce::int64 maxDirectoryBytes)
    : WholeZipFile ([handle = std::make_shared<SharedHandle> (RegularFile::open (file).file)]()
                        -> std::unique_ptr<juce::InputStream>
                    {
                        // The file is opened once, when this lambda is made; if that failed, every
                        // call gives null and the directory is never read.
                        return handle->file != nullptr ? std::make_unique<SharedHandleStream> (handle) : nullptr;
                    },
                    maxEntries, maxDirectoryBytes)
{
}

// The memory is not copied (the last argument is false), so each stream reads the caller's bytes
// directly.
WholeZipFile::WholeZipFile (const void* data, size_t size, int maxEntries, juce::int64 maxDirectoryBytes)
    : WholeZipFile ([data, size]() -> std::unique_ptr<juce::InputStream>
                    { return std::make_unique<juce::MemoryInputStream> (data, size, false); },
                    maxEntries, maxDirectoryBytes)
{
}

WholeZipFile::WholeZipFile (StreamOpener opener, int maxEntries, juce::int64 maxDirectoryBytes)
    : openStream (std::move (opener))
{
    readDirectory (maxEntries, maxDirectoryBytes);
}

WholeZipFile::~WholeZipFile()
{
    // Each part's source holds a reference to openStream, so the parts are destroyed here, before
    // any member is.
    parts.clear();
}

void WholeZipFile::readDirectory (int maxEntries, juce::int64 maxDirectoryBytes)
{
    auto in = openStream();
    if (in == nullptr)
        return;

    const auto place = findDirectory (*in);

    // With no end record, claimed is 0 and nothing is counted as unread; a ZIP64 directory placed
    // out of range counts its whole claim.
    if (place.start < 0)
    {
        numNotRead = (int) place.claimed;
        return;
    }

    // Walking a directory costs what it spans, and each part's directory is read whole into memory.
    if (place.limit - place.start > maxDirectoryBytes)
    {
        // At least 1, so a refusal shows even when the count field says 0.
        numNotRead = (int) juce::jmax ((juce::int64) 1, place.claimed);
        return;
    }

    // Walked record by record to the directory's end, whatever the count says: one that wrapped past
    // 65,535 (as some writers leave it) hides nothing then.
    juce::BufferedInputStream directory (*in, 1 << 16);
    // The directory offset of the first record of each part; each offset is the begin of one part.
    juce::Array<juce::int64> partBegins;
    juce::int64 position = place.start, takenEnd = place.start;
    int walked = 0, taken = 0;
    juce::uint8 record[directoryRecordSize];

    if (directory.setPosition (position))
    {
        // The walk stops at the limit, at a short read, or at the first bytes that are not a
        // directory record.
        while (position + directoryRecordSize <= place.limit
               && directory.read (record, directoryRecordSize) == directoryRecordSize
               && le32 (record) == directoryRecordSignature)
        {
            // Fixed 46 bytes, plus the name, extra-field and comment lengths at offsets 28, 30 and
            // 32: a 10-byte name with no extra field or comment makes 56 bytes.
            const auto size = (juce::int64) directoryRecordSize + le16 (record + 28) + le16 (record + 30) + le16 (record + 32);
            if (position + size > place.limit)
                break;

            // A part's directory must lie where a classic end record can point.
            if (taken < maxEntries && position + size <= (juce::int64) std::numeric_limits<juce::uint32>::max())
            {
                // A new part begins at taken entries 0, 65,535, 131,070 and so on.
                if (taken % maxPartEntries == 0)
                    partBegins.add (position);
                ++taken;
                takenEnd = position + size;
            }

            // walked counts every record seen, taken only those kept, so the difference surfaces
            // in numNotRead.
            ++walked;
            position += size;
            directory.skipNextBytes (size - directoryRecordSize);
        }
    }

    for (int part = 0; part < partBegins.size(); ++part)
    {
        const auto begin = partBegins[part];
        const auto end = part + 1 < partBegins.size() ? partBegins[part + 1] : takenEnd;
        // With 70,000 entries taken, part 0 holds 65,535 and part 1 holds 70,000 - 65,535 = 4,465.
        const int count = juce::jmin (maxPartEntries, taken - part * maxPartEntries);

        // The classic end record, written little-endian: signature, both disk numbers 0, the count
        // on this disk and in total, the part's directory size and offset, and an empty comment.
        // Since the stream cuts the zip at end, this record sits right after the part's last
        // record and points back to begin.
        juce::MemoryOutputStream endRecord;
        endRecord.writeInt ((int) endRecordSignature);
        endRecord.writeShort (0);
        endRecord.writeShort (0);
        // 65,535 cast to short keeps the bit pattern 0xffff, which is what a 16-bit count field
        // holds.
        endRecord.writeShort ((short) count);
        endRecord.writeShort ((short) count);
        // Both fit in 32 bits, because only records ending at or below 2^32 - 1 were taken.
        endRecord.writeInt ((int) (juce::uint32) (end - begin));
        endRecord.writeInt ((int) (juce::uint32) begin);
        endRecord.writeShort (0);

        auto* zip = parts.add (new juce::ZipFile (new PartSource (openStream, end, endRecord.getMemoryBlock())));
        // partStarts holds the index, over the whole zip, of each part's first entry; numEntries
        // grows by what the ZipFile actually read, which may be fewer than count.
        partStarts.add (numEntries);
        numEntries += zip->getNumEntries();
    }

    // What the end records claim or the walk found, beyond what was read, never below 0. A count
    // that wrapped to 100 over 65,636 walked and read records gives 0.
    numNotRead = (int) juce::jmax ((juce::int64) 0, juce::jmax (place.claimed, (juce::int64) walked) - numEntries);
}

juce::ZipFile* WholeZipFile::findPart (int& index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, numEntries))
        return nullptr;

    // partStarts ascends, so the part before the first start greater than index holds it: with
    // starts {0, 65,535}, index 70,000 falls in part 1 and becomes 4,465.
    const auto after = std::upper_bound (partStarts.begin(), partStarts.end(), index);
    const auto part = (int) (after - partStarts.begin()) - 1;
    index -= partStarts[part];
    return parts[part];
}

const juce::ZipFile::ZipEntry* WholeZipFile::getEntry (int index) const noexcept
{
    auto* zip = findPart (index);
    return zip != nullptr ? zip->getEntry (index) : nullptr;
}

int WholeZipFile::getIndexOfFileName (const juce::String& name) const noexcept
{
    // A linear scan in directory order, so the first of any duplicate names wins.
    for (int i = 0; i < numEntries; ++i)
        if (const auto* entry = getEntry (i); entry != nullptr && entry->filename == name)
            return i;

    return -1;
}

std::unique_ptr<juce::InputStream> WholeZipFile::createStreamForEntry (int index)
{
    auto* zip = findPart (index);
    // ZipFile hands back a raw pointer the caller owns; it is wrapped at once.
    return std::unique_ptr<juce::InputStream> (zip != nullptr ? zip->createStreamForEntry (index) : nullptr);
}
