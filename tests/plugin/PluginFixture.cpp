/*
 * Sets up what the plug-in tests share: a private temporary home, one module loaded per process, a
 * new host for each PluginTest, and helpers for audio checks and speaker arrangements. The home is
 * set before the first test, so every instance and the factory-package test reading XDG_DATA_HOME
 * see the same folders.
 */
#include "tests/plugin/PluginFixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace valtrune::test
{
namespace
{
/** Points the plug-in's user folders at a private temporary home for the whole test run. */
class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array; on failure
        // nothing is set and TearDown removes nothing.
        char pattern[] = "/tmp/valtrune-host-XXXXXX";
        if (const char* made = mkdtemp (pattern))
        {
            folder = made;
            setenv ("HOME", made, 1);
            setenv ("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
            setenv ("XDG_DATA_HOME", (folder / ".local/share").c_str(), 1);
        }
    }

    void TearDown() override
    {
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }

private:
    std::filesystem::path folder;
};

// Registered during static initialisation, so SetUp runs before any test makes a host.
[[maybe_unused]] auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHome);
}

std::string pluginModulePath()
{
    return VALTRUNE_VST_MODULE;
}

const VstModule& pluginModule()
{
    // Loaded on first use and shared by every test and host.
    static const VstModule module (pluginModulePath());
    return module;
}

void PluginTest::SetUp()
{
    // A fatal failure here stops the test before its body, so bodies may use host unchecked.
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    host = std::make_unique<VstHost> (pluginModule());
    ASSERT_NE (nullptr, host->getEffect()) << "the entry point made no instance";
}

void PluginTest::TearDown()
{
    host.reset();
}

bool allFinite (const std::vector<std::vector<float>>& channels)
{
    for (auto& c : channels)
        for (auto v : c)
            if (! std::isfinite (v))
                return false;
    return true;
}

vst2::VstSpeakerArrangement makeArrangement (int type)
{
    vst2::VstSpeakerArrangement arrangement {};
    arrangement.type = type;

    auto addSpeaker = [&arrangement] (const char* name, int speakerType)
    {
        // numChannels doubles as the next free speaker index; the {} initialisation supplies the
        // name's ending zero.
        auto& speaker = arrangement.speakers[arrangement.numChannels++];
        std::strncpy (speaker.name, name, sizeof (speaker.name) - 1);
        speaker.type = speakerType;
    };

    // Any other type returns no speakers.
    if (type == vst2::kSpeakerArrMono)
        addSpeaker ("M", vst2::kSpeakerM);
    else if (type == vst2::kSpeakerArrStereo)
    {
        addSpeaker ("L", vst2::kSpeakerL);
        addSpeaker ("R", vst2::kSpeakerR);
    }
    else if (type == vst2::kSpeakerArr30Music)
    {
        addSpeaker ("L", vst2::kSpeakerL);
        addSpeaker ("R", vst2::kSpeakerR);
        addSpeaker ("S", vst2::kSpeakerS);
    }

    return arrangement;
}
}
