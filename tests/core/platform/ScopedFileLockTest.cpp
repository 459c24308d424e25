#include <gtest/gtest.h>
#include "core/platform/ScopedFileLock.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
struct LockAttempt
{
    bool locked = false;
    juce::String failure;
};

/** A lock of the guarded file tried in a child process running as the user (root cannot be shut
    out of a file, so a test run as root tries it as another user). */
LockAttempt tryLockAs (uid_t user, gid_t group, const juce::File& guarded)
{
    int result[2];
    if (::pipe2 (result, O_CLOEXEC) != 0)
        return { false, "no pipe" };

    const pid_t child = ::fork();

    if (child == 0)
    {
        ::close (result[0]);
        if (user != ::geteuid() && (::setgroups (0, nullptr) != 0 || ::setgid (group) != 0 || ::setuid (user) != 0))
            ::_exit (1);

        {
            const ScopedFileLock lock (guarded, 0);
            const auto text = juce::String (lock.isLocked() ? "1" : "0") + lock.getFailure();
            [[maybe_unused]] auto written = ::write (result[1], text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        ::_exit (0);
    }

    ::close (result[1]);
    juce::MemoryOutputStream text;
    char buffer[512];
    for (ssize_t n; (n = ::read (result[0], buffer, sizeof buffer)) > 0;)
        text.write (buffer, (size_t) n);
    ::close (result[0]);
    ::waitpid (child, nullptr, 0);

    const auto answer = text.toString();
    return { answer.startsWith ("1"), answer.substring (1) };
}
}

TEST (ScopedFileLock, HoldersExcludeEachOtherAndLeaveNoFileBehind)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto guarded = temp.folder().getChildFile ("Valtrune 2.ini");
    const auto lockFile = ScopedFileLock::lockFileOf (guarded);
    EXPECT_EQ (lockFile.getFileName(), ".Valtrune 2.ini.lock");

    {
        const ScopedFileLock first (guarded, 0);
        ASSERT_TRUE (first.isLocked());
        EXPECT_TRUE (lockFile.existsAsFile());

        const ScopedFileLock second (guarded, 20);
        EXPECT_FALSE (second.isLocked());
        EXPECT_TRUE (ScopedFileLock (temp.folder().getChildFile ("other.ini"), 0).isLocked());
    }

    EXPECT_FALSE (lockFile.exists());
    EXPECT_TRUE (ScopedFileLock (guarded, 0).isLocked());
}

// The waiter is let go only once it has tried and found the lock held (it closes the lock file
// it could not lock), so every run goes through its wait and its look again.
TEST (ScopedFileLock, AWaiterGetsTheLockWhenTheHolderLetsGo)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto guarded = temp.folder().getChildFile ("Valtrune 2.ini");
    auto holder = std::make_unique<ScopedFileLock> (guarded, 0);
    ASSERT_TRUE (holder->isLocked());

    const int events = ::inotify_init1 (IN_CLOEXEC);
    ASSERT_GE (::inotify_add_watch (events, ScopedFileLock::lockFileOf (guarded).getFullPathName().toRawUTF8(), IN_CLOSE), 0);

    std::atomic<bool> waiterLocked { false };
    std::thread waiter ([&] {
        const ScopedFileLock lock (guarded, 60000);
        waiterLocked = lock.isLocked();
    });

    alignas (inotify_event) char buffer[4096];
    EXPECT_GT (::read (events, buffer, sizeof buffer), 0);
    ::close (events);

    holder.reset();
    waiter.join();
    EXPECT_TRUE (waiterLocked);
}

// A FIFO, a folder or a link where the lock file goes failed every settings write for good, with
// nothing said: what is no lock file is removed (a link, never what it points to; a folder only
// when empty), and what cannot be is named in the failure.
TEST (ScopedFileLock, WhatStandsWhereTheLockFileGoesIsRemovedOrNamed)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto guarded = temp.folder().getChildFile ("Valtrune 2.ini");
    const auto lockFile = ScopedFileLock::lockFileOf (guarded);
    const auto linkTarget = temp.folder().getChildFile ("kept");
    const auto path = lockFile.getFullPathName();

    const struct
    {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        { "FIFO", [&] { return ::mkfifo (path.toRawUTF8(), 0600) == 0; } },
        { "empty folder", [&] { return lockFile.createDirectory().wasOk(); } },
        { "link to a file", [&] { return linkTarget.replaceWithText ("x") && linkTarget.createSymbolicLink (lockFile, true); } },
        { "link to a folder", [&] { return linkTarget.createDirectory() && linkTarget.createSymbolicLink (lockFile, true); } },
        { "dangling link", [&] { return linkTarget.createSymbolicLink (lockFile, true); } },
        { "socket", [&] {
              sockaddr_un address {};
              address.sun_family = AF_UNIX;
              path.copyToUTF8 (address.sun_path, sizeof address.sun_path);
              const int socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
              const bool bound = ::bind (socket, reinterpret_cast<sockaddr*> (&address), sizeof address) == 0;
              ::close (socket);
              return bound;
          } },
    };

    for (const auto& c : cases)
    {
        linkTarget.deleteRecursively();
        ASSERT_TRUE (c.make()) << c.what;
        const bool targetThere = linkTarget.exists();
        {
            const ScopedFileLock lock (guarded, 0);
            EXPECT_TRUE (lock.isLocked()) << c.what << ": " << lock.getFailure();
            EXPECT_TRUE (lockFile.existsAsFile() && ! lockFile.isSymbolicLink()) << c.what;
        }
        EXPECT_FALSE (lockFile.exists() || lockFile.isSymbolicLink()) << c.what;
        EXPECT_EQ (linkTarget.exists(), targetThere) << c.what << ": what a link points to stays";
    }

    // A folder with something in it is the user's: kept, and named.
    ASSERT_TRUE (lockFile.createDirectory() && lockFile.getChildFile ("theirs").replaceWithText ("x"));
    {
        const ScopedFileLock lock (guarded, 0);
        EXPECT_FALSE (lock.isLocked());
        EXPECT_TRUE (lock.getFailure().contains ("\".Valtrune 2.ini.lock\" is in the way")) << lock.getFailure();
    }
    EXPECT_TRUE (lockFile.getChildFile ("theirs").existsAsFile());

    const ScopedFileLock inNoFolder (temp.folder().getChildFile ("missing/Valtrune 2.ini"), 0);
    EXPECT_FALSE (inNoFolder.isLocked());
    EXPECT_EQ (inNoFolder.getFailure(), "has a lock file that cannot be made: not found");
}

// A lock file left by a run as another user (root, say; mode 0600) made every later settings write
// fail. In the user's own folder, whose permissions let them remove any file in it, it is removed
// and made anew; in a folder of others it is named.
TEST (ScopedFileLock, ALockFileTheUserMayNotOpenIsMadeAnewInTheirOwnFolderOnly)
{
    const valtrune::test::ScopedTempFolder temp;
    const bool asRoot = ::geteuid() == 0;
    const auto* nobody = ::getpwnam ("nobody");
    ASSERT_TRUE (! asRoot || nobody != nullptr);
    // As root, the user is "nobody" and the other user root; otherwise the user's own lock file
    // of mode 000 is one they may not open, and folders of others cannot be made.
    const uid_t user = asRoot ? nobody->pw_uid : ::geteuid();
    const gid_t group = asRoot ? nobody->pw_gid : ::getegid();
    ASSERT_EQ (::chmod (temp.folder().getFullPathName().toRawUTF8(), 0755), 0);

    const struct
    {
        const char* folder;
        bool usersFolder;
        mode_t mode;
        bool madeAnew;
    } cases[] = {
        { "the user's folder", true, 0700, true },
        { "the user's folder with the sticky bit", true, 01700, true },
        { "the user's folder, not writable", true, 0500, false },
        { "a shared folder with the sticky bit", false, 01777, false },
        { "another user's folder open to all", false, 0777, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        if (! c.usersFolder && ! asRoot)
            continue;

        const auto folder = temp.folder().getChildFile (juce::String (c.folder).replace (" ", "-").removeCharacters ("',"));
        const auto guarded = folder.getChildFile ("Valtrune 2.ini");
        const auto lockFile = ScopedFileLock::lockFileOf (guarded);
        const auto* folderPath = folder.getFullPathName().toRawUTF8();
        const auto* lockPath = lockFile.getFullPathName().toRawUTF8();

        ASSERT_TRUE (folder.createDirectory() && lockFile.replaceWithText ("left"));
        ASSERT_EQ (::chmod (lockPath, asRoot ? 0600 : 0), 0);
        ASSERT_EQ (::chown (folderPath, c.usersFolder ? user : 0, c.usersFolder ? group : 0), 0);
        ASSERT_EQ (::chmod (folderPath, c.mode), 0);

        const auto attempt = tryLockAs (user, group, guarded);
        ::chmod (folderPath, 0700);

        EXPECT_EQ (attempt.locked, c.madeAnew) << attempt.failure;
        if (c.madeAnew)
        {
            EXPECT_FALSE (lockFile.exists()) << "the lock file made anew is removed as the lock is let go";
        }
        else
        {
            EXPECT_TRUE (attempt.failure.startsWith ("has a lock file that cannot be made: \".Valtrune 2.ini.lock\" "
                                                     + juce::String (asRoot ? "belongs to another user" : "may not be opened")
                                                     + " and this user may not remove it from its folder"))
                << attempt.failure;
            EXPECT_EQ (lockFile.getSize(), 4) << "what was left in a folder not the user's is removed";
        }
    }
}
