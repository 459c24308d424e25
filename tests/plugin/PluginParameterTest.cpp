/*
 * Checks the host-facing parameter slots: their count and their names against the definitions
 * beside the module; that each slot takes 0 and 1 and shows different texts for them; that slot
 * numbers outside the count read as empty and are refused; and that negative, excessive, NaN or
 * infinite values read back within 0..1 and keep the audio finite.
 */
#include "tests/plugin/ParameterDefinitions.h"
#include "tests/plugin/PluginFixture.h"

#include <cmath>
#include <limits>

using namespace valtrune::test;

namespace
{
// Must equal numParams and is the number of names expectedHostSlotNames is asked to build.
constexpr int productSlotCount = 26;
}

TEST_F (PluginTest, ParameterSlotsAndTheirNames)
{
    ASSERT_EQ (productSlotCount, effect().numParams);
    const auto expected = expectedHostSlotNames (resourceFolderBeside (pluginModulePath()), productSlotCount);

    for (int i = 0; i < productSlotCount; ++i)
    {
        EXPECT_EQ (expected[(size_t) i], host->getText (vst2::effGetParamName, i)) << "slot " << i;
        EXPECT_EQ (1, host->dispatch (vst2::effCanBeAutomated, i)) << "slot " << i;
    }
}

TEST_F (PluginTest, SetAndGetParametersWithTheirDisplayTexts)
{
    for (int i = 0; i < effect().numParams; ++i)
    {
        SCOPED_TRACE ("slot " + std::to_string (i) + " " + host->getText (vst2::effGetParamName, i));

        host->setParameter (i, 0.0f);
        EXPECT_EQ (0.0f, host->getParameter (i));
        const auto lowText = host->getText (vst2::effGetParamDisplay, i);

        host->setParameter (i, 1.0f);
        EXPECT_EQ (1.0f, host->getParameter (i));
        const auto highText = host->getText (vst2::effGetParamDisplay, i);

        EXPECT_FALSE (highText.empty());
        // Different texts at the two ends show that each slot is live.
        EXPECT_NE (lowText, highText);

        host->setParameter (i, 0.5f);
        const auto middle = host->getParameter (i);
        EXPECT_GE (middle, 0.0f);
        EXPECT_LE (middle, 1.0f);
    }
}

TEST_F (PluginTest, SlotsBeyondTheCountAreHarmless)
{
    // Just past the count, around 256, far beyond it, and negative.
    const int beyond[] = { effect().numParams, effect().numParams + 1, 255, 256, 100000, -1 };

    for (int slot : beyond)
    {
        host->setParameter (slot, 0.75f);
        EXPECT_EQ (0.0f, host->getParameter (slot)) << slot;
        EXPECT_EQ ("", host->getText (vst2::effGetParamName, slot)) << slot;
        EXPECT_EQ ("", host->getText (vst2::effGetParamDisplay, slot)) << slot;
        EXPECT_EQ (0, host->dispatch (vst2::effCanBeAutomated, slot)) << slot;
    }
}

TEST_F (PluginTest, OutOfRangeHostValuesKeepTheAudioFinite)
{
    host->resume (44100.0, 512);
    const float hostileValues[] = { -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity() };

    for (float v : hostileValues)
    {
        for (int i = 0; i < effect().numParams; ++i)
        {
            host->setParameter (i, v);
            const auto read = host->getParameter (i);
            // A NaN read back fails both comparisons, so the check catches it as well as values
            // out of range.
            EXPECT_TRUE (read >= 0.0f && read <= 1.0f) << "slot " << i << " holds " << read << " after " << v;
        }

        AudioBlock block (2, 512);
        block.fillInput (0, 0.7f);
        block.fillInput (1, 0.7f);
        host->process (block.inputPointers(), block.outputPointers(), 512);

        EXPECT_TRUE (allFinite (block.out)) << "after every slot was set to " << v;
    }
}
