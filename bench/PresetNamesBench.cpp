#include <benchmark/benchmark.h>

#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tools/browser/PluginContentFolders.h"

/*  The plug-in starting over a user folder of 2,048 presets, each carrying 250 attributes besides its
    own (what another program or a later version may add): with names every preset shares, and with
    names of each preset's own. Names read from files once entered the framework's process-wide pool
    of identifiers, which inserts in time linear in its size, so the second took ten times the first;
    it must stay within a small factor of it. One start each: a name once in the pool stays there. */
namespace
{
constexpr int numPresets = 2048;
constexpr int numExtraNames = 250;

void BM_StartOverPresetsWithNamesOfTheirOwn (benchmark::State& state)
{
    const bool ownNames = state.range (0) != 0;
    juce::ScopedJuceInitialiser_GUI juce;
    ::setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
    const auto shipped = juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets");
    PluginContentFolders folders { juce::File (VALTRUNE_FACTORY_PACKAGE), shipped };
    const auto hotRod = shipped.getChildFile ("Hot Rod.vtprs2").loadFileAsString();

    for (int i = 0; i < numPresets; ++i)
    {
        juce::String extra;
        for (int n = 0; n < numExtraNames; ++n)
            extra << (ownNames ? " x" + juce::String (i) + "_" : juce::String (" x")) << n << "=\"" << n << "\"";

        folders.userPresets().getChildFile ("Preset " + juce::String (i) + ".vtprs2")
            .replaceWithText (hotRod.replace ("<Preset ", "<Preset" + extra + " "));
    }

    for (auto _ : state)
    {
        PluginAudioProcessor processor (&createPluginObject);
        benchmark::DoNotOptimize (processor.getPlugin().getUserPresetSource());
    }

    state.SetLabel (ownNames ? "names of their own" : "shared names");
}
BENCHMARK (BM_StartOverPresetsWithNamesOfTheirOwn)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (1);
}
