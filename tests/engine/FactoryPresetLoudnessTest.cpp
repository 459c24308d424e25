#include <gtest/gtest.h>
#include "plugin/CorvaneEffect.h"
#include "plugin/PluginAudioProcessor.h"
#include "tests/engine/ScopedHome.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <cstdio>

// Every factory preset through the whole plug-in on a plucked-string phrase: the sound must be
// there, finite and near the level it came in at, so that browsing presets never jumps the
// listener's monitors or drops to nothing.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Three decaying plucks (low E, A and D strings) with bright, faster-dying upper partials,
    peaking at -12 dBFS, then a short silence for the tails. */
std::vector<float> pluckedPhrase()
{
    const double notes[] { 82.41, 110.0, 146.83 };
    const int noteLength = (int) (0.6 * sampleRate);
    std::vector<float> signal ((size_t) (3 * noteLength + (int) (0.2 * sampleRate)), 0.0f);

    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < noteLength; ++i)
        {
            const double t = i / sampleRate;
            const double attack = std::min (1.0, t / 0.002);
            double x = 0.0;
            for (int h = 1; h <= 12; ++h)
                x += std::sin (juce::MathConstants<double>::twoPi * notes[n] * h * t + 0.7 * h)
                       * std::exp (-t * (2.0 + 0.9 * h)) / h;
            signal[(size_t) (n * noteLength + i)] = (float) (attack * x);
        }

    float peak = 0.0f;
    for (auto x : signal)
        peak = std::max (peak, std::abs (x));
    for (auto& x : signal)
        x *= 0.25f / peak;
    return signal;
}

double rmsOf (const float* data, size_t n)
{
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += (double) data[i] * data[i];
    return std::sqrt (sum / (double) n);
}

struct Loudness
{
    double relativeDb = 0.0;
    bool finite = true;
};

/** Loads the preset into a fresh plug-in (so the engine starts settled on it) and plays the
    phrase in stereo; the output level relative to the input in dB. */
Loudness measure (const juce::XmlElement& preset, const std::vector<float>& phrase)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto& plugin = dynamic_cast<PluginAudioProcessor&> (*processor).getPlugin();
    plugin.loadSettingsFromPreset (preset);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto n = phrase.size();
    std::vector<float> left (phrase), right (phrase);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < n; start += blockSize)
    {
        const int length = (int) std::min ((size_t) blockSize, n - start);
        float* channels[] { left.data() + start, right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, length);
        processor->processBlock (buffer, midi);
    }
    processor->releaseResources();

    Loudness result;
    for (size_t i = 0; i < n; ++i)
        result.finite = result.finite && std::isfinite (left[i]) && std::isfinite (right[i]);

    const double in = rmsOf (phrase.data(), n);
    const double out = std::sqrt (0.5 * (std::pow (rmsOf (left.data(), n), 2.0) + std::pow (rmsOf (right.data(), n), 2.0)));
    result.relativeDb = 20.0 * std::log10 (std::max (out, 1e-20) / in);
    return result;
}
}

TEST (FactoryPresetLoudness, EveryPresetSoundsNearTheInputLevel)
{
    valtrune::test::ScopedHome home;
    const auto phrase = pluckedPhrase();
    auto files = juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets")
                     .findChildFiles (juce::File::findFiles, false, "*.vtprs2");
    files.sort();
    ASSERT_FALSE (files.isEmpty());

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);

        const auto loudness = measure (*xml, phrase);
        std::printf ("%-26s %+6.1f dB\n", file.getFileNameWithoutExtension().toRawUTF8(), loudness.relativeDb);
        EXPECT_TRUE (loudness.finite);
        EXPECT_GE (loudness.relativeDb, -18.0);
        EXPECT_LE (loudness.relativeDb, 12.0);
    }
}
