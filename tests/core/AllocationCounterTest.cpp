#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include "tests/support/AllocationCounter.h"

// The real-time tests pass vacuously if the counter goes blind, so make sure it sees both roads
// to the heap: operator new and the C allocator that JUCE's containers use.
TEST (ScopedAllocationCounter, SeesOperatorNewAndJuceContainerGrowth)
{
    ScopedAllocationCounter counter;
    auto owned = std::make_unique<int> (1);
    const auto afterNew = counter.getCount();

    juce::Array<int> grown;
    grown.add (1);
    const auto afterArray = counter.getCount();

    EXPECT_GE (afterNew, 1u);
    EXPECT_GT (afterArray, afterNew);
}
