#include <gtest/gtest.h>
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"
#include "tests/core/KilledWrites.h"
#include "tests/support/TestSupport.h"

// Whatever writes through a temporary (settings, presets, maps, packages), the clean-up finds what a
// killed write of it left, and only that.
TEST (SafeFileWriting, EveryTemporaryIsFoundByTheCleanUpOfItsTarget)
{
    valtrune::test::ScopedTempFolder temp;
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);
    const juce::String names[] = { "Valtrune 2.ini", "Lead.vtprs2", "Live Set Controllers.vtccmap", "Export.vtzip",
                                   "no extension", juce::String::repeatedString ("n", 250) + ".vtprs2" };

    for (const auto& name : names)
    {
        const auto target = temp.folder().getChildFile (name);
        const auto neighbour = temp.folder().getChildFile ("Neighbour" + target.getFileExtension());
        const auto left = leaveTemporaryOf (target, old, "half a file");
        const auto neighbours = leaveTemporaryOf (neighbour, old, "half a file");
        const auto fresh = leaveTemporaryOf (target, juce::Time::getCurrentTime(), "half a file");

        EXPECT_TRUE (isTemporaryOfWrite (left)) << name;
        EXPECT_LE (left.getFileName().getNumBytesAsUTF8(), 40) << name;

        removeLeftoverTemporariesOf (target);
        EXPECT_FALSE (left.exists()) << name;
        EXPECT_TRUE (neighbours.exists()) << name;
        EXPECT_TRUE (fresh.exists()) << name << ": another instance may be writing it now";

        removeLeftoverTemporaries (temp.folder());
        EXPECT_FALSE (neighbours.exists()) << name;
        fresh.deleteFile();
    }
}

TEST (SafeFileWriting, AWriteLeavesOnlyItsTarget)
{
    valtrune::test::ScopedTempFolder temp;
    const auto target = temp.folder().getChildFile ("Valtrune 2.ini");
    ASSERT_TRUE (writeXmlSafely (juce::XmlElement ("UserSettings"), target));
    ASSERT_TRUE (writeXmlSafely (juce::XmlElement ("UserSettings"), target));
    EXPECT_EQ (temp.folder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

// A preset's comment or a map's name pasted with a vertical tab: what is written reads back.
TEST (SafeFileWriting, WrittenXmlReadsBackWhateverItsTextHolds)
{
    valtrune::test::ScopedTempFolder temp;
    const auto target = temp.folder().getChildFile ("Warm.vtp");
    juce::XmlElement preset ("Preset");
    preset.setAttribute ("comment", "line one\x0bline two");

    ASSERT_TRUE (writeXmlSafely (preset, target));
    const auto readBack = parseUntrustedXmlFile (target);
    ASSERT_NE (readBack, nullptr) << target.loadFileAsString();
    EXPECT_EQ (readBack->getStringAttribute ("comment"), "line one" + juce::String::charToString (0xfffd) + "line two");
}
