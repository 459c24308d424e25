#pragma once

#include <juce_core/juce_core.h>

#include "core/platform/WaitClock.h"

/*  Instances of the plug-in in other processes (a sandboxing host, a scanner beside a running host,
    two hosts) read, merge and write the same files: a lock inside one process keeps none of them
    out. This one is a lock file beside the guarded file, held with flock, which the system lets go
    when the holder exits or is killed, so a crashed writer never locks the file for good. Each
    object opens the lock file anew, so two objects exclude each other in one process too. The
    holder removes the lock file as it lets go: none is left beside the user's files. Anything else
    found where the lock file goes (a FIFO, a folder, a link, a lock file of another user's that
    this one may not open) is removed first, or named in the failure when it cannot be.
*/

/** Holds the lock of a file, shared with every process that uses the same lock, from construction
    to destruction. The wait for it is bounded: check isLocked before touching the file. */
class ScopedFileLock
{
public:
    /** Waits at most timeoutMs for the lock of the guarded file (its lock file is the hidden
        "." + its name + ".lock" beside it, there only while held), on the clock given. */
    ScopedFileLock (const juce::File& guarded, int timeoutMs, WaitClock& clock = WaitClock::system());
    ~ScopedFileLock();

    /** False when the wait ran out or no lock file could be made there. */
    bool isLocked() const noexcept { return handle >= 0; }

    /** Why the lock was not had, in words that follow the guarded file's name ("is kept busy by
        another instance", ...); empty while locked. */
    const juce::String& getFailure() const noexcept { return failure; }

    /** True when the wait ran out while another holder kept the lock: unlike a lock file that
        cannot be made, that passes by itself. */
    bool isHeldElsewhere() const noexcept { return heldElsewhere; }

    /** The lock file that guards the file. */
    static juce::File lockFileOf (const juce::File& guarded);

private:
    juce::String path;
    juce::String failure;
    int handle = -1;
    bool heldElsewhere = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
