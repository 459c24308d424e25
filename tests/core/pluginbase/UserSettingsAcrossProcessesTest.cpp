#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"

#include <cstdlib>

/*  Hosts run plug-ins in several processes (a sandboxing host, a scanner beside a running host, two
    hosts), all sharing one settings file. This test binary starts copies of itself, each of which
    runs only the chooser below: each makes its own choices over and over, all at once.
*/

using namespace presets;

namespace
{
constexpr const char* chooserVariable = "VALTRUNE_TEST_SETTINGS_CHOOSER";
constexpr const char* startFileVariable = "VALTRUNE_TEST_SETTINGS_START";
constexpr int numChoosers = 4;
constexpr int choicesEach = 30;

const char* const qualities[] = { "Normal", "High", "Very High", "Ultra" };

/** The map file a chooser picks at its nth choice. */
juce::File mapFileOf (int chooser, int choice)
{
    return juce::File ("/maps/chooser" + juce::String (chooser) + "-" + juce::String (choice) + ".vtccmap");
}

/** Chooser n's nth choice, each chooser on a setting of its own; the last differs from the one before. */
void choose (BasePlugin& plugin, int chooser, int choice)
{
    auto& manager = plugin.getParameterManager();

    switch (chooser)
    {
        case 0: plugin.getMidiControlMap().setDefault (true); plugin.getMidiControlMap().setMapFile (mapFileOf (0, choice)); break;
        case 1: plugin.setHostParametersMapDefault (true, mapFileOf (1, choice)); break;
        case 2: manager.setParameterValue (BasePlugin::defaultRealtimeQualityIndex, qualities[choice % 4]); break;
        default: manager.setParameterValue (BasePlugin::defaultOfflineQualityIndex, qualities[(choice + 1) % 4]); break;
    }
}

bool holdsLastChoice (BasePlugin& plugin, int chooser)
{
    auto& manager = plugin.getParameterManager();

    switch (chooser)
    {
        case 0: return plugin.getMidiControlMap().isDefault() && plugin.getMidiControlMap().getMapFile() == mapFileOf (0, choicesEach);
        case 1: return plugin.isHostParametersMapDefault() && plugin.getHostParametersMapFile() == mapFileOf (1, choicesEach);
        case 2: return manager.getValueString (BasePlugin::defaultRealtimeQualityIndex) == qualities[choicesEach % 4];
        default: return manager.getValueString (BasePlugin::defaultOfflineQualityIndex) == qualities[(choicesEach + 1) % 4];
    }
}
}

// Runs only in the processes the test below starts.
TEST (UserSettingsInAnotherProcess, MakesItsChoices)
{
    const char* chooser = std::getenv (chooserVariable);
    const char* startFile = std::getenv (startFileVariable);

    if (chooser == nullptr || startFile == nullptr)
        GTEST_SKIP() << "started by UserSettingsAcrossProcesses only";

    // All start choosing together, once every process is up.
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return juce::File (startFile).exists(); }, 60000));

    const int n = juce::String (chooser).getIntValue();
    auto processor = makeValtrune();

    for (int choice = 1; choice <= choicesEach; ++choice)
    {
        choose (processor->getPlugin(), n, choice);
        processor->getPlugin().writeUserSettings(); // one that gives up is taken up by the next
    }
}

// The merge-and-write was guarded inside one process only: four processes making 30 choices each
// lost a final choice in most runs.
TEST (UserSettingsAcrossProcesses, NoChoiceOfAnyProcessIsLost)
{
    Folders folders;
    const auto startFile = folders.temp.folder().getChildFile ("start");
    const ScopedEnvironment start (startFileVariable, startFile.getFullPathName());
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    makeValtrune().reset(); // the file as a first session leaves it

    std::vector<std::unique_ptr<juce::ChildProcess>> choosers;
    for (int n = 0; n < numChoosers; ++n)
    {
        const ScopedEnvironment chooser (chooserVariable, juce::String (n));
        choosers.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (choosers.back()->start (juce::StringArray { self, "--gtest_filter=UserSettingsInAnotherProcess.*" }));
    }

    ASSERT_TRUE (startFile.create());

    for (int n = 0; n < numChoosers; ++n)
    {
        auto& process = *choosers[(size_t) n];
        EXPECT_TRUE (process.waitForProcessToFinish (120000)) << "chooser " << n;
        EXPECT_EQ (process.getExitCode(), 0u) << "chooser " << n << ":\n" << process.readAllProcessOutput();
    }

    auto next = makeValtrune();
    for (int n = 0; n < numChoosers; ++n)
        EXPECT_TRUE (holdsLastChoice (next->getPlugin(), n)) << "chooser " << n;
}
