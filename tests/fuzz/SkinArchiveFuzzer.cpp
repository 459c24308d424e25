#include "tests/fuzz/FuzzSeeds.h"
#include "tests/skin/SkinArchiveForTests.h"
#include "core/parameters/ValtruneParameterManager.h"

#include <cstdint>
#include <cstdlib>

/*  libFuzzer target for the skin loader: a ".zorskin" from a stranger goes through the archive
    reader, the checksum, the description reader, the panel factory and the picture and font
    decoders. The first byte of an input chooses what the rest is:

      0  the whole archive, as it lies on disk (mostly stopped by the checksum);
      1  the inner archive, wrapped with a digest that matches it, as a hostile author would;
      2  the text of "skin.xml", packed with the seed skin's pictures.

    The controls bind to the product's own parameters and events. Inputs it once stopped on are
    kept in tests/fuzz/skin-regressions; skin_tests replays them.

    "--write-seeds=DIR" writes seeds of each kind into DIR before fuzzing starts: the seed skin
    (every control kind, GIF strips whose codes grow to full width), the product's own skins
    (their inner archives and descriptions), and the seed skin with real font files.
    scripts/fuzz.sh runs it with tests/fuzz/skin.dict and a -max_len the product's skins fit.
*/

using namespace valtrune::test;

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
void writeSeed (const juce::File& folder, const juce::String& name, juce::uint8 mode, const juce::MemoryBlock& body)
{
    const auto seed = valtrune::fuzz::withMode (mode, body);
    folder.getChildFile (name).replaceWithData (seed.getData(), seed.getSize());
}

/** Pictures whose LZW codes reach every code size, and a table that fills and clears. */
juce::Image noisyStrip (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Random random (7);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, random.nextInt (5) == 0 ? juce::Colour (random.nextInt (2) == 0 ? 0xffff0000u : 0xff00ff00u)
                                                              : (y / 8 % 2 == 0 ? juce::Colours::black : juce::Colours::transparentBlack));

    return picture;
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    const auto seed = makeSeedSkinFiles();
    const auto inner = makeZip (seed.entries);

    for (const auto interlaced : { false, true })
    {
        auto files = seed;
        for (auto& [name, data] : files.entries)
            if (name == "Strips/lamp.gif")
                data = gifOf (noisyStrip (64, 96), interlaced);

        writeSeed (folder, interlaced ? "inner-gif-interlaced" : "inner-gif", 1, makeZip (files.entries, 0));
    }

    // Real font files where the seed skin has a broken one.
    for (const char* font : { "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                              "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf" })
    {
        juce::MemoryBlock fontData;
        if (! juce::File (font).loadFileAsData (fontData))
            continue;

        auto files = seed;
        for (auto& [name, data] : files.entries)
            if (name == "Fonts/face.ttf")
                data = fontData;

        writeSeed (folder, "inner-font-" + juce::File (font).getFileNameWithoutExtension(), 1, makeZip (files.entries));
    }

    // The product's skins: their inner archive (wrapped under the seed's name) and description.
    for (const char* skin : { "Big", "Small" })
    {
        juce::ZipFile archive (juce::File (VALTRUNE_SKINS_DIR).getChildFile (juce::String (skin) + ".zorskin"));
        const auto index = archive.getIndexOfFileName (juce::String (skin) + ".skin");
        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));

        if (in == nullptr)
            continue;

        juce::MemoryBlock innerData;
        in->readIntoMemoryBlock (innerData);
        writeSeed (folder, "inner-" + juce::String (skin), 1, innerData);

        juce::ZipFile innerArchive (new juce::MemoryInputStream (innerData, false), true);
        std::unique_ptr<juce::InputStream> description (innerArchive.createStreamForEntry (innerArchive.getIndexOfFileName ("skin.xml")));
        juce::MemoryBlock text;

        if (description != nullptr)
        {
            description->readIntoMemoryBlock (text);
            writeSeed (folder, "description-" + juce::String (skin), 2, text);
        }
    }

    const auto archiveSeed = valtrune::fuzz::withMode (0, wrapInnerArchive ("Seed", inner));
    folder.getChildFile ("archive").replaceWithData (archiveSeed.getData(), archiveSeed.getSize());
    const auto innerSeed = valtrune::fuzz::withMode (1, inner);
    folder.getChildFile ("inner").replaceWithData (innerSeed.getData(), innerSeed.getSize());
    const auto storedSeed = valtrune::fuzz::withMode (1, makeZip (seed.entries, 0));
    folder.getChildFile ("inner-stored").replaceWithData (storedSeed.getData(), storedSeed.getSize());

    for (const auto& [name, data] : seed.entries)
        if (name == "skin.xml")
        {
            const auto description = valtrune::fuzz::withMode (2, data);
            folder.getChildFile ("description").replaceWithData (description.getData(), description.getSize());
        }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    valtrune::fuzz::writeSeedsIfAsked (*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Kept to the end of the process: static destruction would tear the framework down in the
    // wrong order.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* parameters = [] {
        if (std::getenv ("VALTRUNE_RESOURCES") == nullptr)
            ::setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 1);

        auto* product = new ValtruneParameterManager();
        product->loadFromResource ("parameters.xml");
        return product;
    }();
    static auto* events = [] {
        auto* product = new EventsMap();
        product->loadFromResource ("events.xml");
        return product;
    }();
    juce::ignoreUnused (juce);

    exerciseSkinFuzzInput (data, size, *parameters, *events);
    return 0;
}
