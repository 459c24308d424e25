/*
 * Runs the engine under an allocation counter and expects zero allocations for every quality
 * setting while parameters are re-sent and stereo and mono blocks are processed, and across a long
 * near-silent pause between two notes.
 */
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
        // Parameter 26 is the quality setting, from 0 to 3.
        engine.set (26, (float) quality);
        // Every other parameter is passed again at each quality, so the handling of parameter
        // changes is counted as well.
        for (int index = 0; index < 26; ++index)
            engine.core->parameterChanged (&engine.parameter (index));
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 512, false);
        engine.core->processMono (left.data(), 512, false);
        // A shorter block with the final flag set covers the other value of that flag.
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 64, true);
    }
    EXPECT_EQ (counter.getCount(), 0u);
}

TEST (ValtruneCoreAudioPath, APauseNeverAllocates)
{
    valtrune::test::EngineHarness engine;
    engine.switchEverythingOn();
    engine.set (4, 100.0f);   // loud until the chain stops, so its output fades into the tail
    engine.set (26, 3.0f);
    engine.prepare();
    std::vector<float> note (512), quiet (512), left (512), right (512);
    for (size_t i = 0; i < note.size(); ++i)
    {
        note[i] = 0.5f * std::sin ((float) i * 0.03f);
        // 1e-5 lies below the 1.52587e-5 level that the silence detector test treats as silent.
        quiet[i] = 1e-5f * std::sin ((float) i * 0.03f);   // under what the detector calls silence
    }

    ScopedAllocationCounter counter;
    // A note, a pause long enough for the silent path to take over, and the note again.
    for (int block = 0; block < 80; ++block)
    {
        // Four note blocks, 72 quiet blocks of 512 samples, then four note blocks again.
        const auto& input = block < 4 || block >= 76 ? note : quiet;
        left = input;
        right = input;
        engine.core->processStereo (left.data(), right.data(), left.data(), right.data(), 512, false);
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
