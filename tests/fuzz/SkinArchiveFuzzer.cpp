#include "tests/skin/SkinArchiveForTests.h"

#include <cstdint>

/*  libFuzzer target for the skin loader: a ".zorskin" from a stranger goes through the archive
    reader, the checksum, the description reader, the panel factory and the picture and font
    decoders. The first byte of an input chooses what the rest is:

      0  the whole archive, as it lies on disk (mostly stopped by the checksum);
      1  the inner archive, wrapped with a digest that matches it, as a hostile author would;
      2  the text of "skin.xml", packed with the seed skin's pictures.

    Inputs it once stopped on are kept in tests/fuzz/skin-regressions; skin_tests replays them.

    "--write-seeds=DIR" writes one seed of each kind into DIR before fuzzing starts.
*/

using namespace valtrune::test;

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
juce::MemoryBlock withMode (juce::uint8 mode, const juce::MemoryBlock& body)
{
    juce::MemoryBlock block (&mode, 1);
    block.append (body.getData(), body.getSize());
    return block;
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    const auto seed = makeSeedSkinFiles();
    const auto inner = makeZip (seed.entries);

    const auto archiveSeed = withMode (0, wrapInnerArchive ("Seed", inner));
    folder.getChildFile ("archive").replaceWithData (archiveSeed.getData(), archiveSeed.getSize());
    const auto innerSeed = withMode (1, inner);
    folder.getChildFile ("inner").replaceWithData (innerSeed.getData(), innerSeed.getSize());
    const auto storedSeed = withMode (1, makeZip (seed.entries, 0));
    folder.getChildFile ("inner-stored").replaceWithData (storedSeed.getData(), storedSeed.getSize());

    for (const auto& [name, data] : seed.entries)
        if (name == "skin.xml")
        {
            const auto description = withMode (2, data);
            folder.getChildFile ("description").replaceWithData (description.getData(), description.getSize());
        }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
    {
        const juce::String argument ((*argv)[i]);

        if (argument.startsWith ("--write-seeds="))
            writeSeeds (juce::File (argument.fromFirstOccurrenceOf ("=", false, false)));
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Kept to the end of the process: static destruction would tear the framework down in the
    // wrong order.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* maps = new SkinTestMaps();
    juce::ignoreUnused (juce);

    exerciseSkinFuzzInput (data, size, *maps);
    return 0;
}
