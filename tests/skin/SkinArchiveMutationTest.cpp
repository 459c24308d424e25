#include "tests/skin/SkinTestRig.h"
#include "skin/GFXPanel.h"

#include <random>

using namespace valtrune::test;

/*  A deterministic stand-in for the fuzzer (tests/fuzz), run with every test build: damaged
    copies of a skin that uses every part of the loader must load or fail cleanly. Run under
    AddressSanitizer (VALTRUNE_ASAN) it also shows any read outside the archive. */

namespace
{
/** One random damage: flipped bytes, a cut, a run of 0xff, or bytes moved. */
juce::MemoryBlock damage (const juce::MemoryBlock& original, std::mt19937& random)
{
    auto copy = original;
    auto* bytes = static_cast<juce::uint8*> (copy.getData());
    const auto pick = [&] (size_t n) { return (size_t) (random() % juce::jmax ((size_t) 1, n)); };

    switch (random() % 4)
    {
        case 0:
            for (int i = 0, n = 1 + (int) pick (8); i < n; ++i)
                bytes[pick (copy.getSize())] ^= (juce::uint8) (1u << (random() % 8));
            break;

        case 1:
            copy.setSize (pick (copy.getSize()));
            break;

        case 2:
        {
            const auto at = pick (copy.getSize());
            memset (bytes + at, 0xff, juce::jmin ((size_t) 4, copy.getSize() - at));
            break;
        }

        default:
        {
            const auto from = pick (copy.getSize()), to = pick (copy.getSize());
            const auto n = juce::jmin (pick (64), copy.getSize() - juce::jmax (from, to));
            memmove (bytes + to, bytes + from, n);
            break;
        }
    }

    return copy;
}
}

TEST (SkinArchiveMutation, TheSeedSkinLoadsWhole)
{
    SkinTestMaps maps;
    InMemorySkin skin (makeSeedSkinFiles(), &maps, "Seed");
    const auto panel = skin.source.createMainPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_GE (panel->getNumChildComponents(), 3);
    EXPECT_EQ (panel->getChildComponent (0)->getName(), "MIDIActivity");
    EXPECT_EQ (panel->getChildComponent (2)->getName(), "Section");
    EXPECT_EQ (panel->getChildComponent (2)->getNumChildComponents(), 2);
    EXPECT_TRUE (skin.source.loadImage ("channels.jpg").isValid());
}

TEST (SkinArchiveMutation, DamagedArchivesLoadOrFailCleanly)
{
    SkinTestMaps maps;
    const auto seed = makeSeedSkinFiles();
    const auto inner = makeZip (seed.entries);
    const auto outer = wrapInnerArchive ("Seed", inner);
    std::mt19937 random (20240611);

    // The outer archive as it lies on disk: mostly refused by the digest.
    for (int i = 0; i < 2000; ++i)
    {
        const auto damaged = damage (outer, random);
        exerciseSkinArchive (damaged.getData(), damaged.getSize(), maps);
    }

    // The inner archive with a digest that matches its damage, as a hostile author would make it.
    for (int i = 0; i < 2000; ++i)
    {
        const auto damaged = wrapInnerArchive ("Seed", damage (inner, random));
        exerciseSkinArchive (damaged.getData(), damaged.getSize(), maps);
    }

    // Stored (uncompressed) entries put the damage straight into the description and pictures.
    const auto stored = makeZip (seed.entries, 0);
    for (int i = 0; i < 2000; ++i)
    {
        const auto damaged = wrapInnerArchive ("Seed", damage (stored, random));
        exerciseSkinArchive (damaged.getData(), damaged.getSize(), maps);
    }

    EXPECT_FALSE (maps.drive->isInGesture());
}

TEST (SkinArchiveMutation, InputsTheFuzzerStoppedOnLoadCleanly)
{
    const auto folder = juce::File (VALTRUNE_SOURCE_RESOURCES).getSiblingFile ("tests").getChildFile ("fuzz/skin-regressions");
    const auto inputs = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (inputs.isEmpty()) << folder.getFullPathName();

    SkinTestMaps maps;

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.getFileName());
        juce::MemoryBlock data;
        ASSERT_TRUE (input.loadFileAsData (data));
        exerciseSkinFuzzInput (static_cast<const juce::uint8*> (data.getData()), data.getSize(), maps);
    }
}
