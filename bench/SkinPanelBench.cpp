/*
 * BenchSkin reads the archive and the parameter and event maps once, and build() opens a fresh
 * SkinSource over that same memory on each call, binding its controls to those maps and returning
 * the main panel, or null when the skin does not build. The build benchmark times that whole call
 * per iteration. The repaint benchmark builds once and times only painting into one canvas.
 */
#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/parameters/ValtruneParameterManager.h"
#include "core/pluginbase/EventsMap.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"

#include <cstdlib>

/*  Building the editor's main panel from a skin archive (open, checksum, decode every picture,
    configure every control) and repainting all of it. The skin is the product's "Big" from this
    build's skins folder, or the archive VALTRUNE_BENCH_SKIN names; without either, a synthetic
    skin of the same order of size (a 900 x 600 background and 40 strips of 64 frames). */

namespace
{
// Level is the compression level for every entry: 9 packs tightly, 0 stores the bytes as they are.
juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries, int level)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), level, name, juce::Time());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock makeSyntheticArchive (const juce::String& name)
{
    juce::Image background (juce::Image::RGB, 900, 600, true);
    {
        juce::Graphics g (background);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202226), 0, 0, juce::Colour (0xff34363c), 900, 600, false));
        g.fillAll();
    }

    // Sixty-four frames of 64 x 64 stacked top to bottom, so the strip is 4096 pixels tall.
    juce::Image strip (juce::Image::ARGB, 64, 64 * 64, true);
    {
        juce::Graphics g (strip);
        for (int k = 0; k < 64; ++k)
        {
            g.setColour (juce::Colour (0xffeb6e2a));
            juce::Path arc;
            // Frame k sweeps from -2.4 rad by 4.8 * k / 63, so frame 0 draws nothing and frame 63
            // the full 4.8 rad, each centred in its own 64-pixel row.
            arc.addCentredArc (32.0f, (float) k * 64.0f + 32.0f, 26.0f, 26.0f, 0.0f, -2.4f, -2.4f + 4.8f * (float) k / 63.0f, true);
            g.strokePath (arc, juce::PathStrokeType (4.0f));
        }
    }

    juce::String controls;
    // Ten columns by four rows: control 39 sits at left 20 + 9 * 86 = 794 and top 40 + 3 * 130 =
    // 430, so its 64-pixel frame ends at 858, inside the 900-wide background.
    for (int i = 0; i < 40; ++i)
        controls << "<Animation name=\"c" << i << "\"><gfx resource=\"strip.png\" framesNum=\"64\"/><pos left=\""
                 << 20 + (i % 10) * 86 << "\" top=\"" << 40 + (i / 10) * 130 << "\"/>"
                 << "<links><link param=\"Drive\" as=\"connectedTo\"/></links></Animation>";

    const juce::String xml = "<PluginEditor><Panel name=\"MainPanel\"><gfx resource=\"background.png\"/><controls>"
                             + controls + "</controls></Panel></PluginEditor>";

    const auto inner = zipOf ({ { "skin.xml", juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()) },
                                { "background.png", pngOf (background) },
                                { "strip.png", pngOf (strip) } },
                              9);
    // The digest covers the inner archive's bytes exactly as written, so the inner zip must not
    // change after this line.
    const auto digest = juce::MD5 (inner).toHexString();
    // The outer archive stores its two entries uncompressed, the digest as hex text beside the
    // skin it was taken from.
    return zipOf ({ { name + ".md5", juce::MemoryBlock (digest.toRawUTF8(), (size_t) digest.length()) },
                    { name + ".skin", inner } },
                  0);
}

/** The archive the benchmarks load, read once, and the maps its controls bind to. */
struct BenchSkin
{
    BenchSkin()
    {
        // Only filled in when unset, so a value from the caller's environment wins.
        if (std::getenv ("VALTRUNE_RESOURCES") == nullptr)
            ::setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 1);

        parameters.loadFromResource ("parameters.xml");
        events.loadFromResource ("events.xml");

        juce::File file (VALTRUNE_SKINS_DIR "/Big.zorskin");
        // VALTRUNE_BENCH_SKIN, when set, replaces the default skin path.
        if (const char* chosen = std::getenv ("VALTRUNE_BENCH_SKIN"))
            file = juce::File (chosen);

        // A missing file or a failed read both fall back to the synthetic skin.
        if (file.existsAsFile() && file.loadFileAsData (archive))
        {
            name = file.getFileNameWithoutExtension();
            description = file.getFullPathName();
        }
        else
        {
            name = "Synthetic";
            archive = makeSyntheticArchive (name);
            description = "synthetic skin";
        }
    }

    std::unique_ptr<GFXPanel> build()
    {
        SkinSource source (nullptr, archive.getData(), archive.getSize(), name);
        source.setBindingMaps (&parameters, &events);
        return source.createMainPanel();
    }

    ValtruneParameterManager parameters;
    EventsMap events;
    juce::MemoryBlock archive;
    juce::String name, description;
};

void BM_BuildMainPanelFromArchive (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSkin skin;

    for (auto _ : state)
    {
        auto panel = skin.build();

        if (panel == nullptr)
        {
            state.SkipWithError ("the skin did not build");
            // Stops at the first failure, so the error is reported once and no further iterations
            // run.
            break;
        }

        benchmark::DoNotOptimize (panel.get());
    }

    state.SetLabel (skin.description.toStdString());
}
BENCHMARK (BM_BuildMainPanelFromArchive)->Unit (benchmark::kMillisecond);

void BM_RepaintMainPanel (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSkin skin;
    auto panel = skin.build();

    if (panel == nullptr)
    {
        state.SkipWithError ("the skin did not build");
        return;
    }

    // Kept at least 1 x 1, because a panel with no size would otherwise ask for an empty image.
    juce::Image canvas (juce::Image::ARGB, juce::jmax (1, panel->getWidth()), juce::jmax (1, panel->getHeight()), true);

    for (auto _ : state)
    {
        // The canvas is not cleared between iterations, so each paint draws over the previous one.
        juce::Graphics g (canvas);
        panel->paintEntireComponent (g, true);
    }

    state.SetLabel (skin.description.toStdString() + " " + std::to_string (panel->getWidth()) + "x"
                    + std::to_string (panel->getHeight()));
}
BENCHMARK (BM_RepaintMainPanel)->Unit (benchmark::kMillisecond);
}
