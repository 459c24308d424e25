/*
 * Tests ContentPackageReader, which opens a zip holding a "hash" and a "content" entry and accepts
 * it only when the hash is the maker's signature over the content. Packages are built with
 * ContentPackageWriter or, when they must be malformed, with hostile::writeZip, and are then read
 * back. Validity gates every accessor, so an invalid reader reports an empty name and no entries.
 * Later tests bound the CPU time and memory spent refusing bad files, check that content is
 * inflated only after the signature passes, and swap the file in the middle of a read through the
 * reader's step callback.
 */
#include <gtest/gtest.h>
#include "core/content/ContentPackageReader.h"
#include <juce_cryptography/juce_cryptography.h>
#include "tools/ContentPackageWriter.h"
#include "tests/core/HostileInputs.h"
#include "tests/core/PackageTestKeys.h"
#include "tests/core/SpecialFiles.h"
#include "tests/support/TestSupport.h"

namespace
{
// Entries are added B before A, so the reader can be seen to keep the stored order rather than
// sort. The name and author parameters let a second package differ in content while keeping the
// same byte layout: "Faktory" has the length of "Factory", and "y" the length of "x".
ContentPackageWriter makeWriter (const juce::String& name = "Factory", const juce::String& presetAuthor = "x")
{
    ContentPackageWriter::Descriptor desc;
    desc.product = "Valtrune 2";
    desc.name = name;
    desc.revision = 3;
    desc.author = "Zor Group";
    desc.organization = "Zor Group Audio Software";

    ContentPackageWriter writer (desc);
    writer.addEntry ("B.vtprs2", juce::String ("<Preset/>"));
    writer.addEntry ("A.vtprs2", "<Preset author=\"" + presetAuthor + "\"/>");
    return writer;
}

// Walks the reader's sequential cursor until nextEntry returns null and collects each entry's file
// name. Each stream is released when the next loop pass replaces it.
juce::StringArray entryNames (ContentPackageReader& reader)
{
    juce::StringArray names;
    const juce::ZipFile::ZipEntry* entry = nullptr;
    while (std::unique_ptr<juce::InputStream> in { reader.nextEntry (&entry) })
        names.add (entry->filename);
    return names;
}
}

TEST (ContentPackageReader, SignedPackageOpensWithItsDescriptorAndEntries)
{
    valtrune::test::ScopedTempFolder temp;
    const auto file = temp.folder().getChildFile ("Factory.zorpkg");
    ASSERT_TRUE (makeWriter().writeTo (file, valtrune::test::factoryPrivateKey()));

    ContentPackageReader reader (file);
    ASSERT_TRUE (reader.isValid());
    EXPECT_EQ (reader.getProduct(), "Valtrune 2");
    EXPECT_EQ (reader.getName(), "Factory");
    EXPECT_EQ (reader.getRevision(), 3);
    EXPECT_EQ (reader.getAuthor(), "Zor Group");
    EXPECT_EQ (reader.getOrganization(), "Zor Group Audio Software");

    // The order is the writer's, B then A, and the descriptor entry is not listed. Once the cursor
    // is exhausted, it keeps returning null.
    EXPECT_EQ (entryNames (reader), juce::StringArray ({ "B.vtprs2", "A.vtprs2" }));
    EXPECT_EQ (reader.nextEntry(), nullptr);

    std::unique_ptr<juce::InputStream> a (reader.openEntry ("A.vtprs2"));
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a->readEntireStreamAsString(), "<Preset author=\"x\"/>");
    // The descriptor entry is hidden from openEntry as well as from iteration.
    EXPECT_EQ (reader.openEntry ("__desc__"), nullptr);
    EXPECT_EQ (reader.openEntry ("C.vtprs2"), nullptr);
}

TEST (ContentPackageReader, AnythingButTheMakersSignatureIsInvalid)
{
    valtrune::test::ScopedTempFolder temp;
    const auto writer = makeWriter();
    const auto content = writer.createContent();
    const auto goodHash = ContentPackageWriter::sign (content, valtrune::test::factoryPrivateKey());

    auto tampered = content;
    // Flipping bit 0x20 of the middle byte changes the content, so the stored signature no longer
    // matches it.
    static_cast<char*> (tampered.getData())[tampered.getSize() / 2] ^= 0x20;

    // Signed with a key of the plug-in's form that is not the maker's.
    juce::RSAKey otherPublic, otherPrivate;
    // A fresh 256-bit key pair gives a well-formed signature from a key other than the maker's.
    juce::RSAKey::createKeyPair (otherPublic, otherPrivate, 256);
    const auto foreignHash = ContentPackageWriter::sign (content, otherPrivate.toString());
    const juce::String unsignedDigest = ContentPackageReader::digestOf (content);
    const juce::String garbage ("not hex at all");
    const juce::String zero ("0");

    struct Case { const char* what; const juce::String* hash; const juce::MemoryBlock* content; };
    // Each case is wrong in exactly one way: the content was altered, an entry is missing, or the
    // hash is not the maker's signature.
    const Case cases[] = {
        { "content changed after signing", &goodHash, &tampered },
        { "no hash", nullptr, &content },
        { "no content", &goodHash, nullptr },
        { "foreign key", &foreignHash, &content },
        { "plain digest as hash", &unsignedDigest, &content },
        { "garbage hash", &garbage, &content },
        { "zero hash", &zero, &content },
    };

    for (const auto& c : cases)
    {
        // The same path is overwritten each round, so each reader sees only that case's package.
        const auto file = temp.folder().getChildFile ("Factory.zorpkg");
        ASSERT_TRUE (ContentPackageWriter::writePackage (file, c.hash, c.content));
        ContentPackageReader reader (file);
        EXPECT_FALSE (reader.isValid()) << c.what;
        EXPECT_EQ (reader.getName(), "") << c.what;
        EXPECT_EQ (reader.nextEntry(), nullptr) << c.what;
        EXPECT_EQ (reader.openEntry ("A.vtprs2"), nullptr) << c.what;
    }

    const auto notZip = temp.folder().getChildFile ("junk.zorpkg");
    notZip.replaceWithText ("this is not a zip");
    // Text that is not a zip, and a path with no file at all, are both reported invalid.
    EXPECT_FALSE (ContentPackageReader (notZip).isValid());
    EXPECT_FALSE (ContentPackageReader (temp.folder().getChildFile ("missing.zorpkg")).isValid());
}

TEST (ContentPackageReader, MissingDescriptorKeepsThePackageValid)
{
    valtrune::test::ScopedTempFolder temp;
    // The content zip is built by hand with no descriptor entry. A valid signature alone makes the
    // package valid, and the descriptor fields are left empty.
    juce::ZipFile::Builder inner;
    inner.addEntry (new juce::MemoryInputStream ("<Preset/>", 9, true), 0, "X.vtprs2", juce::Time());
    juce::MemoryOutputStream out;
    inner.writeToStream (out, nullptr);
    const auto content = out.getMemoryBlock();
    const auto hash = ContentPackageWriter::sign (content, valtrune::test::factoryPrivateKey());

    const auto file = temp.folder().getChildFile ("p.zorpkg");
    ASSERT_TRUE (ContentPackageWriter::writePackage (file, &hash, &content));
    ContentPackageReader reader (file);
    EXPECT_TRUE (reader.isValid());
    EXPECT_EQ (reader.getAuthor(), "");
    EXPECT_EQ (entryNames (reader), juce::StringArray ({ "X.vtprs2" }));
}

TEST (ContentPackageReader, HostileHashesAndContentAreRefusedWithoutBeingWorkedThrough)
{
    valtrune::test::ScopedTempFolder temp;
    const auto content = makeWriter().createContent();
    const auto key = valtrune::test::factoryPrivateKey();
    const auto bomb = hostile::bombContent();

    // Raw entries are written through hostile::writeZip, bypassing ContentPackageWriter, so the
    // hash text and the content can be anything.
    struct Case { const char* what; juce::String hash; juce::MemoryBlock content; };
    const Case cases[] = {
        // Read as a big number first, this took 24 s.
        { "hash of 12000 digits", hostile::longHash(), content },
        { "hash of white space", "   \n ", content },
        // Inflated whole before the digest was compared, these took gigabytes.
        { "unsigned bomb", "1234abcd", bomb },
        { "signed bomb", ContentPackageWriter::sign (bomb, key), bomb },
        // Its digest was taken by copying from a null pointer.
        { "empty content", ContentPackageWriter::sign (juce::MemoryBlock(), key), {} },
    };

    for (const auto& c : cases)
    {
        const auto file = temp.folder().getChildFile ("p.zorpkg");
        ASSERT_TRUE (hostile::writeZip (file, { { "hash", hostile::bytesOf (c.hash) }, { "content", c.content } })) << c.what;
        ContentPackageReader reader (file);
        EXPECT_FALSE (reader.isValid()) << c.what;
        EXPECT_EQ (reader.nextEntry(), nullptr) << c.what;
    }

    // Deflated, a signed package still opens.
    const auto file = temp.folder().getChildFile ("good.zorpkg");
    ASSERT_TRUE (hostile::writeZip (file, { { "hash", hostile::bytesOf (ContentPackageWriter::sign (content, key)) },
                                            { "content", content } }));
    EXPECT_TRUE (ContentPackageReader (file).isValid());
    EXPECT_EQ (ContentPackageReader::digestOf ({}), "d41d8cd98f00b204e9800998ecf8427e");
}

// A damaged end record once made the whole file the directory: 3 GB read at load, for 14 s.
// Any "hash" gave some number under the key, so a package without the maker's signature had its
// content inflated and digested before it was refused: 300 such copies of 16 KB, each inflating to
// 16 MB, held the plug-in's start for 10 s.
TEST (ContentPackageReader, WithoutTheMakersSignatureTheContentIsNeverInflated)
{
    valtrune::test::ScopedTempFolder temp;
    const auto key = valtrune::test::factoryPrivateKey();
    // A megabyte of zeros serves as content, and wasContentInflated reports whether the reader
    // expanded it.
    const juce::MemoryBlock bomb (1024 * 1024, true);
    const auto content = makeWriter().createContent();
    juce::RSAKey otherPublic, otherPrivate;
    juce::RSAKey::createKeyPair (otherPublic, otherPrivate, 256);

    juce::String random;
    // A fixed seed makes the random hex hash the same on every run.
    juce::Random digits (7);
    for (int i = 0; i < 510; ++i)
        random << juce::String::toHexString (digits.nextInt (16));

    struct Case { const char* what; juce::String hash; juce::MemoryBlock content; bool valid, inflated; };
    // Only a real maker's signature may lead to inflation. Every other hash must be refused before
    // the content is expanded, and only the last case may be valid.
    const Case cases[] = {
        { "short hash", "1234abcd", bomb, false, false },
        { "random hash below the modulus", random, bomb, false, false },
        { "hash above the modulus", juce::String::repeatedString ("f", 600), bomb, false, false },
        { "plain digest", ContentPackageReader::digestOf (bomb), bomb, false, false },
        { "foreign key", ContentPackageWriter::sign (bomb, otherPrivate.toString()), bomb, false, false },
        // With the maker's signature the content must be digested to be told from the real one.
        { "the maker's signature over other content", ContentPackageWriter::sign (content, key), bomb, false, true },
        { "the maker's package", ContentPackageWriter::sign (content, key), content, true, true },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE labels every failure inside the loop with the case name.
        SCOPED_TRACE (c.what);
        const auto file = temp.folder().getChildFile ("p.zorpkg");
        ASSERT_TRUE (hostile::writeZip (file, { { "hash", hostile::bytesOf (c.hash) }, { "content", c.content } }));
        ContentPackageReader reader (file);
        EXPECT_EQ (reader.isValid(), c.valid);
        EXPECT_EQ (reader.wasContentInflated(), c.inflated);
    }
}

TEST (ContentPackageReader, AHugeFileIsRefusedAtOnceWhateverItsEndRecordSays)
{
    valtrune::test::ScopedTempFolder temp;
    // 3 << 30 is 3 GiB, more than a signed 32-bit offset holds. The file is sparse, so only its
    // tail takes disk space.
    constexpr juce::int64 length = 3LL << 30;

    struct Case { const char* what; juce::MemoryBlock tail; };
    // Each tail forms the file's last bytes. The end record is 22 bytes (4+2+2+2+2+4+4+2), so "the
    // whole file" as directory means length minus 22, with 65535 entries. Other tails place the
    // directory at the start or past 2 GB, and the last holds no record at all.
    const Case cases[] = {
        { "directory at the start", special::endRecord (0, 46, 1) },
        { "directory of the whole file", special::endRecord (0, (juce::uint32) (length - 22), 65535) },
        { "directory past 2 GB", special::endRecord (0x80000000u, 46, 2) },
        { "no end record", juce::MemoryBlock (4096, true) },
    };

    for (const auto& c : cases)
    {
        const auto file = temp.folder().getChildFile ("Valtrune 2 Factory.zorpkg");
        ASSERT_TRUE (special::writeSparse (file, length, c.tail)) << c.what;

        bool valid = true;
        // costOf measures process CPU time and peak resident-memory growth around just the
        // constructor and isValid, so the limits below bound the work spent refusing the file.
        const auto cost = special::costOf ([&] { valid = ContentPackageReader (file).isValid(); });
        EXPECT_FALSE (valid) << c.what;
        EXPECT_LT (cost.cpuMilliseconds, 500.0) << c.what;
        EXPECT_LT (cost.peakGrowthKilobytes, 32 * 1024) << c.what;
    }
}

// An unsigned package swapped in while the plug-in loaded was used in 18 of 100 loads: the signature
// was checked on one opening of the path and the content read from another.
TEST (ContentPackageReader, AFileSwappedBetweenTheChecksStepsIsNeverRead)
{
    valtrune::test::ScopedTempFolder temp;
    const auto file = temp.folder().getChildFile ("Valtrune 2 Factory.zorpkg");
    const auto signedPackage = temp.folder().getChildFile ("signed");
    const auto unsignedPackage = temp.folder().getChildFile ("unsigned");
    const auto content = makeWriter().createContent();
    const auto hash = ContentPackageWriter::sign (content, valtrune::test::factoryPrivateKey());
    ASSERT_TRUE (ContentPackageWriter::writePackage (signedPackage, &hash, &content));

    // The same layout and sizes, so that every offset read from the signed file fits it too, and a
    // signature that is not the maker's.
    const auto otherContent = makeWriter ("Faktory", "y").createContent();
    // The last hex digit is changed (0 becomes 1, anything else becomes 0), which gives a hash of
    // the same length that is not the maker's signature.
    const auto otherHash = hash.dropLastCharacters (1) + (hash.getLastCharacter() == '0' ? "1" : "0");
    ASSERT_TRUE (ContentPackageWriter::writePackage (unsignedPackage, &otherHash, &otherContent));
    // The sizes must match, so that a reader reading the path a second time would find every
    // offset it took from the signed file still in range and would read the other package without
    // error.
    ASSERT_EQ (signedPackage.getSize(), unsignedPackage.getSize());

    const auto swapIn = [&] (bool inPlace)
    {
        if (! inPlace)
            return unsignedPackage.copyFileTo (temp.folder().getChildFile ("next")) && temp.folder().getChildFile ("next").moveFileTo (file);

        // Written into the same file, as a copy over it does: a handle open on it sees the new bytes.
        juce::MemoryBlock bytes;
        juce::FileOutputStream out (file);
        return unsignedPackage.loadFileAsData (bytes) && out.openedOk() && out.setPosition (0) && out.truncate().wasOk()
               && out.write (bytes.getData(), bytes.getSize());
    };

    // For each way of swapping and each of the reader's first three steps, the swap happens inside
    // the step callback. The reader must still show the signed package's name and entry.
    for (const bool inPlace : { false, true })
    {
        for (int step = 1; step <= 3; ++step)
        {
            ASSERT_TRUE (signedPackage.copyFileTo (file));
            int steps = 0;
            bool swapped = false;
            // The callback is invoked at each step of the reader's work, and counting the calls
            // places the swap right after the chosen step.
            ContentPackageReader reader (file, ContentPackageReader::publicKey,
                                         [&] { if (++steps == step) swapped = swapIn (inPlace); });

            const auto what = juce::String (inPlace ? "rewritten" : "renamed over") + " after step " + juce::String (step);
            // This assertion ensures the reader reached the chosen step, so no case passes without
            // a swap.
            ASSERT_TRUE (swapped) << what;
            EXPECT_TRUE (reader.isValid()) << what;
            EXPECT_EQ (reader.getName(), "Factory") << what;
            std::unique_ptr<juce::InputStream> a (reader.openEntry ("A.vtprs2"));
            EXPECT_EQ (a != nullptr ? a->readEntireStreamAsString() : juce::String(), "<Preset author=\"x\"/>") << what;
        }
    }
}
