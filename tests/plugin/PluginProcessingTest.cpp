/*
 * Checks audio processing through the host wrapper. For mono and for stereo layouts it checks that
 * results do not depend on block sizes or on in-place buffers. It then checks mono-to-stereo
 * feeding, host bypass, tail reporting, transport reading, offline rendering, sample-rate changes
 * and processing before resume. The local render helper cuts a signal into blocks and hands the
 * instance pointers into copies, so the parameterised tests can compare whole renders from two
 * instances started the same way.
 */
#include "tests/plugin/PluginFixture.h"

#include <cmath>

using namespace valtrune::test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int preparedBlockSize = 512;

/** Runs a whole signal through the instance in blocks of the given sizes (cycled) and returns it. */
std::vector<std::vector<float>> render (VstHost& host, int numChannels, const std::vector<std::vector<float>>& input,
                                        const std::vector<int>& blockSizes, bool inPlace = false)
{
    // The length comes from the first channel; every channel is expected to be this long.
    const auto total = (int) input[0].size();
    std::vector<std::vector<float>> output (input.size(), std::vector<float> ((size_t) total, 0.0f));
    // Working on a copy lets the in-place mode write over its input without touching the caller's
    // signal.
    std::vector<std::vector<float>> inCopy = input;

    int pos = 0;
    // Block sizes are used in a cycle. A 0 entry processes an empty block, leaves pos unchanged
    // and moves on to the next size.
    for (size_t b = 0; pos < total; ++b)
    {
        // The last block is clipped to what remains: 9000 samples at 512 give 17 full blocks and
        // one of 296.
        const int n = std::min (blockSizes[b % blockSizes.size()], total - pos);
        std::vector<float*> in, out;

        for (int c = 0; c < numChannels; ++c)
        {
            in.push_back (inCopy[(size_t) c].data() + pos);
            // In place, the output pointers are the input pointers.
            out.push_back (inPlace ? inCopy[(size_t) c].data() + pos : output[(size_t) c].data() + pos);
        }

        host.process (in.data(), out.data(), n);
        pos += n;
    }

    return inPlace ? inCopy : output;
}

std::vector<std::vector<float>> testSignal (int numChannels, int numSamples)
{
    AudioBlock block (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        block.fillInput (c, 0.6f);
    // Only the filled input channels are returned; the block's outputs are discarded.
    return block.in;
}
}

// The parameter is a VST speaker arrangement type, mono or stereo, set on both sides.
class PluginProcessing : public PluginTest,
                         public ::testing::WithParamInterface<int>   // input arrangement
{
};

namespace
{
/** Sets the instance's layout to mono or stereo on both sides and starts it. */
void startWithLayout (VstHost& host, int type)
{
    auto in = makeArrangement (type), out = makeArrangement (type);
    // A fatal failure in this helper returns only from the helper, so the calling test goes on.
    ASSERT_EQ (1, host.dispatch (vst2::effSetSpeakerArrangement, 0, (vst2::VstIntPtr) &in, &out));
    host.resume (sampleRate, preparedBlockSize);
}
}

TEST_P (PluginProcessing, BlockSizesDoNotChangeTheResult)
{
    const int numChannels = GetParam() == vst2::kSpeakerArrMono ? 1 : 2;
    const auto signal = testSignal (numChannels, 9000);

    startWithLayout (*host, GetParam());
    const auto reference = render (*host, numChannels, signal, { preparedBlockSize });

    // A second instance gets single samples, empty blocks, odd sizes and blocks beyond the
    // prepared size, as some hosts deliver them.
    VstHost other (pluginModule());
    ASSERT_NE (nullptr, other.getEffect());
    startWithLayout (other, GetParam());
    // The sizes sum to 7112; the cycle then runs 1, 37, 512 and 1 to reach 7663, and 2048 is
    // clipped to the remaining 1337.
    const auto mixed = render (other, numChannels, signal, { 1, 37, 512, 1, 2048, 513, 0, 4000 });

    ASSERT_TRUE (allFinite (reference));
    // The output differs from the input, so the effect actually processed the signal.
    EXPECT_NE (signal, reference);
    // Exact equality of the float vectors, sample by sample.
    EXPECT_EQ (reference, mixed);
}

TEST_P (PluginProcessing, InPlaceBuffersGiveTheSameResult)
{
    const int numChannels = GetParam() == vst2::kSpeakerArrMono ? 1 : 2;
    const auto signal = testSignal (numChannels, 3000);

    startWithLayout (*host, GetParam());
    const auto separate = render (*host, numChannels, signal, { 256 });

    VstHost other (pluginModule());
    ASSERT_NE (nullptr, other.getEffect());
    startWithLayout (other, GetParam());
    const auto inPlace = render (other, numChannels, signal, { 256 }, true);

    EXPECT_EQ (separate, inPlace);
}

// The generator names the instances Mono and Stereo after their layout.
INSTANTIATE_TEST_SUITE_P (Layouts, PluginProcessing,
                          ::testing::Values ((int) vst2::kSpeakerArrMono, (int) vst2::kSpeakerArrStereo),
                          [] (const auto& info) { return info.param == vst2::kSpeakerArrMono ? "Mono" : "Stereo"; });

TEST_F (PluginTest, MonoInputFeedsBothSidesOfAStereoOutput)
{
    auto in = makeArrangement (vst2::kSpeakerArrMono), out = makeArrangement (vst2::kSpeakerArrStereo);
    ASSERT_EQ (1, host->dispatch (vst2::effSetSpeakerArrangement, 0, (vst2::VstIntPtr) &in, &out));

    host->resume (sampleRate, preparedBlockSize);
    AudioBlock block (2, 1024);
    block.fillInput (0, 0.5f);
    // Whatever a host leaves in the unused second input must not reach the output.
    block.fillInput (1, 0.9f, 0.2f);
    host->process (block.inputPointers(), block.outputPointers(), 1024);

    ASSERT_TRUE (allFinite (block.out));
    // Both output sides must carry the same mono-fed signal.
    EXPECT_EQ (block.out[0], block.out[1]);
    EXPECT_NE (block.in[0], block.out[0]);
}

TEST_F (PluginTest, HostBypassPassesInputThroughBitExact)
{
    host->resume (sampleRate, preparedBlockSize);
    EXPECT_EQ (1, host->dispatch (vst2::effSetBypass, 0, 1));

    AudioBlock block (2, 700);
    block.fillInput (0, 0.8f);
    block.fillInput (1, -0.4f);
    host->process (block.inputPointers(), block.outputPointers(), 300);
    // The second call covers all 700 samples, so the whole block is compared.
    host->process (block.inputPointers(), block.outputPointers(), 700);
    EXPECT_EQ (block.in, block.out);

    // Switched back on, the effect processes again.
    EXPECT_EQ (1, host->dispatch (vst2::effSetBypass, 0, 0));
    host->process (block.inputPointers(), block.outputPointers(), 700);
    ASSERT_TRUE (allFinite (block.out));
    // With bypass off, the output must differ from the input again.
    EXPECT_NE (block.in, block.out);
}

TEST_F (PluginTest, ReportsNoTail)
{
    host->resume (sampleRate, preparedBlockSize);
    EXPECT_EQ (0, host->dispatch (vst2::effGetTailSize));
    EXPECT_TRUE (effect().flags & vst2::effFlagsNoSoundInStop);
}

TEST_F (PluginTest, ReadsTheHostTransportWithEveryFlagSet)
{
    host->resume (sampleRate, preparedBlockSize);
    // Resuming makes the wrapper ask the host for MIDI at least once.
    EXPECT_GE (host->getCallCount (vst2::audioMasterWantMidi), 1);

    AudioBlock block (2, 256);
    block.fillInput (0, 0.3f);
    for (int i = 0; i < 4; ++i)
        host->process (block.inputPointers(), block.outputPointers(), 256);

    // At least one transport query per block, four blocks in all.
    EXPECT_GE (host->getCallCount (vst2::audioMasterGetTime), 4);
    const auto wanted = vst2::kVstPpqPosValid | vst2::kVstTempoValid | vst2::kVstTimeSigValid;
    EXPECT_EQ (wanted, host->getLastRequestedTimeFlags() & wanted);
    // Four blocks of 256 samples advance the host's sample position to 1024.
    EXPECT_DOUBLE_EQ (1024.0, host->getTimeInfo().samplePos);
    ASSERT_TRUE (allFinite (block.out));
}

TEST_F (PluginTest, CopesWithAHostThatHasNoTransport)
{
    host->resume (sampleRate, preparedBlockSize);
    host->getTimeInfo() = {};   // a sample rate of 0 marks the record as unusable

    AudioBlock block (2, 256);
    block.fillInput (0, 0.3f);
    host->process (block.inputPointers(), block.outputPointers(), 256);
    EXPECT_TRUE (allFinite (block.out));
}

TEST_F (PluginTest, OfflineRenderingProcessesLikeRealTime)
{
    // Set before resume, so the process-level query made during resume already sees offline.
    host->processLevel = vst2::kVstProcessLevelOffline;
    host->resume (sampleRate, preparedBlockSize);
    EXPECT_GE (host->getCallCount (vst2::audioMasterGetCurrentProcessLevel), 1);

    AudioBlock block (2, 512);
    block.fillInput (0, 0.3f);
    block.fillInput (1, 0.3f);
    host->process (block.inputPointers(), block.outputPointers(), 512);
    EXPECT_TRUE (allFinite (block.out));
}

TEST_F (PluginTest, SampleRateChangesBetweenRuns)
{
    for (double rate : { 44100.0, 96000.0, 22050.0, 192000.0, 48000.0 })
    {
        host->resume (rate, preparedBlockSize);
        AudioBlock block (2, preparedBlockSize);
        block.fillInput (0, 0.9f);
        block.fillInput (1, -0.9f);
        for (int i = 0; i < 3; ++i)
            host->process (block.inputPointers(), block.outputPointers(), preparedBlockSize);
        // Suspended before the next resume, so each rate starts a new run.
        host->suspend();

        EXPECT_TRUE (allFinite (block.out)) << rate;
    }
}

TEST_F (PluginTest, ProcessingWithoutResumeIsHarmless)
{
    // Some hosts process before switching the plug-in on; the wrapper prepares it itself then.
    AudioBlock block (2, 300);
    block.fillInput (0, 0.5f);
    block.fillInput (1, 0.5f);
    host->process (block.inputPointers(), block.outputPointers(), 300);
    EXPECT_TRUE (allFinite (block.out));
}
