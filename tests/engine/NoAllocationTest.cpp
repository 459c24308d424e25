#include <gtest/gtest.h>
#include "tests/engine/EngineHarness.h"
#include <atomic>
#include <cstdlib>
#include <new>

// The engine test binary counts heap allocations while a test arms the counter.
namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
}

void* operator new (std::size_t size)                 { return allocate (size); }
void* operator new[] (std::size_t size)               { return allocate (size); }
void operator delete (void* p) noexcept               { std::free (p); }
void operator delete[] (void* p) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

TEST (ValtruneCoreAudioPath, ProcessingAndParameterChangesNeverAllocate)
{
    valtrune::test::EngineHarness engine;
    engine.switchEverythingOn();
    engine.prepare();
    std::vector<float> left (512), right (512);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin ((float) i * 0.03f);

    allocations = 0;
    countingAllocations = true;
    for (int quality = 0; quality < 4; ++quality)
    {
        engine.set (26, (float) quality);
        for (int index = 0; index < 26; ++index)
            engine.core->parameterChanged (&engine.parameter (index));
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 512, false);
        engine.core->processMono (left.data(), 512, false);
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 64, true);
    }
    countingAllocations = false;
    EXPECT_EQ (allocations.load(), 0);
}
