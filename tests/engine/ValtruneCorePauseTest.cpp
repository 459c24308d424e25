#include <gtest/gtest.h>
#include "core/parameters/ValtruneParameterIndex.h"
#include "tests/engine/EngineHarness.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <functional>

// What sounds after a pause must not depend on what sounded before it: once the silent path has
// taken over, and after the host suspended and resumed the engine, the chain is where a fresh
// engine has it.
using valtrune::test::EngineHarness;

namespace
{
namespace P = ValtruneParameter;

constexpr double rate = 48000.0;

struct ValtruneCorePauseTest : ::testing::Test
{
    juce::ScopedNoDenormals noDenormals;
};

/** Full-scale noise, every sample loud enough to keep the chain running. */
std::vector<float> noiseBurst (int length, uint32_t seed)
{
    std::vector<float> x ((size_t) length);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        const float u = (float) (seed >> 8) / (float) (1u << 24);
        v = (u < 0.5f ? -0.2f : 0.2f) + 1.6f * (u - 0.5f);
    }
    return x;
}

/** A 110 Hz sawtooth from -amplitude up. */
std::vector<float> saw (int length, float amplitude = 0.5f)
{
    std::vector<float> x ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        const double phase = std::fmod (110.0 * n / rate, 1.0);
        x[(size_t) n] = (float) (amplitude * (2.0 * phase - 1.0));
    }
    return x;
}

std::vector<float> concatenated (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

/** Runs a signal through the engine (stereo: the second side a scaled copy) in blocks; returns
    the left output, then the right. */
std::vector<float> render (ValtruneCore& core, std::vector<float> left, bool stereo, int blockSize = 512)
{
    std::vector<float> right (left.size());
    for (size_t i = 0; i < left.size(); ++i)
        right[i] = -0.7f * left[i];

    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, left.size() - start);
        if (stereo) core.processStereo (&left[start], &right[start], &left[start], &right[start], n, false);
        else        core.processMono (&left[start], n, false);
    }
    if (stereo)
        left.insert (left.end(), right.begin(), right.end());
    return left;
}

std::vector<float> part (const std::vector<float>& x, size_t from, size_t to)
{
    return { x.begin() + (std::ptrdiff_t) from, x.begin() + (std::ptrdiff_t) to };
}

/** The host samples after the last loud one until the silent path takes over: the detector's
    level starts at 1 and decays once per sample from the loud one on. */
int samplesUntilTheSilentPath (const SampleRateInfo& host)
{
    const double decay = SilenceDetector (host).getDecayFactor();
    double level = 1.0;
    int n = 0;
    do
    {
        level *= decay;
        ++n;
    }
    while (level >= 1.5258699932019226e-5);
    return n;
}

/** A stage of the chain, as one setting leans on it. */
struct Stage
{
    const char* name;
    std::function<void (EngineHarness&)> setUp;
};

// What each stage holds once the silent path has taken over: where a fresh engine has it
// (checked below by ear: the note after the pause is that of a fresh engine, bit for bit).
// The core's smoothers, the silence detector and the two declick followers, which the silent
// path keeps running, are the ones that go on; the declick tail across the moment is checked
// in ValtruneCoreTest (SilenceAfterANoteRunsOnThenLeavesTheDeclickTail).
const Stage stagesBroughtToRest[] {
    { "half-band up and down filters, direct table",  [] (EngineHarness&) {} },
    { "4x saturation filters",   [] (EngineHarness& e) { e.set (P::processingQuality, 1.0f); e.set (P::drive, 0.8f); } },
    { "8x saturation filters",   [] (EngineHarness& e) { e.set (P::processingQuality, 2.0f); e.set (P::drive, 0.8f); } },
    { "16x saturation filters",  [] (EngineHarness& e) { e.set (P::processingQuality, 3.0f); e.set (P::drive, 0.8f); } },
    { "low-cut filter, its one-pole, voicing tone and high-pass",
                                 [] (EngineHarness& e) { e.set (P::lowCut, 1.0f); e.set (P::lowCutFrequency, 250.0f); } },
    { "hi-cut filter",           [] (EngineHarness& e) { e.set (P::hiCut, 1.0f); e.set (P::hiCutFrequency, 1500.0f); } },
    { "bias envelope",           [] (EngineHarness& e) { e.set (P::bias, 1.0f); e.set (P::preampGain, 20.0f); } },
    { "envelope gain stage",     [] (EngineHarness& e) { e.set (P::drive, 1.0f); } },
    { "tone high-pass and low-pass",
                                 [] (EngineHarness& e) { e.set (P::toneHighPass, 0.7f); e.set (P::tone, 0.3f); e.set (P::toneLowPass, 0.2f); } },
    { "equaliser bands and their oversampling",
                                 [] (EngineHarness& e) { e.set (P::bassGain, 12.0f); e.set (P::middleGain, -9.0f);
                                                         e.set (P::trebleGain, 6.0f); e.set (P::presenceGain, 18.0f); } },
    { "compressor",              [] (EngineHarness& e) { e.set (P::compressor, 1.0f); e.set (P::compressorThreshold, 0.1f); } },
    { "every stage at once",     [] (EngineHarness& e) { e.switchEverythingOn(); e.set (P::processingQuality, 3.0f); } },
};
}

TEST_F (ValtruneCorePauseTest, TheNoteAfterAPauseIsThatOfAFreshEngine)
{
    const int burst = 12000;
    const int pause = samplesUntilTheSilentPath (EngineHarness (rate).host) + 1000;
    const auto note = saw (4800);
    const auto afterNoise = concatenated ({ noiseBurst (burst, 7u), std::vector<float> ((size_t) pause), note });
    const auto afterSilence = concatenated ({ std::vector<float> ((size_t) (burst + pause)), note });

    for (const auto& stage : stagesBroughtToRest)
        for (bool stereo : { true, false })
        {
            SCOPED_TRACE (juce::String (stage.name) + (stereo ? ", stereo" : ", mono"));
            EngineHarness played (rate), fresh (rate);
            for (auto* e : { &played, &fresh })
            {
                stage.setUp (*e);
                e->prepare();
            }

            const auto a = render (*played.core, afterNoise, stereo);
            const auto b = render (*fresh.core, afterSilence, stereo);
            const size_t length = afterNoise.size();
            const size_t noteStart = (size_t) (burst + pause);

            EXPECT_EQ (part (a, noteStart, length), part (b, noteStart, length));
            if (stereo)
            {
                EXPECT_EQ (part (a, length + noteStart, 2 * length), part (b, length + noteStart, 2 * length));
            }

            // The silent path still plays the declick followers' tail of the noise.
            EXPECT_NE (0.0f, a[noteStart - 1]);
        }
}

TEST_F (ValtruneCorePauseTest, ANoteInTheChunkWhereTheSilentPathTookOverWaitsForTheRest)
{
    // The note starts at every position from the first sample of the silent path on, so that it
    // falls inside the engine's chunk of that moment as well as after it.
    const int burst = 3000;
    const int untilSilent = samplesUntilTheSilentPath (EngineHarness (rate).host);
    const auto note = saw (600);

    for (int delay = 0; delay < 40; ++delay)
    {
        SCOPED_TRACE (delay);
        const int pause = untilSilent + delay;
        EngineHarness played (rate), fresh (rate);
        for (auto* e : { &played, &fresh })
        {
            e->switchEverythingOn();
            e->prepare();
        }

        const auto a = render (*played.core, concatenated ({ noiseBurst (burst, 11u), std::vector<float> ((size_t) pause), note }), true);
        const auto b = render (*fresh.core, concatenated ({ std::vector<float> ((size_t) (burst + pause)), note }), true);
        const size_t noteStart = (size_t) (burst + pause), length = a.size() / 2;
        for (size_t i = noteStart; i < length; ++i)
        {
            ASSERT_EQ (a[i], b[i]) << i;
            ASSERT_EQ (a[length + i], b[length + i]) << i;
        }
    }
}

TEST_F (ValtruneCorePauseTest, AResumeStartsFromRestAsAFreshEngineDoes)
{
    const auto music = concatenated ({ noiseBurst (6000, 3u), saw (3000) });

    for (bool stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        EngineHarness played (rate), fresh (rate);
        for (auto* e : { &played, &fresh })
        {
            e->switchEverythingOn();
            e->set (P::processingQuality, 2.0f);
            e->prepare();
        }

        // Suspended while the chain runs, with its followers, detector and smoothers all busy.
        played.set (P::bassGain, -6.0f);
        render (*played.core, music, stereo);
        played.core->release();
        played.core->prepare (false, false);
        fresh.set (P::bassGain, -6.0f);
        fresh.prepare();

        EXPECT_EQ (render (*played.core, music, stereo), render (*fresh.core, music, stereo));
    }
}
