#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace valtrune::test;

namespace
{
std::vector<float> readAll (VstHost& host)
{
    std::vector<float> values;
    for (int i = 0; i < host.getEffect()->numParams; ++i)
        values.push_back (host.getParameter (i));
    return values;
}

void expectSameValues (const std::vector<float>& expected, const std::vector<float>& actual)
{
    // Values travel as text with every digit they need: they come back to the last bit.
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (0, std::memcmp (&expected[i], &actual[i], sizeof (float)))
            << "slot " << i << ": " << expected[i] << " came back as " << actual[i];
}

/** Renders a few blocks of a fixed two-tone signal from a freshly resumed instance. */
std::vector<float> render (VstHost& host)
{
    constexpr int blockSize = 256;
    host.resume (48000.0, blockSize);
    AudioBlock block (2, blockSize);
    block.fillInput (0, 0.7f, 0.013f);
    block.fillInput (1, -0.4f, 0.029f);

    std::vector<float> rendered;
    for (int b = 0; b < 12; ++b)
    {
        host.process (block.inputPointers(), block.outputPointers(), blockSize);
        for (const auto& channel : block.out)
            rendered.insert (rendered.end(), channel.begin(), channel.end());
    }

    host.suspend();
    return rendered;
}

bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

std::vector<std::string> readTexts (VstHost& host)
{
    std::vector<std::string> texts;
    for (int i = 0; i < host.getEffect()->numParams; ++i)
        texts.push_back (host.getText (vst2::effGetParamName, i) + ": " + host.getText (vst2::effGetParamDisplay, i));
    return texts;
}

/** A value as hosts that keep parameters as text store it: six significant digits. */
float withSixDigits (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) value);
    return std::strtof (text, nullptr);
}

/** A state holding the given parameter values (the rest at their defaults) and a MIDI CC map. */
std::vector<uint8_t> stateWith (const std::vector<std::pair<std::string, std::string>>& values,
                                const std::string& midiAssignments = {})
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<PluginState application=\"Valtrune 2\"><ParametersState><Preset name=\"Session\"><Parameters>";
    for (const auto& [name, value] : values)
        xml += "<param name=\"" + name + "\" value=\"" + value + "\"/>";
    xml += "</Parameters></Preset></ParametersState><MidiControlMap name=\"Valtrune 2\">" + midiAssignments
         + "</MidiControlMap></PluginState>";
    return wrapXmlAsChunk (xml);
}

void setAll (VstHost& host, float base, float step)
{
    for (int i = 0; i < host.getEffect()->numParams; ++i)
        host.setParameter (i, std::fmod (base + step * (float) i, 1.0f));
}
}

TEST_F (PluginTest, ChunkRoundTripRestoresTheSound)
{
    setAll (*host, 0.2f, 0.037f);
    const auto stored = readAll (*host);
    const auto chunk = host->getChunk();

    const auto xml = unwrapChunkXml (chunk);
    ASSERT_FALSE (xml.empty()) << "the state is the framework's binary XML block";
    EXPECT_NE (std::string::npos, xml.find ("<PluginState"));
    EXPECT_NE (std::string::npos, xml.find ("application=\"Valtrune 2\""));

    setAll (*host, 0.9f, 0.011f);
    ASSERT_NE (stored, readAll (*host));
    host->setChunk (chunk);
    expectSameValues (stored, readAll (*host));

    // A fresh instance given the chunk, as when a project is opened, sounds the same.
    VstHost reopened (pluginModule());
    ASSERT_NE (nullptr, reopened.getEffect());
    reopened.setChunk (chunk);
    expectSameValues (stored, readAll (reopened));
}

// A project saved after host automation and opened again must be sample-identical: stem renders
// and null tests rely on it. Automation leaves slots at any position, ends and curve middles too.
TEST_F (PluginTest, AReopenedProjectRendersBitIdentically)
{
    const float positions[] { 0.7f, 0.3f, 0.5f, 0.0f, 1.0f, 0.123456789f, 0.9f, 0.25f, 0.05f, 0.999f,
                              0.33333334f, 0.6180339f, 0.01f, 0.75f, 0.4142135f };
    constexpr int numPositions = (int) (sizeof (positions) / sizeof (positions[0]));

    for (int round = 0; round < 4; ++round)
    {
        VstHost saved (pluginModule());
        ASSERT_NE (nullptr, saved.getEffect());
        const int numSlots = saved.getEffect()->numParams;

        for (int slot = 0; slot < numSlots; ++slot)
            saved.setParameter (slot, positions[(round * 7 + slot) % numPositions]);

        // Preamp Gain at 0.7 is 20.588236 dB; six digits would bring it back as 20.5882.
        saved.setParameter (4, 0.7f);

        const auto values = readAll (saved);
        const auto chunk = saved.getChunk();
        const auto original = render (saved);

        VstHost reopened (pluginModule());
        ASSERT_NE (nullptr, reopened.getEffect());
        reopened.setChunk (chunk);
        expectSameValues (values, readAll (reopened));
        EXPECT_TRUE (bitIdentical (original, render (reopened))) << "round " << round;
        EXPECT_TRUE (allFinite ({ original }));
    }
}

TEST_F (PluginTest, DamagedChunksAreIgnored)
{
    setAll (*host, 0.3f, 0.021f);
    const auto before = readAll (*host);
    auto valid = host->getChunk();

    std::vector<std::vector<uint8_t>> damaged = {
        {},
        { 0 },
        { 0x56, 0x43, 0x32 },
        std::vector<uint8_t> (4096, 0xA5),
        wrapXmlAsChunk ("<PluginState application=\"Valtrune 2\"><ParametersState>"),
        wrapXmlAsChunk ("<SomethingElse application=\"Valtrune 2\"/>"),
        wrapXmlAsChunk ("<PluginState application=\"Another Plug-in\"><ParametersState/></PluginState>"),
        wrapXmlAsChunk ("<PluginState application=\"Valtrune 2\"><ParametersState/>"
                        "<MidiControlMap name=\"Valtrune 2\"><assign CC=\"300\" param=\"Drive\"/><assign CC=\"-4\"/>"
                        "<assign/></MidiControlMap></PluginState>"),
    };

    // A block whose length field promises more text than it holds.
    auto overlong = wrapXmlAsChunk ("<PluginState application=\"Valtrune 2\"/>");
    overlong[4] = 0xff;
    overlong[5] = 0xff;
    damaged.push_back (overlong);

    if (valid.size() > 16)
    {
        damaged.emplace_back (valid.begin(), valid.begin() + (long) valid.size() / 2);
        valid[0] ^= 0xff;
        damaged.push_back (valid);
    }

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        host->setChunk (damaged[i]);
        EXPECT_EQ (before, readAll (*host)) << "damaged chunk " << i;
    }

    // The instance still works afterwards.
    host->resume (44100.0, 256);
    AudioBlock block (2, 256);
    block.fillInput (0, 0.5f);
    block.fillInput (1, 0.5f);
    host->process (block.inputPointers(), block.outputPointers(), 256);
    EXPECT_TRUE (allFinite (block.out));
}

// Some hosts open a project by restoring the chunk and then setting every slot again from their
// own list, which keeps six significant digits: 110 Hz came back as 109.9999 and showed "109Hz".
TEST_F (PluginTest, SettingEverySlotAgainWithSixDigitsAfterTheChunkChangesNothing)
{
    const auto chunk = stateWith ({ { "Bass Frequency", "110" }, { "Middle Frequency", "800" }, { "Tone", "0.86" },
                                    { "Output Volume", "-3.420437" }, { "Bass Gain", "9.68" },
                                    { "Preamp Gain", "20.588236" }, { "Treble Frequency", "3300" },
                                    { "Hi Cut Frequency", "5432.1" }, { "Compressor", "true" },
                                    { "Compressor Threshold", "-17.77" }, { "Low Cut Frequency", "123.4567" } });

    VstHost chunkOnly (pluginModule());
    ASSERT_NE (nullptr, chunkOnly.getEffect());
    chunkOnly.setChunk (chunk);
    const auto values = readAll (chunkOnly);
    const auto texts = readTexts (chunkOnly);
    for (const char* shown : { "Bass Frequency: 110Hz", "Middle Frequency: 800Hz", "Tone: 14/86", "Output Volume: -3.4 dB" })
        ASSERT_NE (std::find (texts.begin(), texts.end(), shown), texts.end()) << shown;
    const auto expected = render (chunkOnly);

    host->setChunk (chunk);
    int roundedAway = 0;
    for (int slot = 0; slot < effect().numParams; ++slot)
    {
        const float stored = withSixDigits (host->getParameter (slot));
        roundedAway += stored != values[(size_t) slot] ? 1 : 0;
        host->setParameter (slot, stored);
    }
    ASSERT_GT (roundedAway, 0) << "the case must hold values that six digits do not keep";

    expectSameValues (values, readAll (*host));
    EXPECT_EQ (texts, readTexts (*host));
    EXPECT_TRUE (bitIdentical (expected, render (*host)));

    // A value a host can store differently still moves the parameter.
    const auto bassFrequency = (int) (std::find (texts.begin(), texts.end(), "Bass Frequency: 110Hz") - texts.begin());
    const float moved = withSixDigits (values[(size_t) bassFrequency]) + 1.0e-5f;
    host->setParameter (bassFrequency, moved);
    EXPECT_EQ (moved, host->getParameter (bassFrequency));
}

// The host stored these values itself: sending them back would mark a freshly opened project
// changed, and write automation in a pass that records.
TEST_F (PluginTest, RestoringAStateSendsNoAutomationToTheHost)
{
    const auto chunk = stateWith ({ { "Bass Frequency", "110" }, { "Drive", "80" }, { "Output Volume", "-6" },
                                    { "Low Cut", "false" }, { "Compressor", "true" }, { "Tone", "0.3" } },
                                  "<assign CC=\"7\" param=\"Output Volume\"/>");

    for (const bool processing : { false, true })
    {
        SCOPED_TRACE (processing ? "while processing" : "before processing");
        VstHost opened (pluginModule());
        ASSERT_NE (nullptr, opened.getEffect());
        const auto defaults = readAll (opened);
        if (processing)
            opened.resume (44100.0, 512);

        opened.takeParameterReports();
        const int automateCalls = opened.getCallCount (vst2::audioMasterAutomate);
        opened.setChunk (chunk);

        EXPECT_NE (defaults, readAll (opened)) << "the state changes values";
        EXPECT_EQ (automateCalls, opened.getCallCount (vst2::audioMasterAutomate));
        EXPECT_TRUE (opened.takeParameterReports().empty());

        // A change from inside the plug-in, here a MIDI controller, still reaches the host.
        if (processing)
        {
            vst2::VstMidiEvent cc {};
            cc.type = vst2::kVstMidiType;
            cc.byteSize = sizeof (vst2::VstMidiEvent);
            cc.midiData[0] = (char) 0xB0;
            cc.midiData[1] = 7;
            cc.midiData[2] = 127;
            opened.sendEvents ({ cc });
            AudioBlock block (2, 512);
            opened.process (block.inputPointers(), block.outputPointers(), 512);

            const auto reports = opened.takeParameterReports();
            ASSERT_EQ (1u, reports.size());
            EXPECT_EQ (VstHost::ParameterReport::automate, reports[0].kind);
            EXPECT_EQ ("Output Volume", opened.getText (vst2::effGetParamName, reports[0].index));
        }
    }
}
