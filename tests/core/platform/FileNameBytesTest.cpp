#include <gtest/gtest.h>
#include "core/platform/FileNameBytes.h"
#include "tests/core/ByteNames.h"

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
