/*
 * Tests loading a host parameters map: an XML file whose assign elements put named plug-in
 * parameters on host slots. writeMap writes the text to a temp file, and slotName reads back the
 * name the host sees on a zero-based slot. The cases show that hostParam counts from one and that
 * an accepted file first unmaps every slot. They also show that a wrong root, a wrong name
 * attribute, broken XML or a missing file leaves the current mapping untouched. The name attribute
 * is matched regardless of case, since both "VALTRUNE 2" and "Valtrune 2" are accepted.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"

using namespace presets;

namespace
{
struct HostParametersMap : ValtruneFixture
{
    juce::File writeMap (const juce::String& text)
    {
        const auto file = folders.temp.folder().getChildFile ("map.vthpmap");
        file.replaceWithText (text);
        return file;
    }

    juce::String slotName (int slot) const { return plugin.getHostParameterName (slot); }
};
}

TEST_F (HostParametersMap, BuiltInMapPutsTheParametersOnTheirSlots)
{
    EXPECT_EQ (slotName (0), "Low Cut");
    EXPECT_EQ (slotName (25), "Output Volume");
    EXPECT_EQ (plugin.getNumHostParameters(), 26);
}

TEST_F (HostParametersMap, SlotsCountFromOneAndInvalidSlotsMapNothing)
{
    plugin.loadHostParametersMapFile (writeMap (R"(<HostParametersMap name="VALTRUNE 2">
        <assign hostParam="1" pluginParam="Drive"/>
        <assign hostParam="0" pluginParam="Bias"/>
        <assign pluginParam="Tone"/>
        <assign hostParam="3" pluginParam="No Such Parameter"/>
        <assign hostParam="27" pluginParam="Mix"/>
        <assign hostParam="4" pluginParam="Processing Quality"/>
        </HostParametersMap>)"));

    // hostParam 1 becomes slot 0. Zero, a missing hostParam, an unknown name, 27 (past the 26
    // slots) and Processing Quality all map nothing, so the other slots show the "Parameter N"
    // placeholder with N = slot + 1.
    EXPECT_EQ (slotName (0), "Drive");
    EXPECT_EQ (slotName (1), "Parameter 2");
    EXPECT_EQ (slotName (2), "Parameter 3");
    EXPECT_EQ (slotName (3), "Parameter 4");
    // Parameters the file does not name lose the slots the built-in map gave them.
    EXPECT_FALSE (plugin.isParameterMappedToHost (6));
}

TEST_F (HostParametersMap, SlotNumbersPastTheIntRangeMapNothing)
{
    // The lowest int once went one lower on the way to a slot number.
    plugin.loadHostParametersMapFile (writeMap (R"(<HostParametersMap name="Valtrune 2">
        <assign hostParam="-2147483648" pluginParam="Drive"/>
        <assign hostParam="99999999999" pluginParam="Bias"/>
        <assign hostParam="-99999999999" pluginParam="Tone"/>
        <assign hostParam="2" pluginParam="Mix"/>
        </HostParametersMap>)"));

    // Only hostParam 2 is in range and it lands on slot 1; the three out-of-range numbers leave
    // their parameters with no slot, shown as -1.
    EXPECT_EQ (slotName (1), "Mix");
    for (const char* name : { "Drive", "Bias", "Tone" })
        EXPECT_EQ (plugin.getHostSlotOfParameter (plugin.getParameterManager().findParameterByName (name)), -1) << name;
}

TEST_F (HostParametersMap, AMapWithoutAssignmentsUnmapsEverySlot)
{
    plugin.loadHostParametersMapFile (writeMap (R"(<HostParametersMap name="Valtrune 2"/>)"));
    // An accepted map with no assign elements still clears the built-in mapping, so slot 0 shows
    // "Parameter 1" and slot 25 shows "Parameter 26".
    for (int slot = 0; slot < 26; ++slot)
        EXPECT_EQ (slotName (slot), "Parameter " + juce::String (slot + 1));
}

TEST_F (HostParametersMap, ForeignMissingOrBrokenMapsLeaveTheMapping)
{
    plugin.loadHostParametersMapFile (writeMap (R"(<HostParametersMap name="Other"/>)"));
    plugin.loadHostParametersMapFile (writeMap (R"(<Something name="Valtrune 2"/>)"));
    plugin.loadHostParametersMapFile (writeMap ("<HostParametersMap name=\"Valtrune 2\"><assi"));
    plugin.loadHostParametersMapFile (folders.temp.folder().getChildFile ("missing.vthpmap"));
    // None of the four files is accepted, so slot 0 still holds Low Cut from the built-in map.
    EXPECT_EQ (slotName (0), "Low Cut");
}

TEST_F (HostParametersMap, TheSettingsChooseAMapFile)
{
    const auto file = writeMap (R"(<HostParametersMap name="Valtrune 2"><assign hostParam="2" pluginParam="Mix"/></HostParametersMap>)");
    processor.reset(); // it writes its own settings at close
    // default="yes" with a file path makes the next instance load that map at start-up in place of
    // the built-in one.
    folders.settingsFile().replaceWithText ("<UserSettings application=\"Valtrune 2\"><HostParametersMap default=\"yes\" file=\""
                                            + file.getFullPathName() + "\"/></UserSettings>");

    auto second = makeValtrune();
    EXPECT_EQ (second->getPlugin().getHostParameterName (1), "Mix");
    // Only hostParam 2 is assigned, so slot 0 falls back to its placeholder.
    EXPECT_EQ (second->getPlugin().getHostParameterName (0), "Parameter 1");

    // The chosen file gone: neither it nor the built-in map applies; the automatic mapping stays.
    second.reset();
    file.deleteFile();
    auto third = makeValtrune();
    // Slot 1 shows a name the built-in map does not put there, so the automatic mapping is in
    // effect.
    EXPECT_EQ (third->getPlugin().getHostParameterName (1), "Low Cut Frequency");
}
