#include "core/platform/ScopedFileLock.h"
#include "core/platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String quotedNameOf (const char* path)
{
    return "\"" + juce::File (path).getFileName() + "\"";
}

/** True when the folder holding the path is this user's: theirs, and theirs to write. Its
    permissions then let them remove any file in it, whoever owns the file (a sticky bit spares
    only files in folders of others). */
bool isInOwnFolder (const char* path)
{
    const auto folder = juce::File (path).getParentDirectory().getFullPathName();
    struct stat status {};
    return ::stat (folder.toRawUTF8(), &status) == 0 && status.st_uid == ::geteuid()
        && ::faccessat (AT_FDCWD, folder.toRawUTF8(), W_OK | X_OK, AT_EACCESS) == 0;
}

/** The lock file opened (made when missing) without waiting, or -1 with the reason. What stands
    where it goes and is no lock file (a FIFO, a folder, a link, a socket) would fail every write
    for good, so it is removed: a link, never what it points to; a folder only when empty, since
    what it holds is not ours to throw away. So is a lock file this user may not open (one left by
    a run as another user, root say), where the folder is this user's; in a folder of others it is
    theirs to remove. */
int openLockFile (const char* path, juce::String& reason)
{
    constexpr int flags = O_RDWR | O_CREAT | O_NOFOLLOW;
    const int fd = RegularFile::openHandle (path, flags, reason);
    struct stat status {};

    if (fd >= 0 || ::lstat (path, &status) != 0)
        return fd;

    if (S_ISREG (status.st_mode))
    {
        if (::faccessat (AT_FDCWD, path, R_OK | W_OK, AT_EACCESS) == 0)
            return fd;

        if (! isInOwnFolder (path))
        {
            reason = quotedNameOf (path) + (status.st_uid != ::geteuid() ? " belongs to another user" : " may not be opened")
                   + " and this user may not remove it from its folder";
            return -1;
        }
    }

    if ((S_ISDIR (status.st_mode) ? ::rmdir (path) : ::unlink (path)) != 0 && errno != ENOENT)
    {
        reason = quotedNameOf (path) + " is in the way and cannot be removed (" + juce::String (std::strerror (errno)) + ")";
        return -1;
    }

    return RegularFile::openHandle (path, flags, reason);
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

ScopedFileLock::ScopedFileLock (const juce::File& guarded, int timeoutMs, WaitClock& clock)
    : path (lockFileOf (guarded).getFullPathName())
{
    const auto deadline = clock.nowMs() + juce::jmax (0, timeoutMs);

    for (;;)
    {
        juce::String reason;
        const int fd = openLockFile (path.toRawUTF8(), reason);

        if (fd < 0)
        {
            failure = "has a lock file that cannot be made: " + reason;
            return;
        }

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
            failure = "has a lock file that cannot be locked (" + juce::String (std::strerror (errno)) + ")";
            ::close (fd);
            return;
        }

        ::close (fd);

        if (clock.nowMs() >= deadline)
        {
            failure = "is kept busy by another instance";
            heldElsewhere = true;
            return;
        }

        // Holders keep it for a read and a write of a small file: short naps keep the wait short.
        clock.sleepMs (2);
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
