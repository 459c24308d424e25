#include <gtest/gtest.h>
#include "tests/engine/EngineHarness.h"
#include "tests/support/AllocationCounter.h"

TEST (ValtruneCoreAudioPath, ProcessingAndParameterChangesNeverAllocate)
{
    valtrune::test::EngineHarness engine;
    engine.switchEverythingOn();
    engine.prepare();
    std::vector<float> left (512), right (512);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin ((float) i * 0.03f);

    ScopedAllocationCounter counter;
    for (int quality = 0; quality < 4; ++quality)
    {
        engine.set (26, (float) quality);
        for (int index = 0; index < 26; ++index)
            engine.core->parameterChanged (&engine.parameter (index));
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 512, false);
        engine.core->processMono (left.data(), 512, false);
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 64, true);
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
