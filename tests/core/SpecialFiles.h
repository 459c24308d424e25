#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/FifoWatchdog.h"

#include <ctime>

/*  Files that are not what their names say: a FIFO, a huge sparse file, a folder, a link loop or a
    device named like a package or a skin. Each is made in a test's own temporary folder.
*/
namespace special
{
/** A file of the given length that takes no room on disk but for the bytes it ends in. */
inline bool writeSparse (const juce::File& file, juce::int64 length, const juce::MemoryBlock& tail)
{
    file.deleteFile();
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    const auto tailStart = (off_t) (length - (juce::int64) tail.getSize());
    const bool ok = ::ftruncate (fd, (off_t) length) == 0
                    && ::pwrite (fd, tail.getData(), tail.getSize(), tailStart) == (ssize_t) tail.getSize();
    ::close (fd);
    return ok;
}

/** A zip's classic end record saying where its directory lies and how large it is. */
inline juce::MemoryBlock endRecord (juce::uint32 directoryOffset, juce::uint32 directorySize, int entries)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries);
    out.writeShort ((short) entries);
    out.writeInt ((int) directorySize);
    out.writeInt ((int) directoryOffset);
    out.writeShort (0);
    return out.getMemoryBlock();
}

/** The kinds of file a folder scan may meet under an archive's or a package's name. */
enum class Kind { fifo, folder, linkLoop, deviceLink, danglingLink };

inline const char* nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::fifo:         return "FIFO";
        case Kind::folder:       return "folder";
        case Kind::linkLoop:     return "link loop";
        case Kind::deviceLink:   return "link to a device";
        case Kind::danglingLink: return "dangling link";
    }
    return "";
}

constexpr Kind allKinds[] = { Kind::fifo, Kind::folder, Kind::linkLoop, Kind::deviceLink, Kind::danglingLink };

/** Makes a file of that kind at the path; false when the system would not. */
inline bool make (Kind kind, const juce::File& file)
{
    file.deleteRecursively();
    const auto path = file.getFullPathName();

    switch (kind)
    {
        case Kind::fifo:         return ::mkfifo (path.toRawUTF8(), 0644) == 0;
        case Kind::folder:       return file.createDirectory().wasOk();
        case Kind::linkLoop:     return ::symlink (path.toRawUTF8(), path.toRawUTF8()) == 0;
        // Reading /dev/zero never ends; /dev/tty may block.
        case Kind::deviceLink:   return ::symlink ("/dev/zero", path.toRawUTF8()) == 0;
        case Kind::danglingLink: return ::symlink ((path + ".missing").toRawUTF8(), path.toRawUTF8()) == 0;
    }
    return false;
}

/** A watchdog over the FIFOs among the files. */
inline valtrune::test::FifoWatchdog watchFifos (std::initializer_list<juce::File> files)
{
    std::vector<std::string> paths;
    for (const auto& file : files)
        paths.push_back (file.getFullPathName().toStdString());
    return valtrune::test::FifoWatchdog (std::move (paths));
}

/** What a piece of work cost this process: processor time and growth of its peak memory. */
struct Cost
{
    double cpuMilliseconds = 0;
    long peakGrowthKilobytes = 0;
};

template <typename Work>
Cost costOf (Work&& work)
{
    const auto now = []
    {
        timespec t {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    };
    const auto peak = []
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };

    const auto startPeak = peak();
    const auto start = now();
    work();
    return { now() - start, peak() - startPeak };
}
}
