#include "tests/plugin/PluginFixture.h"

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
