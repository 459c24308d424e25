#pragma once

#include "core/platform/ScopedFileLock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

/** Another process holding the lock of a file, as a scanner stuck on the settings does, until the
    test lets it go (or ends). */
class LockHolderProcess
{
public:
    explicit LockHolderProcess (const juce::File& guarded)
    {
        int ready[2], release[2];
        if (::pipe2 (ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2 (release, O_CLOEXEC) != 0)
        {
            ::close (ready[0]);
            ::close (ready[1]);
            return;
        }

        pid = ::fork();

        if (pid == 0)
        {
            ::close (ready[0]);
            ::close (release[1]);
            {
                const ScopedFileLock lock (guarded, 0);
                char locked = lock.isLocked() ? 1 : 0;
                [[maybe_unused]] auto told = ::write (ready[1], &locked, 1);
                // Held until the test closes its end of the pipe.
                [[maybe_unused]] auto released = ::read (release[0], &locked, 1);
            }
            ::_exit (0);
        }

        ::close (ready[1]);
        ::close (release[0]);
        releaseEnd = release[1];
        char locked = 0;
        holding = pid > 0 && ::read (ready[0], &locked, 1) == 1 && locked == 1;
        ::close (ready[0]);
    }

    ~LockHolderProcess() { letGo(); }

    bool isHolding() const noexcept { return holding; }

    /** Lets go of the lock, as the holder exits. */
    void letGo()
    {
        if (releaseEnd >= 0)
            ::close (releaseEnd);
        if (pid > 0)
            ::waitpid (pid, nullptr, 0);

        releaseEnd = -1;
        pid = -1;
        holding = false;
    }

private:
    pid_t pid = -1;
    int releaseEnd = -1;
    bool holding = false;

    JUCE_DECLARE_NON_COPYABLE (LockHolderProcess)
};
