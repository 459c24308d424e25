#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

/*  Every file the plug-in reads from its folders may have been put there by anyone: a FIFO named
    like an archive blocks an ordinary open (and the framework's File::existsAsFile is true for it),
    a device gives bytes for ever, and a file renamed into place while it is read changes length
    under a read sized from the path. So a path is looked at before anything is opened (some
    devices act on open), and what is not a regular file then is never opened. What passes is
    opened without waiting, checked on the open handle to be the very file that was looked at, and
    read through that handle to its end, with a bound. A FIFO or a device swapped in during the
    moment between the look and the open is opened, without waiting, found on the handle to be no
    regular file and closed unread: closing that gap would take reopening an O_PATH handle through
    /proc, which not every system offers.
*/

/** A regular file open for reading: an input stream over a handle that was checked to be a
    regular file, so what was checked is what is read. Symbolic links are followed. */
class RegularFile final : public juce::InputStream
{
public:
    /** The file open, or null with the reason in words ("not a regular file", "not found", ...). */
    struct Opening
    {
        std::unique_ptr<RegularFile> file;
        juce::String reason;
    };

    /** Opens the file if it is a regular file; never blocks, and never reads anything else,
        whatever the path names (see above for the one moment something else is opened). */
    static Opening open (const juce::File& file);

    /** Called between the look at a path and its open: where another process may swap what the
        path names. Tests put a swap there; in use there is none. */
    using BetweenLookAndOpen = std::function<void()>;

    /** The one way the plug-in opens a file it did not just make: a handle (to close) on the path
        when it names a regular file, the one that was looked at, or -1 with the reason in words.
        openFlags are those of ::open; with O_NOFOLLOW a link is refused rather than followed, and
        with O_CREAT a missing file is made (mode 0600, never through a link). */
    static int openHandle (const juce::String& path, int openFlags, juce::String& reason,
                           const BetweenLookAndOpen& betweenLookAndOpen = {});

    /** True when the path names a regular file now, found without opening it: for scans that
        pass over what is no file. A read must still go through open, which checks the handle. */
    static bool isRegular (const juce::File& file);

    /** The bytes of the whole file, read through one handle to its end, or false with the reason
        ("too large" past maxBytes, or why it could not be opened or read). */
    static bool readWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes,
                           juce::String& reason);

    ~RegularFile() override;

    /** Reads from the current position to the end of the file as it is now, not as it was at
        the open; false with "too large" when more than maxBytes are there. */
    bool readToEnd (juce::int64 maxBytes, juce::MemoryBlock& bytes, juce::String& reason);

    /** The file's length now (it may grow or shrink while open). */
    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    explicit RegularFile (int openHandle) : handle (openHandle) {}

    int handle;
    juce::int64 position = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RegularFile)
};
