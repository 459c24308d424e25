#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/platform/ScopedFileLock.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "core/platform/UntrustedXml.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "skin/archive/SkinLimits.h"
#include "skin/archive/SkinSource.h"
#include "skin/panel/GFXPanel.h"
#include "tests/core/SpecialFiles.h"
#include "tests/skin/SkinArchiveForTests.h"

#include <sys/resource.h>
#include <cstdlib>

/*  Hostile inputs that once froze or exhausted the host, each opened as the plug-in opens it: a
    host's state block of a million sibling elements, and skins with sizes at the ends of an int,
    an entry of 32 MB reached through 2000 names, a large picture reached through 40 names, a
    tall film strip, a description of 262,000 siblings, one of 500,000 knobs and the largest skin
    the control caps let through; and the plug-in opening over a data folder with a huge sparse
    package or FIFOs under its files' names, and closing while another process holds the settings
    lock. Each must open (and paint, when it loads) within a second;
    "peak_rss_mb" is the process's peak, so run one benchmark at a time to read it. */

namespace
{
using namespace valtrune::test;

void reportPeakMemory (benchmark::State& state)
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = (double) usage.ru_maxrss / 1024.0;
}

std::string siblings (const char* root, int n)
{
    std::string text = std::string ("<") + root + ">";
    for (int i = 0; i < n; ++i)
        text += "<a/>";
    return text + "</" + root + ">";
}

/** The plug-in's user and application data folders in a temporary folder of their own. */
struct BenchFolders
{
    BenchFolders()
    {
        folder.createDirectory();
        ::setenv ("VALTRUNE_USERDATA_DIR", folder.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        ::setenv ("VALTRUNE_APPDATA_DIR", appData().getFullPathName().toRawUTF8(), 1);
        if (std::getenv ("VALTRUNE_RESOURCES") == nullptr)
            ::setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 1);
    }

    ~BenchFolders() { folder.deleteRecursively(); }

    juce::File appData() const { return folder.getChildFile ("app"); }

    const juce::File folder = juce::File::createTempFile ("valtrune-hostile-bench");
};

void BM_HostileStateBlockOfSiblings (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchFolders folders;

    {
        PluginAudioProcessor processor (&createPluginObject);
        const auto text = siblings ("PluginState", (int) state.range (0));
        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) text.size() + 1);
        block.write (text.data(), text.size());
        block.writeByte (0);

        for (auto _ : state)
            processor.setStateInformation (block.getData(), (int) block.getDataSize());
    }

    reportPeakMemory (state);
}
BENCHMARK (BM_HostileStateBlockOfSiblings)->Arg (1000000)->Unit (benchmark::kMillisecond)->Iterations (3);

const char* const hostileFolderNames[] = { "3 GB sparse factory package, directory at its start",
                                           "FIFOs named like the factory package and a skin" };

void BM_HostileDataFolder (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchFolders folders;
    const auto package = folders.appData().getChildFile ("Presets/A Factory.zorpkg");
    const auto skin = folders.appData().getChildFile ("Skins/Aaa.zorskin");
    package.getParentDirectory().createDirectory();
    skin.getParentDirectory().createDirectory();

    if (state.range (0) == 0)
    {
        constexpr juce::int64 length = 3LL << 30;
        special::writeSparse (package, length, special::endRecord (0, (juce::uint32) (length - 22), 2));
    }
    else
    {
        special::make (special::Kind::fifo, package);
        special::make (special::Kind::fifo, skin);
    }

    for (auto _ : state)
        PluginAudioProcessor processor (&createPluginObject);

    state.SetLabel (hostileFolderNames[state.range (0)]);
    reportPeakMemory (state);
}
BENCHMARK (BM_HostileDataFolder)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->Iterations (3);

// The plug-in closing while another process holds the settings file's lock and does not let go
// (a stopped process, say): the host's message thread waits for the closing write.
void BM_HostileSettingsLockAtClose (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchFolders folders;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
        const ScopedFileLock stoppedHolder (processor->getPlugin().getSettingsFile(), 0);
        state.ResumeTiming();

        processor.reset();
    }
}
BENCHMARK (BM_HostileSettingsLockAtClose)->Unit (benchmark::kMillisecond)->Iterations (3);

const char* const damagedCopyNames[] = { "signature that does not verify", "the package's signature over other content" };

/** A 16 KB package whose content inflates to 16 MB, with a signature of the given kind. */
void writeDamagedCopy (const juce::File& copy, const juce::File& real, int kind)
{
    juce::String hash;
    if (kind == 0)
    {
        juce::Random random (copy.getFileName().hashCode());
        for (int i = 0; i < 510; ++i)
            hash << juce::String::toHexString (random.nextInt (16));
    }
    else
    {
        juce::ZipFile realZip (real);
        std::unique_ptr<juce::InputStream> in (realZip.createStreamForEntry (realZip.getIndexOfFileName ("hash")));
        hash = in->readEntireStreamAsString();
    }

    juce::MemoryBlock content (16 * 1024 * 1024, true);
    juce::ZipFile::Builder zip;
    zip.addEntry (new juce::MemoryInputStream (hash.toRawUTF8(), hash.getNumBytesAsUTF8(), true), 0, "hash", {});
    zip.addEntry (new juce::MemoryInputStream (std::move (content)), 9, "content", {});
    juce::FileOutputStream out (copy);
    out.setPosition (0);
    out.truncate();
    zip.writeToStream (out, nullptr);
}

// Damaged copies of the factory package that sort before the real one: each was inflated whole and
// digested before it was refused.
void BM_DamagedFactoryCopiesBeforeThePackage (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchFolders folders;
    const auto presets = folders.appData().getChildFile ("Presets");
    presets.createDirectory();
    const auto real = presets.getChildFile ("Valtrune 2 Factory.zorpkg");
    juce::File (VALTRUNE_FACTORY_PACKAGE).copyFileTo (real);

    const auto count = (int) state.range (0), kind = (int) state.range (1);
    writeDamagedCopy (presets.getChildFile ("Valtrune 2 Factory (0).zorpkg"), real, kind);
    for (int i = 1; i < count; ++i)
        presets.getChildFile ("Valtrune 2 Factory (0).zorpkg").copyFileTo (presets.getChildFile ("Valtrune 2 Factory (" + juce::String (i) + ").zorpkg"));

    int factoryPresets = 0;
    for (auto _ : state)
    {
        PluginAudioProcessor processor (&createPluginObject);
        factoryPresets = processor.getPlugin().getFactoryPresetSource()->getNumItems();
    }

    state.counters["factory_presets"] = factoryPresets;
    state.SetLabel (damagedCopyNames[kind]);
}
BENCHMARK (BM_DamagedFactoryCopiesBeforeThePackage)->Args ({ 1, 0 })->Args ({ 300, 0 })->Args ({ 1000, 0 })->Args ({ 300, 1 })
    ->Unit (benchmark::kMillisecond)->Iterations (1);

// A choice made while another process holds the settings file's lock and does not let go (a
// scanner stuck on it, say): the editor's message thread waits for the write of each choice.
void BM_HostileSettingsLockPerChoice (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchFolders folders;
    auto processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
    auto& plugin = processor->getPlugin();
    int choice = 0;
    {
        const ScopedFileLock stuckScanner (plugin.getSettingsFile(), 0);

        // Each choice differs from all before it, so none finds itself written already.
        for (auto _ : state)
        {
            plugin.getMidiControlMap().setMapFile (juce::File ("/maps/choice" + juce::String (++choice) + ".vtccmap"));
            plugin.writeUserSettings();
        }
    }
}
BENCHMARK (BM_HostileSettingsLockPerChoice)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_HostileXmlSiblings (benchmark::State& state)
{
    const auto text = siblings ("r", (int) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (parseUntrustedXml (text.data(), text.size()));

    reportPeakMemory (state);
}
BENCHMARK (BM_HostileXmlSiblings)->Arg (1000000)->Unit (benchmark::kMillisecond)->Iterations (3);

std::string repeated (const std::string& element, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += element;
    return text;
}

/** As many knobs as the caps let a skin hold, each with its own 65-frame strip position and bound
    to a parameter: full panels side by side, their knobs overlapping in a grid. */
juce::MemoryBlock largestSkinUnderTheCaps()
{
    constexpr int panels = SkinLimits::maxControls / SkinLimits::maxPanelControls;
    constexpr int knobsPerPanel = (SkinLimits::maxControls - panels) / panels;
    std::string nested;

    for (int p = 0; p < panels; ++p)
    {
        nested += "<Panel><size width=\"800\" height=\"500\"/><pos left=\"" + std::to_string (800 * (p % 2)) + "\" top=\""
                  + std::to_string (500 * (p / 2)) + "\"/><controls>";

        for (int k = 0; k < knobsPerPanel; ++k)
            nested += "<Knob><gfx resource=\"k.png\" framesNum=\"65\"/><pos left=\"" + std::to_string (16 * (k % 49)) + "\" top=\""
                      + std::to_string (16 * (k / 49)) + "\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></Knob>";

        nested += "</controls></Panel>";
    }

    return makeSkinArchive ("Hostile", SkinFiles()
                                           .add ("skin.xml", skinXml ("<size width=\"1600\" height=\"1000\"/><controls>" + juce::String (nested) + "</controls>"))
                                           .add ("k.png", makeStrip (24, 24, 65)));
}

juce::MemoryBlock hostileSkin (int which)
{
    const auto knob = [] (const char* n) {
        return skinXml (juce::String ("<size width=\"300\" height=\"200\"/><controls><Knob name=\"k\"><size width=\"") + n + "\" height=\"" + n
                        + "\"/><pos left=\"0\" top=\"0\"/></Knob><NoteDisplay><size width=\"" + n + "\" height=\"" + n
                        + "\"/></NoteDisplay><MidiKeyboard><size width=\"" + n + "\" height=\"" + n + "\"/></MidiKeyboard></controls>",
                        {});
    };

    switch (which)
    {
        case 0: return makeSkinArchive ("Hostile", SkinFiles().add ("skin.xml", knob ("2147483647")));
        case 1: return makeSkinArchive ("Hostile", SkinFiles().add ("skin.xml", knob ("100000000")));
        case 2:
        {
            // Only the aliases: every name is asked for as a picture, as controls naming them would.
            juce::MemoryBlock zeros ((size_t) SkinSource::maxResourceBytes, true);
            return wrapInnerArchive ("Hostile", withAliases (makeZip ({ { aliasName (0), zeros } }), 2000));
        }
        case 3:
        {
            SkinFiles files;
            juce::String controls;
            for (int i = 0; i < 40; ++i)
            {
                files.add ("p" + juce::String (i) + ".gif", emptyGif (4096, 4096));
                controls << "<Animation><gfx resource=\"p" << i << ".gif\"/></Animation>";
            }
            return makeSkinArchive ("Hostile", files.add ("skin.xml", skinXml ("<size width=\"300\" height=\"200\"/><controls>" + controls + "</controls>")));
        }
        case 4:
            return makeSkinArchive ("Hostile", SkinFiles()
                                                   .add ("skin.xml", skinXml ("<controls><Knob><gfx resource=\"k.png\" framesNum=\"128\"/></Knob></controls>"))
                                                   .add ("k.png", makeStrip (129, 129, 128)));
        case 5:
            return makeSkinArchive ("Hostile", SkinFiles().add ("skin.xml", skinXml ("<size width=\"300\" height=\"200\"/><controls>"
                                                                                      + juce::String (siblings ("x", 262000)) + "</controls>")));
        case 6:
            return makeSkinArchive ("Hostile", SkinFiles().add ("skin.xml", skinXml ("<size width=\"300\" height=\"200\"/><controls>"
                                                                                      + juce::String (repeated ("<Knob/>", 500000)) + "</controls>")));
        default:
            return largestSkinUnderTheCaps();
    }
}

const char* const hostileSkinNames[] = { "knob of 2147483647 px", "knob of 100000000 px", "32 MB entry through 2000 names",
                                         "4096 x 4096 picture through 40 names", "strip of 128 frames of 129 px",
                                         "262,000 sibling elements", "500,000 bare knobs",
                                         "largest under the caps: 4092 bound knobs in 4 panels" };

void BM_HostileSkin (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SkinTestMaps maps;
    const auto archive = hostileSkin ((int) state.range (0));

    for (auto _ : state)
    {
        SkinSource source (nullptr, archive.getData(), archive.getSize(), "Hostile");
        source.setBindingMaps (&maps.parameters, &maps.events);

        if (auto panel = source.createMainPanel())
        {
            // The panel's own size where it has one, as a host window shows it.
            const auto area = panel->getLocalBounds().isEmpty() ? juce::Rectangle<int> (300, 200) : panel->getLocalBounds();
            juce::Image canvas (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
            juce::Graphics g (canvas);
            panel->paintEntireComponent (g, true);
        }

        for (int i = 0; i < 2000 && state.range (0) == 2; ++i)
            benchmark::DoNotOptimize (source.loadImage (aliasName (i)));
    }

    state.SetLabel (hostileSkinNames[state.range (0)]);
    reportPeakMemory (state);
}
BENCHMARK (BM_HostileSkin)->DenseRange (0, 7)->Unit (benchmark::kMillisecond)->Iterations (3);
}
