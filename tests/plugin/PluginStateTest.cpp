#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"

#include <cmath>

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
    // Values travel as text with six significant digits, so a curve may move them a little.
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (expected[i], actual[i], 2e-5f) << "slot " << i;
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
