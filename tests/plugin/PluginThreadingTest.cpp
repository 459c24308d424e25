#include "tests/plugin/PluginFixture.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace valtrune::test;

// Hosts process on their audio thread while automation, display updates and project saves come
// from others, often for several instances at once. The sanitizer run turns a race that frees or
// overruns memory into a failure here.
TEST_F (PluginTest, ConcurrentHostCallsOnSeveralInstances)
{
    VstHost second (pluginModule());
    ASSERT_NE (nullptr, second.getEffect());

    std::atomic<bool> stop { false };
    std::atomic<bool> sawNonFinite { false };
    std::vector<std::thread> threads;

    for (auto* instance : { host.get(), &second })
    {
        instance->resume (48000.0, 256);

        threads.emplace_back ([instance, &stop, &sawNonFinite]
        {
            AudioBlock block (2, 256);
            block.fillInput (0, 0.6f);
            block.fillInput (1, -0.6f);
            while (! stop)
            {
                instance->process (block.inputPointers(), block.outputPointers(), 256);
                if (! allFinite (block.out))
                    sawNonFinite = true;
            }
        });

        threads.emplace_back ([instance, &stop]
        {
            for (int n = 0; ! stop; ++n)
            {
                const int slot = n % instance->getEffect()->numParams;
                instance->setParameter (slot, (float) (n % 101) / 100.0f);
                instance->getText (vst2::effGetParamDisplay, slot);
            }
        });

        threads.emplace_back ([instance, &stop]
        {
            while (! stop)
            {
                const auto chunk = instance->getChunk();
                instance->setChunk (chunk);
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    stop = true;
    for (auto& t : threads)
        t.join();

    EXPECT_FALSE (sawNonFinite);
}

// Hosts automate from their audio thread between blocks as well as inside them. A change made
// there must not post to the plug-in's message queue (a lock, and an allocation whenever the
// queue regrows after a drain); the host drains the queue through its idle calls before each round.
TEST_F (PluginTest, AutomationFromTheAudioThreadBetweenBlocksAllocatesNothing)
{
    constexpr int blockSize = 256, rounds = 6;
    host->resume (48000.0, blockSize);
    const int numSlots = effect().numParams;

    std::atomic<int> round { 0 }, roundsDone { 0 };
    std::atomic<size_t> allocations { 0 };

    std::thread audio ([&]
    {
        AudioBlock block (2, blockSize);
        block.fillInput (0, 0.5f);
        block.fillInput (1, -0.5f);

        // The first calls on a new thread set up the framework's per-thread state.
        host->process (block.inputPointers(), block.outputPointers(), blockSize);
        for (int slot = 0; slot < numSlots; ++slot)
            host->setParameter (slot, 0.5f);

        for (int r = 1; r <= rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();

            ScopedAllocationCounter counter;

            for (int slot = 0; slot < numSlots; ++slot)
                host->setParameter (slot, (float) ((r * 13 + slot * 7) % 100) / 100.0f);

            host->process (block.inputPointers(), block.outputPointers(), blockSize);
            host->setParameter (4, (float) r / 10.0f);
            allocations += counter.getCount();
            ++roundsDone;
        }
    });

    for (int r = 1; r <= rounds; ++r)
    {
        host->dispatch (vst2::effEditIdle);
        round = r;

        while (roundsDone.load() < r)
            std::this_thread::yield();
    }

    audio.join();
    EXPECT_EQ (allocations.load(), 0u);

    host->dispatch (vst2::effEditIdle);
    EXPECT_NEAR (host->getParameter (4), 0.6f, 1.0e-6f);
}
