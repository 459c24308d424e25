#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace valtrune::test
{
/** Lets a reader that a FIFO blocked go on after a while, so a test of a fault fails instead of
    hanging: once the time is up, a writer opens and closes each FIFO, and a blocked read ends.
    Free of the framework, so the host tests can use it too. */
class FifoWatchdog
{
public:
    explicit FifoWatchdog (std::vector<std::string> fifoPaths, std::chrono::milliseconds after = std::chrono::seconds (5))
        : thread ([this, fifoPaths, after]
          {
              const auto due = std::chrono::steady_clock::now() + after;
              while (! stopped)
              {
                  std::this_thread::sleep_for (std::chrono::milliseconds (20));
                  if (std::chrono::steady_clock::now() < due)
                      continue;

                  for (const auto& path : fifoPaths)
                  {
                      // Opens only when a reader waits on the other end.
                      const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0)
                      {
                          ++unblocked;
                          ::close (fd);
                      }
                  }
              }
          })
    {
    }

    ~FifoWatchdog()
    {
        stopped = true;
        thread.join();
    }

    /** How often a reader was found waiting on a FIFO and let go. */
    int getUnblocked() const noexcept { return unblocked; }

private:
    std::atomic<bool> stopped { false };
    std::atomic<int> unblocked { 0 };
    std::thread thread;
};
}
