#include "tests/browser/PackageImportFuzz.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// The fuzz target's road with a fixed set of mutations, so that every test run covers damaged packages
// even where no fuzzer is built.
TEST (PackageImportFuzz, SeedsImportOnlyWhatIsSafe)
{
    valtrune::test::ScopedTempFolder temp;
    const auto seeds = valtrune::fuzz::seedPackages();

    // Honest export; Escape, Absolute, ~Home and Nested; After; every shipped preset; Lead (not LEAD) and Bass.
    const int expected[] = { 2, 4, 1, 27, 2 };
    ASSERT_EQ (seeds.size(), (int) std::size (expected));
    for (int i = 0; i < seeds.size(); ++i)
    {
        const auto outcome = valtrune::fuzz::importPackageBytes (seeds[i].getData(), seeds[i].getSize(), temp.folder());
        EXPECT_EQ (outcome.imported, expected[i]) << "seed " << i;
        EXPECT_FALSE (outcome.strayFiles) << "seed " << i;
    }

    EXPECT_FALSE (juce::File ("/tmp/Absolute.vtprs2").exists());
}

TEST (PackageImportFuzz, MutatedPackagesNeverLeaveStrayFiles)
{
    valtrune::test::ScopedTempFolder temp;
    const auto seeds = valtrune::fuzz::seedPackages();
    juce::Random random (20261212);

    for (int round = 0; round < 3000; ++round)
    {
        // The small seeds: the real export's size is the fuzzer's ground, too slow to mutate here.
        auto data = seeds[round % 3];

        // Flip, overwrite with boundary values, or cut: the mutations that upset sizes and offsets.
        const int mutations = 1 + random.nextInt (8);
        for (int m = 0; m < mutations && data.getSize() > 0; ++m)
        {
            const auto at = (size_t) random.nextInt ((int) data.getSize());
            auto* bytes = static_cast<juce::uint8*> (data.getData());     // a cut may have moved the block
            switch (random.nextInt (4))
            {
                case 0: bytes[at] ^= (juce::uint8) (1 << random.nextInt (8)); break;
                case 1: bytes[at] = (juce::uint8) (random.nextBool() ? 0xff : 0x00); break;
                case 2: bytes[at] = (juce::uint8) random.nextInt (256); break;
                default: data.setSize (at); break;
            }
        }

        const auto outcome = valtrune::fuzz::importPackageBytes (data.getData(), data.getSize(), temp.folder());
        ASSERT_FALSE (outcome.strayFiles) << "round " << round;
    }
}
