#include <gtest/gtest.h>
#include "tests/plugin/VstInterface.h"

#include <cstddef>

// A host hands these records across the binary interface, so their layout is part of the contract.
static_assert (sizeof (vst2::VstTimeInfo) == 88);
static_assert (offsetof (vst2::VstTimeInfo, smpteOffset) == 72);
static_assert (offsetof (vst2::VstTimeInfo, flags) == 84);
static_assert (sizeof (vst2::VstMidiEvent) == 32);
static_assert (offsetof (vst2::VstMidiEvent, midiData) == 24);
static_assert (sizeof (vst2::VstEvent) == 32);
static_assert (offsetof (vst2::VstEvents, events) == 16);
static_assert (offsetof (vst2::VstMidiSysexEvent, sysexDump) == 32);
static_assert (sizeof (vst2::VstPinProperties) == 128);
static_assert (sizeof (vst2::VstSpeakerProperties) == 112);
static_assert (offsetof (vst2::VstSpeakerArrangement, speakers) == 8);
static_assert (offsetof (vst2::AEffect, numPrograms) == 40);
static_assert (offsetof (vst2::AEffect, object) == 96);
static_assert (offsetof (vst2::AEffect, uniqueID) == 112);
static_assert (offsetof (vst2::AEffect, processReplacing) == 120);
static_assert (sizeof (vst2::AEffect) == 192);
static_assert (sizeof (vst2::ERect) == 8);

TEST (VstInterface, OpcodesMatchThePublishedNumbers)
{
    // A few spot checks where a wrong number would silently route a host call elsewhere.
    EXPECT_EQ (25, vst2::effProcessEvents);
    EXPECT_EQ (44, vst2::effSetBypass);
    EXPECT_EQ (52, vst2::effGetTailSize);
    EXPECT_EQ (69, vst2::effGetSpeakerArrangement);
    EXPECT_EQ (42, vst2::audioMasterUpdateDisplay);
    EXPECT_EQ (1 << 14, vst2::kVstSmpteValid);
    EXPECT_EQ (28, vst2::kSpeakerArr102);
    EXPECT_EQ (19, vst2::kSpeakerLfe2);
}
