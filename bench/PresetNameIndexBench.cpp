#include <benchmark/benchmark.h>

#include "core/content/ContentItem.h"
#include "core/content/ContentSource.h"
#include "tests/core/CollidingNames.h"

namespace
{
/** A source of items with the given names and no storage: what a scan of a user folder indexes. */
class NamedItems : public ContentSource
{
public:
    explicit NamedItems (const juce::StringArray& itemNames) : ContentSource ("User"), names (itemNames) {}

    bool loadItem (const juce::String&) override { return true; }
    void loadItems (juce::OwnedArray<ContentItem>& list, TagIdMap* map) override
    {
        for (const auto& name : names)
            list.add (newContentItem (name, map, {}));
    }

    juce::StringArray names;
};

// A rescan of n presets and a look-up of each by name, as an import checks every entry: the first
// argument 1 takes names a folder can hold to share the framework's string hash, 0 ordinary names
// of the same length. The index was keyed by that hash.
void BM_PresetNameIndex (benchmark::State& state)
{
    const auto n = (int) state.range (1);
    NamedItems source (state.range (0) != 0 ? colliding::names (n) : colliding::ordinaryNames (n));

    for (auto _ : state)
    {
        source.refresh();
        for (const auto& name : source.names)
            benchmark::DoNotOptimize (source.findItemNamed (name));
    }
}
BENCHMARK (BM_PresetNameIndex)->ArgsProduct ({ { 0, 1 }, { 4096, 8192 } })->Unit (benchmark::kMillisecond);
}
