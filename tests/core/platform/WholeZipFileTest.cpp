/*
 * Checks WholeZipFile, which lists a zip's entries from a memory block or a file and opens streams
 * on them. zipOf builds archives in memory with JUCE's ZipFile::Builder, with entries named
 * P0.vtprs2 upward that all hold the same text. The tests check three things: a directory over a
 * given budget lists nothing and counts its entries as not read; a huge sparse file with a damaged
 * end record opens cheaply; and streams come from the file whose directory was read, even after
 * another file takes its path.
 */
#include <gtest/gtest.h>
#include "core/platform/WholeZipFile.h"
#include "tests/core/SpecialFiles.h"
#include "tests/support/TestSupport.h"

namespace
{
// Each entry gets its own MemoryInputStream that keeps a copy of the text, because the builder
// takes ownership of every stream it is given. Level 0 stores the bytes uncompressed, and the
// fixed time keeps the archives the same from run to run.
juce::MemoryBlock zipOf (int entries, const juce::String& text = "<Preset/>")
{
    juce::ZipFile::Builder builder;
    for (int i = 0; i < entries; ++i)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0,
                          "P" + juce::String (i) + ".vtprs2", juce::Time (2020, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
}

TEST (WholeZipFile, ADirectoryLargerThanItsBudgetIsRefusedUnread)
{
    const auto zip = zipOf (200);

    WholeZipFile whole (zip.getData(), zip.getSize());
    EXPECT_EQ (whole.getNumEntries(), 200);
    EXPECT_EQ (whole.getNumEntriesNotRead(), 0);
    // Name lookup is case-sensitive: P7 finds index 7, while p7 finds nothing and gives -1.
    EXPECT_EQ (whole.getIndexOfFileName ("P7.vtprs2"), 7);
    EXPECT_EQ (whole.getIndexOfFileName ("p7.vtprs2"), -1);

    // With 4096 as the fourth argument, the 200-entry directory is refused whole: nothing is
    // listed, all 200 count as not read, and a stream request returns null.
    WholeZipFile bounded (zip.getData(), zip.getSize(), WholeZipFile::defaultMaxEntries, 4096);
    EXPECT_EQ (bounded.getNumEntries(), 0);
    EXPECT_EQ (bounded.getNumEntriesNotRead(), 200);
    EXPECT_EQ (bounded.createStreamForEntry (0), nullptr);
}

// However large the file and whatever its end record claims, opening it costs what its directory
// may cost at most.
TEST (WholeZipFile, AHugeFileWithADamagedEndRecordOpensAtOnce)
{
    valtrune::test::ScopedTempFolder temp;
    const auto file = temp.folder().getChildFile ("Big.vtzip");
    constexpr juce::int64 length = 3LL << 30;

    // Two different damaged end records; each must still give zero entries.
    for (const auto& tail : { special::endRecord (0, 46, 1), special::endRecord (0, (juce::uint32) (length - 22), 65535) })
    {
        ASSERT_TRUE (special::writeSparse (file, length, tail));
        int entries = -1;
        // The measurement covers construction and the count together, so any scan or read of the
        // claimed directory shows up in CPU time or peak memory growth.
        const auto cost = special::costOf ([&] { entries = WholeZipFile (file).getNumEntries(); });
        EXPECT_EQ (entries, 0);
        EXPECT_LT (cost.cpuMilliseconds, 500.0);
        EXPECT_LT (cost.peakGrowthKilobytes, 32 * 1024);
    }
}

// The path was opened again for every entry: a zip renamed over it after its directory was read gave
// the entries of the other file under the names checked in the first.
TEST (WholeZipFile, EntriesAreReadFromTheFileWhoseDirectoryWasRead)
{
    valtrune::test::ScopedTempFolder temp;
    const auto file = temp.folder().getChildFile ("Presets.vtzip");
    const auto other = temp.folder().getChildFile ("other");
    const auto first = zipOf (3, "<Preset name=\"first\"/>");
    const auto second = zipOf (3, "<Preset name=\"second\"/>");
    ASSERT_TRUE (file.replaceWithData (first.getData(), first.getSize()));
    ASSERT_TRUE (other.replaceWithData (second.getData(), second.getSize()));

    WholeZipFile zip (file);
    ASSERT_EQ (zip.getNumEntries(), 3);
    // The file at the path is swapped only after its directory was read, so every stream below
    // must still give the first archive's text.
    ASSERT_TRUE (other.moveFileTo (file));

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        auto in = zip.createStreamForEntry (i);
        ASSERT_NE (in, nullptr);
        EXPECT_EQ (in->readEntireStreamAsString(), "<Preset name=\"first\"/>") << i;
    }
}
