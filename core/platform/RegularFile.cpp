#include "core/platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String describeError (int error)
{
    switch (error)
    {
        case ENOENT:
        case ENOTDIR: return "not found";
        case EACCES:
        case EPERM: return "not readable";
        default: return "cannot be read (" + juce::String (std::strerror (error)) + ")";
    }
}
}

RegularFile::Opening RegularFile::open (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return { nullptr, "not found" };

    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    int handle;
    do
        handle = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (handle < 0 && errno == EINTR);

    if (handle < 0)
        return { nullptr, describeError (errno) };

    struct stat status {};

    if (::fstat (handle, &status) != 0 || ! S_ISREG (status.st_mode))
    {
        ::close (handle);
        return { nullptr, "not a regular file" };
    }

    // A regular file never waits anyway; clearing the flag keeps reads plain on every file system.
    const auto flags = ::fcntl (handle, F_GETFL);

    if (flags >= 0)
        ::fcntl (handle, F_SETFL, flags & ~O_NONBLOCK);

    return { std::unique_ptr<RegularFile> (new RegularFile (handle)), {} };
}

bool RegularFile::isRegular (const juce::File& file)
{
    // stat never waits, whatever the path names.
    struct stat status {};
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
}

bool RegularFile::readWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes,
                             juce::String& reason)
{
    auto opening = open (file);

    if (opening.file == nullptr)
    {
        reason = opening.reason;
        return false;
    }

    return opening.file->readToEnd (maxBytes, bytes, reason);
}

RegularFile::~RegularFile()
{
    ::close (handle);
}

bool RegularFile::readToEnd (juce::int64 maxBytes, juce::MemoryBlock& bytes, juce::String& reason)
{
    bytes.reset();
    maxBytes = juce::jmax ((juce::int64) 0, maxBytes);

    // The size now is only a first guess at the buffer: the file may change length meanwhile,
    // and the end is where a read gives nothing.
    const auto expected = juce::jlimit ((juce::int64) 0, maxBytes, getTotalLength() - position);
    bytes.ensureSize ((size_t) expected + 1);
    size_t done = 0;

    for (;;)
    {
        if (done == bytes.getSize())
        {
            if ((juce::int64) done > maxBytes)
                break;

            bytes.ensureSize (juce::jmin ((size_t) maxBytes + 1, juce::jmax ((size_t) 4096, done * 2)));
        }

        const auto got = ::read (handle, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
        {
            failed = true;
            reason = describeError (errno);
            bytes.reset();
            return false;
        }

        if (got == 0)
            break;

        done += (size_t) got;
        position += got;
    }

    if ((juce::int64) done > maxBytes)
    {
        reason = "too large";
        bytes.reset();
        return false;
    }

    bytes.setSize (done);
    return true;
}

juce::int64 RegularFile::getTotalLength()
{
    struct stat status {};
    return ::fstat (handle, &status) == 0 ? (juce::int64) status.st_size : -1;
}

bool RegularFile::isExhausted()
{
    return failed || position >= getTotalLength();
}

int RegularFile::read (void* destination, int maxBytes)
{
    if (failed || maxBytes <= 0)
        return 0;

    int done = 0;

    while (done < maxBytes)
    {
        const auto got = ::read (handle, static_cast<char*> (destination) + done, (size_t) (maxBytes - done));

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            failed = true;

        if (got <= 0)
            break;

        done += (int) got;
        position += got;
    }

    return done;
}

juce::int64 RegularFile::getPosition()
{
    return position;
}

bool RegularFile::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0 || ::lseek (handle, (off_t) newPosition, SEEK_SET) < 0)
        return false;

    position = newPosition;
    failed = false;
    return true;
}
