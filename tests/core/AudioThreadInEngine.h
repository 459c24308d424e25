#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rig
{
/** Holds the engine lock on a thread of its own, as the audio thread does inside the engine,
    until told to let go or, should anything wait for the lock, for at most 20 seconds. */
class AudioThreadInEngine
{
public:
    explicit AudioThreadInEngine (juce::CriticalSection& engineLock)
        : thread ([this, &engineLock]
          {
              const juce::ScopedLock inEngine (engineLock);
              locked = true;
              for (int ms = 0; ! letGo.load() && ms < 20000; ++ms)
                  std::this_thread::sleep_for (std::chrono::milliseconds (1));
              heldToTheEnd = letGo.load();
          })
    {
        while (! locked.load())
            std::this_thread::yield();
    }

    ~AudioThreadInEngine()
    {
        if (thread.joinable())
            release();
    }

    /** Lets go; false when something waited for the lock in the meantime. */
    bool release()
    {
        letGo = true;
        thread.join();
        return heldToTheEnd.load();
    }

private:
    std::atomic<bool> locked { false }, letGo { false }, heldToTheEnd { false };
    std::thread thread;
};
}
