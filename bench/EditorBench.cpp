#include <benchmark/benchmark.h>

#include "core/pluginbase/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"
#include "editor/BasePluginEditor.h"
#include "widgets/DefaultLookAndFeel.h"

#include <sys/resource.h>

namespace
{
/** The product in private folders whose "Skins" holds the skins the build draws. */
struct EditorBenchSetup
{
    EditorBenchSetup()
    {
        const auto skins = appData.getFile().getChildFile ("Skins");
        skins.createDirectory();
        for (const auto& archive : juce::File (VALTRUNE_SKINS_DIR).findChildFiles (juce::File::findFiles, false, "*.zorskin"))
            archive.copyFileTo (skins.getChildFile (archive.getFileName()));

        setenv ("VALTRUNE_APPDATA_DIR", appData.getFile().getFullPathName().toRawUTF8(), 1);
        setenv ("VALTRUNE_USERDATA_DIR", appData.getFile().getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        if (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_RESOURCES", {}).isEmpty())
            setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 1);

        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        processor = std::make_unique<PluginAudioProcessor>();
    }

    ~EditorBenchSetup()
    {
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        appData.getFile().deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile appData;
    DefaultLookAndFeel look;
    std::unique_ptr<PluginAudioProcessor> processor;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
}

// From the editor's construction to its first painted frame on the "Big" skin: what a user
// waits for between opening the plug-in window and seeing it. Target: within 250 ms.
void BM_EditorOpensOnBigSkin (benchmark::State& state)
{
    EditorBenchSetup setup;
    auto& plugin = setup.processor->getPlugin();

    for (auto _ : state)
    {
        BasePluginEditor editor (plugin, true);
        editor.initialise();
        editor.loadSkin ("Big");
        editor.editorShown();
        auto frame = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));

        if (! editor.getCurrentSkinName().equalsIgnoreCase ("Big"))
            state.SkipWithError ("the Big skin did not load");
    }
}
BENCHMARK (BM_EditorOpensOnBigSkin)->Unit (benchmark::kMillisecond)->Iterations (10);

// An open editor doing nothing: its 25 ms timer, the MIDI lamp and the status bar. The test's
// message loop polls every millisecond (a host drives its own), so each second with the editor
// open is compared with a second with it closed; the counter is the difference, as a share of
// one core. Target: under 1 percent.
void BM_IdleOpenEditor (benchmark::State& state)
{
    EditorBenchSetup setup;
    auto* editor = BasePluginEditor::of (setup.processor->getPlugin());
    editor->loadSkin ("Big");
    editor->editorShown();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    const auto cpuShareFor = [] (int milliseconds, double& wall)
    {
        const auto cpuStart = processCpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
        return (processCpuSeconds() - cpuStart) / wall;
    };

    double open = 0.0, closed = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        double wall = 0.0;
        editor->setVisible (true);
        editor->startTimer (25);
        open += cpuShareFor (1000, wall);
        state.SetIterationTime (wall);

        editor->stopTimer();
        editor->setVisible (false);
        closed += cpuShareFor (1000, wall);
        ++rounds;
    }

    state.counters["editor_percent_of_one_core"] = 100.0 * (open - closed) / juce::jmax (1, rounds);
    state.counters["loop_percent_closed"] = 100.0 * closed / juce::jmax (1, rounds);
}
BENCHMARK (BM_IdleOpenEditor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
}
