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
    juce::String reason;
    const int handle = openHandle (file.getFullPathName(), O_RDONLY, reason);

    if (handle < 0)
        return { nullptr, reason };

    return { std::unique_ptr<RegularFile> (new RegularFile (handle)), {} };
}

int RegularFile::openHandle (const juce::String& path, int openFlags, juce::String& reason,
                             const BetweenLookAndOpen& betweenLookAndOpen)
{
    if (path.isEmpty())
    {
        reason = "not found";
        return -1;
    }

    const auto* name = path.toRawUTF8();
    const bool followLinks = (openFlags & O_NOFOLLOW) == 0;

    // A file renamed into place between the look and the open (another instance's write) is
    // looked at again; a path that keeps changing is given up on.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        struct stat looked {};
        const bool found = (followLinks ? ::stat (name, &looked) : ::lstat (name, &looked)) == 0;

        if (! found && (errno != ENOENT || (openFlags & O_CREAT) == 0))
        {
            reason = describeError (errno);
            return -1;
        }

        if (found && ! S_ISREG (looked.st_mode))
        {
            reason = "not a regular file";
            return -1;
        }

        if (betweenLookAndOpen)
            betweenLookAndOpen();

        // Whatever was swapped in after the look, the open must not wait: on a FIFO it waits for
        // a writer. A file is made only where nothing is, so nothing put there meanwhile is opened.
        const int flags = (found ? openFlags & ~O_CREAT : openFlags | O_EXCL | O_NOFOLLOW)
                        | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int handle;
        do
            handle = ::open (name, flags, 0600);
        while (handle < 0 && errno == EINTR);

        if (handle < 0)
        {
            // Removed, or made by another, between the look and the open: look again.
            if (found ? errno == ENOENT : errno == EEXIST)
                continue;

            reason = errno == ELOOP ? "not a regular file" : describeError (errno);
            return -1;
        }

        struct stat opened {};
        const bool regular = ::fstat (handle, &opened) == 0 && S_ISREG (opened.st_mode);

        if (regular && (! found || (opened.st_dev == looked.st_dev && opened.st_ino == looked.st_ino)))
        {
            // A regular file never waits anyway; clearing the flag keeps reads plain on every file system.
            const auto status = ::fcntl (handle, F_GETFL);

            if (status >= 0)
                ::fcntl (handle, F_SETFL, status & ~O_NONBLOCK);

            return handle;
        }

        ::close (handle);

        if (! regular)
        {
            reason = "not a regular file";
            return -1;
        }
    }

    reason = "changed while being opened";
    return -1;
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
