#include "browser/PackageZip.h"
#include "browser/PresetPackageReader.h"
#include "core/platform/SafeFileWriting.h"
#include "tests/browser/RawZipWriter.h"
#include "tests/core/IdentifierPoolProbe.h"
#include "tests/core/SpecialFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include "tests/core/KilledWrites.h"

using valtrune::test::RawZipWriter;
using valtrune::test::presetText;

namespace
{
const juce::String ext (".vtprs2");

struct ReadResult
{
    juce::StringArray names;
    int refused = 0, notRead = 0;
};

ReadResult readAll (const juce::File& package, PresetPackageReader::Limits limits = PresetPackageReader::Limits())
{
    PresetPackageReader reader (openZipIfExists (package), ext, limits);
    ReadResult result;
    while (reader.next())
    {
        EXPECT_TRUE (PresetPackageReader::isPresetText (reader.getText(), limits.maxElementDepth));
        result.names.add (reader.getItemName());
    }
    result.refused = reader.getNumRefused();
    result.notRead = reader.getNumNotRead();
    return result;
}

struct PresetPackageReaderTest : ::testing::Test
{
    valtrune::test::ScopedTempFolder temp;
    juce::File package = temp.folder().getChildFile ("p.vtzip");
};
}

TEST (PresetPackageReaderNames, ItemNameIsTheLastPathElementWithoutTheExactExtension)
{
    struct Case { const char* entry; const char* item; };
    const Case cases[] = {
        { "Lead.vtprs2", "Lead" },
        { "folder/Lead.vtprs2", "Lead" },
        { "folder\\sub\\Lead.vtprs2", "Lead" },
        { "../../Lead.vtprs2", "Lead" },
        { "/etc/Lead.vtprs2", "Lead" },
        { "C:\\Users\\x\\Lead.vtprs2", "Lead" },
        { "Lead.v1.vtprs2", "Lead.v1" },
        { "Lead.VTPRS2", "" },          // the extension is compared with its case
        { "Lead.vtprs2.txt", "" },
        { "folder/", "" },
        { "__desc__", "" },
        { "hash", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetPackageReader::itemNameForEntry (c.entry, ext), juce::String (c.item)) << c.entry;
}

// An import checks each of a package's thousands of presets; every attribute name in them became an
// identifier in the framework's process-wide pool, which inserts in time linear in its size.
TEST (PresetPackageReaderNames, ThePresetCheckKeepsNoNameOfTheText)
{
    const IdentifierPoolProbe probe;
    const auto own = IdentifierPoolProbe::freshName();
    EXPECT_TRUE (PresetPackageReader::isPresetText ("<Preset " + own + "=\"1\"><Parameters/></Preset>", 64));
    EXPECT_FALSE (IdentifierPoolProbe::holds (own));
}

TEST (PresetPackageReaderNames, PresetTextMustParseWithAPresetRootAndShallowNesting)
{
    EXPECT_TRUE (PresetPackageReader::isPresetText (presetText(), 64));
    EXPECT_TRUE (PresetPackageReader::isPresetText ("<preset/>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<Skin/>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<Preset><Parameters>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("not xml at all", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ({}, 64));

    // Nesting far deeper than any preset is refused.
    juce::String deep ("<Preset>");
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    EXPECT_FALSE (PresetPackageReader::isPresetText (deep, 64));

    // Processing instructions are well-formed XML (the framework's parser never returned from them):
    // they come through, and every later read of the file goes through the same reader.
    EXPECT_TRUE (PresetPackageReader::isPresetText ("<Preset><?x?>text</Preset>", 64));
    EXPECT_TRUE (PresetPackageReader::isPresetText ("<Preset/><?x?>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<Preset><!DOCTYPE x></Preset>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<Preset><!-- open", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<Preset><a b=\"x<?y >z</Preset>", 64));
    EXPECT_FALSE (PresetPackageReader::isPresetText ("<!DOCTYPE Preset [<!ENTITY a \"aaaa\">]><Preset>&a;</Preset>", 64));
    EXPECT_TRUE (PresetPackageReader::isPresetText ("<?xml version=\"1.0\"?><!-- a -->"
                                                    "<Preset><!-- <?x?> --><![CDATA[<?y?>]]></Preset>", 64));

    // A text of nothing but "<" is scanned once, not once per "<".
    EXPECT_FALSE (PresetPackageReader::isPresetText (juce::String::repeatedString ("<", 1 << 20), 64));
}

TEST_F (PresetPackageReaderTest, HostileEntriesAreRefusedAndTheRestRead)
{
    RawZipWriter zip;
    zip.add ("Good.vtprs2", presetText());
    zip.add ("../../Escape.vtprs2", presetText());
    zip.add ("/tmp/Absolute.vtprs2", presetText());
    zip.add ("dir\\Windows.vtprs2", presetText());
    zip.addLink ("Link.vtprs2", "/etc/passwd");
    zip.add ("dir/.hidden.vtprs2", presetText());
    zip.add (".vtprs2", presetText());
    zip.add ("Ctrl\x01Char.vtprs2", presetText());
    zip.add ("NotAPreset.vtprs2", "<Skin/>");
    zip.add ("Garbage.vtprs2", "\x01\x02\x03");
    zip.add ("__desc__", "<Descriptor/>");
    zip.add ("Readme.txt", "hello");
    zip.add ("folder/", "", false);
    zip.add ("Stored.vtprs2", presetText(), false);
    zip.add (juce::String::fromUTF8 ("Broken\xe2\x82.vtprs2"), presetText());     // cut UTF-8 sequence
    ASSERT_TRUE (zip.writeTo (package));

    const auto result = readAll (package);
    EXPECT_EQ (result.names, juce::StringArray ({ "Good", "Escape", "Absolute", "Windows", "Stored" }));
    EXPECT_EQ (result.refused, 7);
}

TEST_F (PresetPackageReaderTest, SizesAreBoundedWhateverTheDirectorySays)
{
    juce::MemoryBlock big (8 << 20, true);  // 8 MiB of zeros deflate to a few kilobytes

    RawZipWriter zip;
    zip.add ("Before.vtprs2", presetText());
    zip.addData ("Bomb.vtprs2", big);
    zip.entries.back().uncompressedSize = 100;                  // lies small: the read stops at the bound
    zip.addData ("Huge.vtprs2", big);
    zip.entries.back().uncompressedSize = 0xfffffff0;           // says gigabytes: not read at all
    zip.add ("After.vtprs2", presetText());
    ASSERT_TRUE (zip.writeTo (package));

    PresetPackageReader::Limits limits;
    limits.maxEntryBytes = 64 * 1024;
    const auto result = readAll (package, limits);
    EXPECT_EQ (result.names, juce::StringArray ({ "Before", "After" }));
    EXPECT_EQ (result.refused, 2);
}

TEST_F (PresetPackageReaderTest, TotalBudgetEndsAPackageOfManyLargeEntries)
{
    const auto padded = presetText().replace ("<Parameters/>", "<Parameters/>" + juce::String::repeatedString (" ", 4000));

    RawZipWriter zip;
    for (int i = 0; i < 20; ++i)
        zip.add ("P" + juce::String (i) + ".vtprs2", padded);
    ASSERT_TRUE (zip.writeTo (package));

    PresetPackageReader::Limits limits;
    limits.maxTotalBytes = 10 * (padded.getNumBytesAsUTF8() + 1);
    const auto result = readAll (package, limits);
    EXPECT_EQ (result.names.size(), 10);
    EXPECT_EQ (result.refused, 0);
    EXPECT_EQ (result.notRead, 10);     // told apart from damaged ones: nothing was wrong with them
}

TEST_F (PresetPackageReaderTest, DamagedPackagesReadWhatTheyHoldAndEnd)
{
    RawZipWriter zip;
    for (int i = 0; i < 5; ++i)
        zip.add ("P" + juce::String (i) + ".vtprs2", presetText());
    const auto whole = zip.build();

    // Cut at every length: no cut may crash or hang, and no cut reads more entries than the whole.
    for (size_t length = 0; length < whole.getSize(); length += 7)
    {
        ASSERT_TRUE (package.replaceWithData (whole.getData(), length));
        const auto result = readAll (package);
        EXPECT_LE (result.names.size(), 5);
    }

    EXPECT_TRUE (readAll (temp.folder().getChildFile ("missing.vtzip")).names.isEmpty());
    ASSERT_TRUE (package.replaceWithText ("PK not a zip"));
    EXPECT_TRUE (readAll (package).names.isEmpty());
}

TEST_F (PresetPackageReaderTest, TenThousandEntriesAreReadInOnePass)
{
    RawZipWriter zip;
    for (int i = 0; i < 10000; ++i)
        zip.add (i % 2 == 0 ? "P" + juce::String (i) + ".vtprs2" : "other" + juce::String (i) + ".txt", presetText(), false);
    ASSERT_TRUE (zip.writeTo (package));

    EXPECT_EQ (readAll (package).names.size(), 5000);
}

TEST_F (PresetPackageReaderTest, WrittenPackagesHoldEachFileUnderItsOwnName)
{
    juce::Array<juce::File> files;
    for (auto name : { "A.vtprs2", "B (1).vtprs2" })
    {
        files.add (temp.folder().getChildFile ("src").getChildFile (name));
        ASSERT_TRUE (files.getLast().getParentDirectory().createDirectory());
        ASSERT_TRUE (files.getLast().replaceWithText (presetText (name)));
    }

    ASSERT_TRUE (writeZipFile (package, files, 9));
    juce::ZipFile zip (package);
    ASSERT_EQ (zip.getNumEntries(), 2);
    EXPECT_EQ (zip.getEntry (0)->filename, "A.vtprs2");
    EXPECT_EQ (zip.getEntry (1)->filename, "B (1).vtprs2");
    EXPECT_EQ (readAll (package).names, juce::StringArray ({ "A", "B (1)" }));

    // Only the package is left in its folder: the temporary file is gone.
    EXPECT_EQ (temp.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 2);
    EXPECT_EQ (temp.folder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetPackageReaderTest, FailedWritesLeaveTheOldPackageAndNothingElse)
{
    ASSERT_TRUE (package.replaceWithText ("old"));
    const auto missing = temp.folder().getChildFile ("gone.vtprs2");

    EXPECT_FALSE (writeZipFile (package, {}, 9));
    EXPECT_FALSE (writeZipFile (package, { missing }, 9));
    EXPECT_FALSE (writeZipFile (temp.folder().getChildFile ("no/such/dir/p.vtzip"), { package }, 9));
    EXPECT_EQ (package.loadFileAsString(), "old");
    EXPECT_EQ (temp.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Nothing to write: no file appears.
    const auto fresh = temp.folder().getChildFile ("fresh.vtzip");
    EXPECT_FALSE (writeZipFile (fresh, {}, 9));
    EXPECT_FALSE (fresh.exists());
}

// Exports go to folders of the user's choosing, which no start-up clears: killed exports left
// their temporaries there for good.
TEST_F (PresetPackageReaderTest, AnExportClearsWhatKilledExportsLeftInItsFolder)
{
    const auto source = temp.folder().getChildFile ("src").getChildFile ("A.vtprs2");
    ASSERT_TRUE (source.getParentDirectory().createDirectory());
    ASSERT_TRUE (source.replaceWithText (presetText ("A")));

    const auto leave = [&] (const char* target, juce::Time modified)
    {
        return leaveTemporaryOf (temp.folder().getChildFile (target), modified, "PK");
    };

    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);
    const auto killed = { leave ("Valtrune 2 - Presets.vtzip", old), leave ("Set.vtzip", old) };
    const auto writing = leave ("Set.vtzip", juce::Time::getCurrentTime());

    // Hidden files of the user's named like the framework's temporaries stay.
    juce::Array<juce::File> usersOwn;
    for (const auto* name : { ".Set_temp2024.vtzip", ".MINE_TEMP1A.VTZIP", ".Mine_temp1a.vtzip" })
    {
        usersOwn.add (temp.folder().getChildFile (name));
        usersOwn.getLast().replaceWithText ("the user's own");
        usersOwn.getLast().setLastModificationTime (old);
    }

    ASSERT_TRUE (writeZipFile (temp.folder().getChildFile ("Mine.vtzip"), { source }, 9));

    for (const auto& left : killed)
        EXPECT_FALSE (left.exists()) << left.getFileName();
    EXPECT_TRUE (writing.exists()) << "another instance may be writing it now";
    for (const auto& file : usersOwn)
        EXPECT_TRUE (file.exists()) << file.getFileName();
}

// Past 65,535 entries the classic end record cannot hold the count: zip tools write ZIP64 end records,
// the framework's own writer lets the count wrap. Either way every entry is read, and a directory cut
// short of what the end records claim is counted as not read.
TEST_F (PresetPackageReaderTest, PackagesOfMoreThan65535EntriesAreReadWhole)
{
    RawZipWriter zip;
    constexpr int count = 70000;
    for (int i = 0; i < count; ++i)
        zip.add (i % 10000 == 9999 ? "P" + juce::String (i) + ".vtprs2" : "n" + juce::String (i) + ".txt",
                 i % 10000 == 9999 ? presetText() : juce::String(), false);
    const juce::StringArray presets { "P9999", "P19999", "P29999", "P39999", "P49999", "P59999", "P69999" };

    for (const bool zip64 : { true, false })
    {
        SCOPED_TRACE (zip64 ? "ZIP64" : "wrapped count");
        zip.zip64 = zip64;
        ASSERT_TRUE (zip.writeTo (package));
        const auto result = readAll (package);
        EXPECT_EQ (result.names, presets);
        EXPECT_EQ (result.notRead, 0);
    }

    // The ZIP64 record claims more than the directory holds.
    zip.zip64 = true;
    auto data = zip.build();
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    const auto recordStart = data.getSize() - 22 - 20 - 56;
    const juce::int64 claimed = count + 5;
    std::memcpy (bytes + recordStart + 32, &claimed, 8);
    ASSERT_TRUE (package.replaceWithData (data.getData(), data.getSize()));
    EXPECT_EQ (readAll (package).notRead, 5);

    // Past the bound on entries, the rest is counted, not read.
    WholeZipFile bounded (package, 65536);
    EXPECT_EQ (bounded.getNumEntries(), 65536);
    EXPECT_EQ (bounded.getNumEntriesNotRead(), count + 5 - 65536);
    EXPECT_EQ (bounded.getEntry (65535)->filename, "n65535.txt");
}

// The import's file chooser may be handed anything: what is no regular file opens nothing, at once.
TEST_F (PresetPackageReaderTest, APackageThatIsNoRegularFileOpensNothingAtOnce)
{
    for (const auto kind : special::allKinds)
    {
        SCOPED_TRACE (special::nameOf (kind));
        ASSERT_TRUE (special::make (kind, package));
        auto watchdog = special::watchFifos ({ package });
        EXPECT_EQ (openZipIfExists (package), nullptr);
        EXPECT_EQ (watchdog.getUnblocked(), 0) << "the FIFO was waited on";
    }
}

TEST_F (PresetPackageReaderTest, AHugeImportWhoseEndRecordPointsAtItsStartOpensAtOnce)
{
    RawZipWriter zip;
    zip.add ("A.vtprs2", presetText(), false);
    const auto real = zip.build();

    // A real directory that claims to span a sparse 3 GB file.
    constexpr juce::int64 length = 3LL << 30;
    ASSERT_TRUE (special::writeSparse (package, length, special::endRecord (0, (juce::uint32) (length - 22), 1)));
    {
        juce::FileOutputStream out (package);
        ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.write (real.getData(), real.getSize()));
    }

    ReadResult result;
    const auto cost = special::costOf ([&] { result = readAll (package); });
    EXPECT_TRUE (result.names.isEmpty());
    EXPECT_EQ (result.notRead, 1);
    EXPECT_LT (cost.cpuMilliseconds, 500.0);
    EXPECT_LT (cost.peakGrowthKilobytes, 32 * 1024);
}

TEST_F (PresetPackageReaderTest, AnExportOfAFileThatIsNoRegularFileWritesNothingAtOnce)
{
    ASSERT_TRUE (package.replaceWithText ("old"));
    const auto real = temp.folder().getChildFile ("A.vtprs2");
    ASSERT_TRUE (real.replaceWithText (presetText ("A")));

    for (const auto kind : special::allKinds)
    {
        SCOPED_TRACE (special::nameOf (kind));
        const auto other = temp.folder().getChildFile ("B.vtprs2");
        ASSERT_TRUE (special::make (kind, other));
        auto watchdog = special::watchFifos ({ other });

        EXPECT_FALSE (writeZipFile (package, { real, other }, 9));
        EXPECT_EQ (watchdog.getUnblocked(), 0) << "the FIFO was waited on";
        EXPECT_EQ (package.loadFileAsString(), "old");
    }
}
