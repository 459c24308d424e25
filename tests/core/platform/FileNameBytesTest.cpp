#include <gtest/gtest.h>
#include "core/platform/FileNameBytes.h"
#include "tests/core/ByteNames.h"
#include "tests/support/TestSupport.h"

// Where the framework finds the same, so do we; where a name is cut inside a character, the dot stays out.
TEST (FileNameBytes, TheNameWithoutExtensionIsFoundInTheBytes)
{
    for (const char* path : { "/a/Hot Rod.vtprs2", "/a/b.c/plain", "/a/.hidden", "/a/.hidden.txt", "/a/two.dots.txt", "/a/Caf\xc3\xa9.x", "/a/" })
    {
        SCOPED_TRACE (path);
        const juce::File file (juce::String::fromUTF8 (path));
        EXPECT_EQ (fileNameWithoutExtension (file), file.getFileNameWithoutExtension());
    }

    for (const auto& name : bytenames::all)
    {
        SCOPED_TRACE (name.shape);
        const auto stem = bytenames::bytes (name.raw);
        EXPECT_EQ (std::strcmp (fileNameWithoutExtension (juce::File ("/a/" + stem + ".vtprs2")).toRawUTF8(), name.raw), 0);
        EXPECT_EQ (std::strcmp (fileNameWithoutExtension (juce::File ("/x" + stem + "/" + stem + ".vtprs2")).toRawUTF8(), name.raw), 0);
    }
}

// A path read back from our files holds U+FFFD where a name was no UTF-8: it still names the file,
// through every such folder; where two names read so, the first in byte order; otherwise as it reads.
TEST (FileNameBytes, APathReadBackFindsTheFileWhoseNameWasNoUtf8)
{
    const valtrune::test::ScopedTempFolder scratch;
    const auto& root = scratch.folder();

    for (const auto& name : bytenames::all)
    {
        SCOPED_TRACE (name.shape);
        const auto folder = root.getChildFile ("Maps " + bytenames::bytes (name.raw));
        const auto file = folder.getChildFile (bytenames::bytes (name.raw) + ".vtccmap");
        ASSERT_TRUE (bytenames::makeFolder (folder));
        ASSERT_TRUE (bytenames::writeFile (file, "x"));

        const auto readBack = juce::String::fromUTF8 (name.readBack);
        const auto path = root.getFullPathName() + "/Maps " + readBack + "/" + readBack + ".vtccmap";
        EXPECT_STREQ (findFileReadBack (path).getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());

        const auto missing = root.getFullPathName() + "/Maps " + readBack + "/other.vtccmap";
        EXPECT_EQ (findFileReadBack (missing).getFullPathName(), missing);
    }

    ASSERT_TRUE (bytenames::writeFile (root.getChildFile (bytenames::bytes ("Caf\xe9")), "x"));
    ASSERT_TRUE (bytenames::writeFile (root.getChildFile (bytenames::bytes ("Caf\xa9")), "x"));
    EXPECT_STREQ (findFileReadBack (root.getFullPathName() + juce::String::fromUTF8 ("/Caf\xef\xbf\xbd")).getFullPathName().toRawUTF8(),
                  root.getChildFile (bytenames::bytes ("Caf\xa9")).getFullPathName().toRawUTF8());

    const auto plain = root.getChildFile (juce::String::fromUTF8 ("Caf\xef\xbf\xbd"));
    ASSERT_TRUE (plain.replaceWithText ("x"));
    EXPECT_EQ (findFileReadBack (plain.getFullPathName()), plain) << "a name that really holds U+FFFD is taken as it stands";
}
