#include <benchmark/benchmark.h>

#include "browser/PackageImportExport.h"
#include "core/content/ContentItem.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tools/browser/PluginContentFolders.h"
#include "widgets/DefaultLookAndFeel.h"

// The browser over a large user folder: 10,000 presets beside the factory package. Opening must take
// under 500 ms (scan, parse, build the results); a filter click, re-filtering and repainting, under 30 ms.
namespace
{
constexpr int numUserPresets = 10000;

struct StandInEditor : public juce::Component,
                       public ModalComponent::Desktop
{
    StandInEditor() { setSize (980, 480); }
    juce::Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
};

/** Folders, presets and the plug-in, made once for every benchmark of this file. */
struct LargeUserFolder
{
    LargeUserFolder()
    {
        setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
        const char* strengths[] = { "Clean", "Warm", "Crunch", "Overdrive", "Distortion", "Fuzz" };
        const char* destinations[] = { "Guitar", "Bass", "Drums", "Keys", "Vocals", "Synth", "Mix Bus" };
        const char* shipped[] = { "Hot Rod", "Bass Grit", "Drum Smash", "Tape Glow", "Telephone" };

        for (int i = 0; i < numUserPresets; ++i)
            folders.addUserPreset ("User Preset " + juce::String (i), shipped[i % 5],
                                   juce::String ("Strength:") + strengths[i % 6] + ";Destination:" + destinations[i % 7]);

        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
    }

    ~LargeUserFolder()
    {
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    std::unique_ptr<ContentBrowser> openBrowser()
    {
        auto& plugin = processor->getPlugin();
        auto browser = std::make_unique<ContentBrowser> (plugin, "Presets", plugin.getPackageFileExtension());
        PluginContentFolders::connect (*browser, plugin);
        editor.addChildComponent (*browser);
        browser->setWindowSize (editor.getWidth() - 40, editor.getHeight() - 60);
        browser->open();
        browser->getFilters().handleUpdateNowIfNeeded();
        return browser;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginContentFolders folders { juce::File (VALTRUNE_FACTORY_PACKAGE),
                                   juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets") };
    DefaultLookAndFeel look;
    std::unique_ptr<PluginAudioProcessor> processor;
    StandInEditor editor;
};

LargeUserFolder& largeUserFolder()
{
    static LargeUserFolder rig;
    return rig;
}

void BM_BrowserOpenWithTenThousandUserPresets (benchmark::State& state)
{
    auto& rig = largeUserFolder();
    for (auto _ : state)
    {
        auto browser = rig.openBrowser();
        benchmark::DoNotOptimize (browser->getResults().getNumRows());
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_BrowserOpenWithTenThousandUserPresets)->Unit (benchmark::kMillisecond)->Iterations (5);

// Argument 0 times the click that selects a tag (10,027 rows narrow to 1,667), 1 the click that
// deselects it again (all 10,027 rows come back); the other click of each pair is not timed.
void BM_BrowserFilterClickWithTenThousandUserPresets (benchmark::State& state)
{
    auto& rig = largeUserFolder();
    auto browser = rig.openBrowser();
    auto& filters = browser->getFilters();
    juce::Image canvas (juce::Image::ARGB, browser->getWidth(), browser->getHeight(), true);
    const int fuzz = browser->getTagIdMap().getId ("Strength", "Fuzz");
    const bool timeSelecting = state.range (0) == 0;

    const auto clickAndRepaint = [&] (bool select)
    {
        filters.setTagSelected (fuzz, select);
        filters.handleUpdateNowIfNeeded();
        juce::Graphics g (canvas);
        browser->paintEntireComponent (g, true);
    };

    for (auto _ : state)
    {
        if (! timeSelecting)
        {
            state.PauseTiming();
            clickAndRepaint (true);
            state.ResumeTiming();
        }
        clickAndRepaint (timeSelecting);
        state.counters["rows"] = browser->getResults().getNumRows();
        if (timeSelecting)
        {
            state.PauseTiming();
            clickAndRepaint (false);
            state.ResumeTiming();
        }
    }
}
BENCHMARK (BM_BrowserFilterClickWithTenThousandUserPresets)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (1);

// The Import button's work on a package of 10,000 presets (as an export writes them, deflated) into the
// folder of 10,000: read, check and write every entry, then list and select the new rows. Under 5 s.
void BM_BrowserImportOfTenThousandEntries (benchmark::State& state)
{
    constexpr int numEntries = 10000;
    auto& rig = largeUserFolder();
    const auto package = rig.folders.userPresets().getSiblingFile ("Import.vtzip");
    {
        const auto text = juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets/Hot Rod.vtprs2").loadFileAsString();
        juce::ZipFile::Builder builder;
        for (int i = 0; i < numEntries; ++i)
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true),
                              9, "Imported " + juce::String (i) + ".vtprs2", juce::Time::getCurrentTime());
        juce::FileOutputStream out (package);
        out.setPosition (0);
        out.truncate();
        builder.writeToStream (out, nullptr);
    }

    auto browser = rig.openBrowser();
    browser->getEditModeButton().triggerClick();
    auto& packages = browser->getPackageImportExport();
    packages.setSliceMilliseconds (1.0e9);     // the whole package in one go, no message loop in between
    auto* source = browser->getUserSource();

    for (auto _ : state)
    {
        packages.openPackage (package);
        state.counters["rows"] = browser->getResults().getNumRows();
        state.counters["selected"] = browser->getResults().getNumSelected();

        state.PauseTiming();
        for (int i = 0; i < numEntries; ++i)
            source->getItemFile ("Imported " + juce::String (i)).deleteFile();
        source->refresh();
        browser->refreshItems();
        state.ResumeTiming();
    }

    package.deleteFile();
}
BENCHMARK (BM_BrowserImportOfTenThousandEntries)->Unit (benchmark::kMillisecond)->Iterations (3);
}

// The Export button's work with all 10,000 user presets selected: gather the files, read them and write
// the package. Under 1 s; the gathering searched its list for each file, 4.7 s of the whole, before it hashed.
void BM_BrowserExportOfTenThousandSelected (benchmark::State& state)
{
    auto& rig = largeUserFolder();
    auto browser = rig.openBrowser();
    browser->getEditModeButton().triggerClick();
    auto& results = browser->getResults();
    juce::Array<ContentItem*> all;
    for (int i = 0; i < results.getNumRows(); ++i)
        all.add (results.getRowItem (i));
    results.addToSelection (all);
    const auto package = rig.folders.userPresets().getSiblingFile ("Export.vtzip");

    for (auto _ : state)
    {
        browser->getPackageImportExport().exportTo (package);
        state.counters["bytes"] = (double) package.getSize();
    }

    package.deleteFile();
}
BENCHMARK (BM_BrowserExportOfTenThousandSelected)->Unit (benchmark::kMillisecond)->Iterations (3);
