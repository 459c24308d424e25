/*
 * Builds the whole plug-in through createPluginFilter inside a temporary home and checks that its
 * effect runs on a ValtruneCore. It then plays forty 256-sample blocks of a stereo sine at 48 kHz.
 * It expects finite output that differs from the input, a peak above 0.05, and a raised left
 * meter.
 */
#include <gtest/gtest.h>
#include "plugin/CorvaneEffect.h"
#include "plugin/PluginAudioProcessor.h"
#include "engine/ValtruneCore.h"
#include "tests/engine/ScopedHome.h"
#include <juce_audio_processors/juce_audio_processors.h>

TEST (ProductEngine, ThePluginProcessesThroughTheValtruneChain)
{
    valtrune::test::ScopedHome home;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (processor, nullptr);
    // Both casts are to references, so a processor or plug-in of another type throws std::bad_cast
    // and fails the test instead of giving null.
    auto& plugin = dynamic_cast<CorvaneEffect&> (dynamic_cast<PluginAudioProcessor&> (*processor).getPlugin());
    ASSERT_NE (dynamic_cast<ValtruneCore*> (plugin.getCore()), nullptr);

    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    bool changed = false;
    for (int block = 0; block < 40; ++block)
    {
        for (int i = 0; i < 256; ++i)
        {
            const float x = 0.5f * std::sin ((float) (block * 256 + i) * 0.05f);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        const float first = buffer.getSample (0, 100);
        processor->processBlock (buffer, midi);
        changed = changed || buffer.getSample (0, 100) != first;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
                peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
            }
    }
    EXPECT_TRUE (changed);
    EXPECT_GT (peak, 0.05f);
    EXPECT_GT (plugin.getCore()->getMeterLeft(), 0.0f);
    processor->releaseResources();
}
