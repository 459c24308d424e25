#include <gtest/gtest.h>
#include "core/platform/RegularFile.h"
#include "core/platform/UntrustedXml.h"
#include "tests/support/FifoWatchdog.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct RegularFileTest : ::testing::Test
{
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File fifo (const char* name)
    {
        const auto path = folder.getChildFile (name);
        EXPECT_EQ (::mkfifo (path.getFullPathName().toRawUTF8(), 0600), 0);
        return path;
    }
};

/** Watches files for being opened, by anyone, without opening them itself. */
struct OpenWatch
{
    OpenWatch() : events (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { ::close (events); }

    void watch (const juce::File& file)
    {
        EXPECT_GE (::inotify_add_watch (events, file.getFullPathName().toRawUTF8(), IN_OPEN), 0) << file.getFullPathName();
    }

    /** True when a watched file was opened since the last look. */
    bool anyOpened()
    {
        alignas (inotify_event) char buffer[4096];
        bool opened = false;

        for (ssize_t got; (got = ::read (events, buffer, sizeof buffer)) > 0;)
            for (auto* at = buffer; at < buffer + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (at);
                opened = opened || (event->mask & IN_OPEN) != 0;
                at += sizeof (inotify_event) + event->len;
            }

        return opened;
    }

    int events;
};
}

// Each of these blocked an ordinary open or read for ever, gave bytes for ever, or was read as if
// it were a file of ours.
TEST_F (RegularFileTest, OnlyARegularFileOpensAndNothingWaits)
{
    const auto regular = folder.getChildFile ("a.xml");
    ASSERT_TRUE (regular.replaceWithText ("<a/>"));
    const auto link = folder.getChildFile ("link.xml");
    ASSERT_TRUE (regular.createSymbolicLink (link, true));
    const auto linkToFifo = folder.getChildFile ("linkToFifo.zorskin");
    ASSERT_TRUE (fifo ("Zzz.zorskin").createSymbolicLink (linkToFifo, true));

    const struct
    {
        const char* what;
        juce::File file;
        const char* reason;
    } cases[] = {
        { "regular file", regular, "" },
        { "link to a regular file", link, "" },
        { "FIFO", folder.getChildFile ("Zzz.zorskin"), "not a regular file" },
        { "link to a FIFO", linkToFifo, "not a regular file" },
        { "directory", folder, "not a regular file" },
        { "device", juce::File ("/dev/zero"), "not a regular file" },
        { "missing", folder.getChildFile ("none.xml"), "not found" },
        { "below a file", regular.getChildFile ("x"), "not found" },
        { "no path", juce::File(), "not found" },
    };

    // An open or a read that waits on the FIFO is let go after a while, and fails the test.
    const valtrune::test::FifoWatchdog watchdog ({ folder.getChildFile ("Zzz.zorskin").getFullPathName().toStdString() });

    for (const auto& c : cases)
    {
        const auto opening = RegularFile::open (c.file);
        EXPECT_EQ (opening.file != nullptr, juce::String (c.reason).isEmpty()) << c.what;
        EXPECT_EQ (opening.reason, c.reason) << c.what;
        EXPECT_EQ (RegularFile::isRegular (c.file), opening.file != nullptr) << c.what;

        juce::MemoryBlock bytes;
        juce::String reason;
        EXPECT_EQ (RegularFile::readWhole (c.file, 1000, bytes, reason), opening.file != nullptr) << c.what;
        EXPECT_EQ (reason, c.reason) << c.what;
        EXPECT_EQ (bytes.toString(), opening.file != nullptr ? "<a/>" : "") << c.what;
        EXPECT_EQ (parseUntrustedXmlFile (c.file) != nullptr, opening.file != nullptr) << c.what;
    }

    EXPECT_EQ (watchdog.getUnblocked(), 0);
}

// Anything but a regular file was opened first and checked after: some devices act on the open
// itself (a link to /dev/ptmx made a terminal).
TEST_F (RegularFileTest, NothingButARegularFileIsEverOpened)
{
    const auto pipe = fifo ("Zzz.zorskin");
    const auto link = folder.getChildFile ("link.zorskin");
    ASSERT_TRUE (pipe.createSymbolicLink (link, true));
    const auto linkToDevice = folder.getChildFile ("terminal.zorskin");
    ASSERT_TRUE (juce::File ("/dev/ptmx").createSymbolicLink (linkToDevice, true));

    OpenWatch watch;
    watch.watch (pipe);

    for (const auto& file : { pipe, link, linkToDevice })
    {
        juce::String reason;
        EXPECT_EQ (RegularFile::open (file).reason, "not a regular file") << file.getFileName();
        EXPECT_EQ (RegularFile::openHandle (file.getFullPathName(), O_RDWR | O_CREAT | O_NOFOLLOW, reason), -1);
        EXPECT_EQ (reason, "not a regular file") << file.getFileName();
    }

    EXPECT_FALSE (watch.anyOpened()) << "the FIFO was opened";

    // The watch does see an open.
    const int reader = ::open (pipe.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ::close (reader);
    EXPECT_TRUE (watch.anyOpened());
}

// The handle is checked to be on the file the last look saw. Without that check a file renamed into
// place between the look and the open (another instance's write) was read without being looked at,
// and a path that changed after every look was opened all the same.
TEST_F (RegularFileTest, WhatIsOpenedIsTheFileThatWasLookedAt)
{
    const auto path = folder.getChildFile ("Valtrune 2.ini");
    const auto inodeOf = [] (const juce::File& file) {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? status.st_ino : (ino_t) 0;
    };

    const struct
    {
        int swaps;
        const char* text;
        const char* reason;
    } cases[] = { { 1, "<swap1/>", "" }, { 3, "<swap3/>", "" }, { 4, "", "changed while being opened" } };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (path.replaceWithText ("<first/>"));
        int swapped = 0;
        ino_t lookedAt = 0;

        // The look has just seen the path: the swap comes now, by rename, as a writer's does.
        const auto swapAfterTheLook = [&] {
            lookedAt = inodeOf (path);
            if (swapped == c.swaps)
                return;
            const auto next = folder.getChildFile ("next");
            ASSERT_TRUE (next.replaceWithText ("<swap" + juce::String (++swapped) + "/>"));
            ASSERT_TRUE (next.moveFileTo (path));
        };

        juce::String reason;
        const int handle = RegularFile::openHandle (path.getFullPathName(), O_RDONLY, reason, swapAfterTheLook);
        EXPECT_EQ (reason, c.reason) << c.swaps;
        EXPECT_EQ (handle >= 0, juce::String (c.reason).isEmpty()) << c.swaps;

        if (handle >= 0)
        {
            struct stat opened {};
            ASSERT_EQ (::fstat (handle, &opened), 0);
            EXPECT_EQ (opened.st_ino, lookedAt) << c.swaps << ": opened what the last look did not see";

            char text[32] {};
            EXPECT_GT (::read (handle, text, sizeof text - 1), 0);
            EXPECT_STREQ (text, c.text);
            ::close (handle);
        }
    }
}

// The one moment anything but a regular file is opened: a FIFO swapped in between the look and the
// open. The open does not wait, and the FIFO is refused unread.
TEST_F (RegularFileTest, AFifoSwappedInAfterTheLookIsOpenedWithoutWaitingAndRefused)
{
    const auto path = folder.getChildFile ("Small.zorskin");
    ASSERT_TRUE (path.replaceWithText ("PK"));
    const auto pipe = fifo ("Zzz");
    const valtrune::test::FifoWatchdog watchdog ({ path.getFullPathName().toStdString() });
    OpenWatch watch;
    watch.watch (pipe);

    juce::String reason;
    EXPECT_EQ (RegularFile::openHandle (path.getFullPathName(), O_RDONLY, reason,
                                        [&] { ASSERT_EQ (::rename (pipe.getFullPathName().toRawUTF8(), path.getFullPathName().toRawUTF8()), 0); }),
               -1);
    EXPECT_EQ (reason, "not a regular file");
    EXPECT_TRUE (watch.anyOpened()) << "if nothing is opened now, say so in RegularFile.h";
    EXPECT_EQ (watchdog.getUnblocked(), 0);
}

TEST_F (RegularFileTest, AReadIsBoundedWhateverTheFileSays)
{
    const auto file = folder.getChildFile ("a.zorpkg");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    const struct
    {
        juce::int64 bound;
        bool fits;
    } cases[] = { { 10, true }, { 9, false }, { 0, false }, { -1, false }, { 1 << 20, true } };

    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes;
        juce::String reason;
        EXPECT_EQ (RegularFile::readWhole (file, c.bound, bytes, reason), c.fits) << c.bound;
        EXPECT_EQ (reason, c.fits ? "" : "too large") << c.bound;
        EXPECT_EQ (bytes.getSize(), c.fits ? 10u : 0u) << c.bound;
    }

    // A sparse file far past the bound costs no more than the bound.
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.setPosition ((juce::int64) 3 << 30));
        out.writeByte ('x');
    }
    juce::MemoryBlock bytes;
    juce::String reason;
    EXPECT_FALSE (RegularFile::readWhole (file, 1 << 16, bytes, reason));
    EXPECT_EQ (reason, "too large");
    EXPECT_EQ (bytes.getSize(), 0u);
    file.deleteFile();
}

// A read sized by the path's length read a file renamed into place meanwhile cut short, and one
// that grew after the size was taken lost its end.
TEST_F (RegularFileTest, TheOpenFileIsReadToItsEndWhateverHappensToThePath)
{
    const auto file = folder.getChildFile ("Valtrune 2.ini");
    const juce::String longText = "<s>" + juce::String::repeatedString ("<c name=\"x\"/>", 1000) + "</s>";
    ASSERT_TRUE (file.replaceWithText (longText));

    auto opening = RegularFile::open (file);
    ASSERT_NE (opening.file, nullptr);

    const auto shorter = folder.getChildFile ("shorter");
    ASSERT_TRUE (shorter.replaceWithText ("<s/>"));
    ASSERT_TRUE (shorter.moveFileTo (file));
    EXPECT_EQ (file.getSize(), 4);

    juce::MemoryBlock bytes;
    juce::String reason;
    ASSERT_TRUE (opening.file->readToEnd (1 << 20, bytes, reason));
    EXPECT_EQ (bytes.toString(), longText);

    ASSERT_TRUE (file.replaceWithText ("<a>"));
    auto growing = RegularFile::open (file);
    ASSERT_NE (growing.file, nullptr);
    ASSERT_TRUE (file.appendText (juce::String::repeatedString ("<b/>", 5000) + "</a>"));
    ASSERT_TRUE (growing.file->readToEnd (1 << 20, bytes, reason));
    EXPECT_EQ (bytes.getSize(), (size_t) file.getSize());
}

TEST_F (RegularFileTest, AnArchiveReadsThroughTheStream)
{
    const auto source = folder.getChildFile ("skin.xml");
    ASSERT_TRUE (source.replaceWithText ("<Skin/>"));
    const auto archive = folder.getChildFile ("Small.zorskin");
    {
        juce::ZipFile::Builder builder;
        builder.addFile (source, 9, "skin.xml");
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }

    auto opening = RegularFile::open (archive);
    ASSERT_NE (opening.file, nullptr);
    EXPECT_EQ (opening.file->getTotalLength(), archive.getSize());

    juce::ZipFile zip (opening.file.release(), true);
    ASSERT_EQ (zip.getNumEntries(), 1);
    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->readEntireStreamAsString(), "<Skin/>");
}
