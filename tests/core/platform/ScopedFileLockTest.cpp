#include <gtest/gtest.h>
#include "core/platform/ScopedFileLock.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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
