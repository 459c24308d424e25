#include <gtest/gtest.h>
#include "core/platform/ScopedFileLock.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <sys/stat.h>
#include <thread>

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

TEST (ScopedFileLock, AWaiterGetsTheLockWhenTheHolderLetsGo)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto guarded = temp.folder().getChildFile ("Valtrune 2.ini");
    auto holder = std::make_unique<ScopedFileLock> (guarded, 0);
    ASSERT_TRUE (holder->isLocked());

    std::atomic<bool> waiterLocked { false };
    juce::WaitableEvent waiting;
    std::thread waiter ([&] {
        waiting.signal();
        const ScopedFileLock lock (guarded, 60000);
        waiterLocked = lock.isLocked();
    });

    waiting.wait();
    holder.reset();
    waiter.join();
    EXPECT_TRUE (waiterLocked);
}

// Anything but a regular file where the lock file goes locks nothing, at once.
TEST (ScopedFileLock, ALockFileThatIsNoFileLocksNothing)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto guarded = temp.folder().getChildFile ("Valtrune 2.ini");
    const auto lockFile = ScopedFileLock::lockFileOf (guarded);

    ASSERT_EQ (::mkfifo (lockFile.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (ScopedFileLock (guarded, 0).isLocked());
    lockFile.deleteFile();

    ASSERT_TRUE (lockFile.createDirectory());
    EXPECT_FALSE (ScopedFileLock (guarded, 0).isLocked());
    lockFile.deleteRecursively();

    EXPECT_FALSE (ScopedFileLock (temp.folder().getChildFile ("missing/Valtrune 2.ini"), 0).isLocked());
}
