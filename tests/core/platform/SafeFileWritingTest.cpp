/*
 * Checks the helpers that write through a temporary and clean up after killed writes. Old
 * temporaries beside a target are found and removed, while fresh ones, the user's look-alike
 * hidden files and other kinds' temporaries are kept. removeLeftoverTemporariesBeside works per
 * target and its extension, and removeLeftoverTemporaries works on a whole folder, optionally
 * knowing its targets. writeXmlSafely must leave only its target and write XML that
 * parseUntrustedXmlFile reads back.
 */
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
    // Five minutes back counts as abandoned and is removed, whereas a temporary dated now is kept
    // because a write may still be under way.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);
    // The last name is 257 bytes long, and its temporary must still stay within the 40-byte bound
    // checked below.
    const juce::String names[] = { "Valtrune 2.ini", "Lead.vtprs2", "Live Set Controllers.vtccmap", "Export.vtzip",
                                   "no extension", juce::String::repeatedString ("n", 250) + ".vtprs2" };

    for (const auto& name : names)
    {
        const auto target = temp.folder().getChildFile (name);
        // The neighbour shares the target's extension, so its leftover counts as the same kind and
        // goes with the target's clean-up.
        const auto neighbour = temp.folder().getChildFile ("Neighbour" + target.getFileExtension());
        const auto otherKind = temp.folder().getChildFile ("Other.vtother");
        const auto left = leaveTemporaryOf (target, old, "half a file");
        const auto neighbours = leaveTemporaryOf (neighbour, old, "half a file");
        const auto otherKinds = leaveTemporaryOf (otherKind, old, "half a file");
        const auto fresh = leaveTemporaryOf (target, juce::Time::getCurrentTime(), "half a file");

        EXPECT_TRUE (isTemporaryOfWrite (left)) << name;
        EXPECT_TRUE (left.getFileName().startsWith (".valtrune-tmp-")) << name;
        EXPECT_LE (left.getFileName().getNumBytesAsUTF8(), 40) << name;

        removeLeftoverTemporariesBeside (target);
        EXPECT_FALSE (left.exists()) << name;
        EXPECT_FALSE (neighbours.exists()) << name;
        // Only temporaries of the target's extension go here: for Lead.vtprs2 the Other.vtother
        // leftover stays, but for the extensionless target it is removed too.
        EXPECT_EQ (otherKinds.exists(), target.getFileExtension().isNotEmpty()) << name;
        EXPECT_TRUE (fresh.exists()) << name << ": another instance may be writing it now";

        // The folder-wide clean-up takes every old temporary whatever its extension, yet still
        // spares the fresh one.
        removeLeftoverTemporaries (temp.folder());
        EXPECT_FALSE (otherKinds.exists()) << name;
        EXPECT_TRUE (fresh.exists()) << name;
        fresh.deleteFile();
    }
}

// A hidden file of the user's named like the framework's temporaries ("." name "_temp" hex digits)
// went with every clean-up of its folder. Only names our writes make are removed: our own prefix,
// or, for a target the clean-up knows, the name an earlier release gave that target's temporaries.
TEST (SafeFileWriting, TheCleanUpRemovesOurTemporariesAndNothingOfTheUsers)
{
    valtrune::test::ScopedTempFolder temp;
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);
    const juce::StringArray targets { "Valtrune 2.ini", "Guitar rig.vtccmap", "Set.vtzip", "Lead.vtprs2", "notes.txt" };

    // Several names are kept. These are hand-written framework-style names even for known targets,
    // and prefixed names with 15 or 17 digits, uppercase digits, a non-hex digit or no leading
    // dot. Earlier-release names of an unknown target, with 9 digits, or with another extension
    // are kept too. Removed are the hidden prefix with 16 lowercase hex digits, with or without
    // extension, and earlier-release names of a known target with 1, 2, 4 or 8 digits.
    const std::pair<juce::String, bool> cases[] = {
        { ".Guitar rig_temp2024.vtccmap", false },
        { ".GUITAR_temp2024.VTCCMAP", false },
        { ".Guitar rig_temp2024.VTCCMAP", false },
        { ".notes_temp1a.txt", false },
        { ".Valtrune 2_tempdeadbeef.ini", false },
        { ".Set_temp7f.vtzip", false },
        { ".Lead_temp1a2b3c4d.vtprs2", false },
        { ".valtrune-tmp-0123456789abcde.vtccmap", false },
        { ".valtrune-tmp-0123456789abcdef0.vtccmap", false },
        { ".valtrune-tmp-0123456789ABCDEF.vtccmap", false },
        { ".valtrune-tmp-0123456789abcdeg.vtccmap", false },
        { "valtrune-tmp-0123456789abcdef.vtccmap", false },
        { ".0123456789abcdef_temp12.vtccmap", false },
        { earlierTemporaryName ("Other.vtccmap", "12"), false },
        { earlierTemporaryName ("Guitar rig.vtccmap", "123456789"), false },
        { earlierTemporaryName ("Guitar rig.vtccmap", "12").replace (".vtccmap", ".txt"), false },
        { ".valtrune-tmp-0123456789abcdef.vtccmap", true },
        { ".valtrune-tmp-fedcba9876543210", true },
        { earlierTemporaryName ("Guitar rig.vtccmap", "2024"), true },
        { earlierTemporaryName ("Valtrune 2.ini", "deadbeef"), true },
        { earlierTemporaryName ("Set.vtzip", "7f"), true },
        { earlierTemporaryName ("Lead.vtprs2", "1"), true },
    };

    for (const auto& [name, ours] : cases)
    {
        const auto file = temp.folder().getChildFile (name);
        // Every file is aged like an abandoned leftover, so only its name can save it.
        ASSERT_TRUE (file.replaceWithText ("the user's own")) << name;
        ASSERT_TRUE (file.setLastModificationTime (old)) << name;
    }

    juce::Array<juce::File> targetFiles;
    for (const auto& target : targets)
    {
        targetFiles.add (temp.folder().getChildFile (target));
        // Both clean-ups run, first per target and then for the folder with every target known,
        // and neither may take a name the cases mark as the user's.
        removeLeftoverTemporariesBeside (targetFiles.getLast());
    }
    removeLeftoverTemporaries (temp.folder(), targetFiles);

    for (const auto& [name, ours] : cases)
        EXPECT_EQ (temp.folder().getChildFile (name).exists(), ! ours) << name;
}

TEST (SafeFileWriting, AWriteLeavesOnlyItsTarget)
{
    valtrune::test::ScopedTempFolder temp;
    const auto target = temp.folder().getChildFile ("Valtrune 2.ini");
    ASSERT_TRUE (writeXmlSafely (juce::XmlElement ("UserSettings"), target));
    // The second write replaces an existing target, and the count of one shows that neither write
    // left a temporary or a backup behind.
    ASSERT_TRUE (writeXmlSafely (juce::XmlElement ("UserSettings"), target));
    EXPECT_EQ (temp.folder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

// A preset's comment or a map's name pasted with a vertical tab: what is written reads back.
TEST (SafeFileWriting, WrittenXmlReadsBackWhateverItsTextHolds)
{
    valtrune::test::ScopedTempFolder temp;
    const auto target = temp.folder().getChildFile ("Warm.vtp");
    juce::XmlElement preset ("Preset");
    // A vertical tab may not appear in an XML 1.0 document, so written as it is, it would make the
    // file unreadable.
    preset.setAttribute ("comment", "line one\x0bline two");

    ASSERT_TRUE (writeXmlSafely (preset, target));
    const auto readBack = parseUntrustedXmlFile (target);
    ASSERT_NE (readBack, nullptr) << target.loadFileAsString();
    // It comes back as U+FFFD in the tab's place, with the text on both sides intact.
    EXPECT_EQ (readBack->getStringAttribute ("comment"), "line one" + juce::String::charToString (0xfffd) + "line two");
}
