#include <benchmark/benchmark.h>

#include "core/content/SettingsMerge.h"
#include "tests/core/CollidingNames.h"

namespace
{
/** Settings with n list entries (named, as lists of choices are) and one choice of the instance's own. */
std::unique_ptr<juce::XmlElement> settingsWith (int n, const char* choice, const juce::StringArray& names = {})
{
    auto root = std::make_unique<juce::XmlElement> ("UserSettings");
    auto* list = root->createNewChildElement ("List");
    for (int i = 0; i < n; ++i)
    {
        auto* entry = new juce::XmlElement ("param");
        entry->setAttribute ("name", names.isEmpty() ? juce::String (i) : names[n - 1 - i]);
        entry->setAttribute ("value", "0");
        list->prependChildElement (entry);
    }
    root->createNewChildElement ("Choice")->setAttribute ("value", choice);
    return root;
}

// One choice merged into a file of many entries, as the message thread does at each write: each
// entry once walked the whole list on its way in (100,000 entries took 10 s).
void BM_SettingsMergeOfOneChoice (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    const auto base = settingsWith (n, "0");
    const auto ours = settingsWith (n, "1");
    auto onDisk = settingsWith (n, "0");
    // Another instance changed an entry, so the list itself is merged, not taken whole.
    onDisk->getChildByName ("List")->getChildElement (n / 2)->setAttribute ("value", "1");
    ours->getChildByName ("List")->getChildElement (n / 3)->setAttribute ("value", "2");

    for (auto _ : state)
        benchmark::DoNotOptimize (mergeSettingsChanges (*base, *ours, *onDisk));

    state.SetComplexityN (n);
}
BENCHMARK (BM_SettingsMergeOfOneChoice)->Arg (1000)->Arg (100000)->Arg (200000)->Unit (benchmark::kMillisecond)->Complexity();

// The same over entries whose names a file built to share the framework's string hash (first
// argument 1), beside ordinary names of the same length (0): entries were grouped by that hash.
void BM_SettingsMergeOverNames (benchmark::State& state)
{
    const auto n = (int) state.range (1);
    const auto names = state.range (0) != 0 ? colliding::names (n) : colliding::ordinaryNames (n);
    const auto base = settingsWith (n, "0", names);
    const auto ours = settingsWith (n, "1", names);
    const auto onDisk = settingsWith (n, "0", names);
    onDisk->getChildByName ("List")->getChildElement (n / 2)->setAttribute ("value", "1");
    ours->getChildByName ("List")->getChildElement (n / 3)->setAttribute ("value", "2");

    for (auto _ : state)
        benchmark::DoNotOptimize (mergeSettingsChanges (*base, *ours, *onDisk));
}
BENCHMARK (BM_SettingsMergeOverNames)->ArgsProduct ({ { 0, 1 }, { 4096, 32768 } })->Unit (benchmark::kMillisecond);
}
