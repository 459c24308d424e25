#include "core/platform/ScopedFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** The lock file opened (made when missing) without waiting, or -1: anything but a regular file
    named so would hang or lock nothing. */
int openLockFile (const char* path)
{
    const int fd = ::open (path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);

    if (fd < 0)
        return -1;

    struct stat status {};

    if (::fstat (fd, &status) != 0 || ! S_ISREG (status.st_mode))
    {
        ::close (fd);
        return -1;
    }

    return fd;
}

/** True when the path still names the file open on the handle: a holder removes the lock file
    before it lets go, and a lock on a removed file guards nothing. */
bool stillNamedBy (int fd, const char* path)
{
    struct stat open {}, named {};
    return ::fstat (fd, &open) == 0 && ::lstat (path, &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
}

juce::File ScopedFileLock::lockFileOf (const juce::File& guarded)
{
    return guarded.getSiblingFile ("." + guarded.getFileName() + ".lock");
}

ScopedFileLock::ScopedFileLock (const juce::File& guarded, int timeoutMs)
    : path (lockFileOf (guarded).getFullPathName())
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);

    for (;;)
    {
        const int fd = openLockFile (path.toRawUTF8());

        if (fd < 0)
            return;

        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            if (stillNamedBy (fd, path.toRawUTF8()))
            {
                handle = fd;
                return;
            }
        }
        else if (errno != EWOULDBLOCK && errno != EINTR)
        {
            ::close (fd);
            return;
        }

        ::close (fd);

        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return;

        // Holders keep it for a read and a write of a small file: short naps keep the wait short.
        juce::Thread::sleep (2);
    }
}

ScopedFileLock::~ScopedFileLock()
{
    if (handle < 0)
        return;

    // Removed while still held, so no file is left beside the guarded one; a waiter that opened
    // it meanwhile finds it gone once it gets the lock, and makes a new one.
    ::unlink (path.toRawUTF8());
    ::close (handle);
}
