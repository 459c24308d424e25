/*
 * Checks what a host reads from a freshly loaded instance: the fields of its effect record, its
 * name and version texts, its single program, its answers to capability queries, its pin
 * properties, and which mono and stereo speaker arrangements it accepts or refuses. Each test
 * drives the instance only through the fixture's host, which dispatches opcodes as a host would.
 * The speaker tests use two local helpers: one reads the arrangement records the plug-in hands
 * back, the other offers the pair a host would build.
 */
#include "tests/plugin/PluginFixture.h"

#include <cstring>

using namespace valtrune::test;

namespace
{
// The three fields sit in bits 16 to 23, 8 to 15 and 0 to 7; the vendor-version test unpacks them
// the same way.
constexpr int versionCode = 0x020001;   // 2.0.1, one byte per field

// Packs four characters big-endian, the first in the top byte, as a unique ID is written; the
// literal's terminating zero is not used, so "Vlt2" gives 'V' << 24 | 'l' << 16 | 't' << 8 | '2'.
int fourCharCode (const char (&text)[5])
{
    return (text[0] << 24) | (text[1] << 16) | (text[2] << 8) | text[3];
}
}

TEST_F (PluginTest, EffectRecordDescribesATwoChannelEffect)
{
    EXPECT_EQ (vst2::kEffectMagic, effect().magic);
    EXPECT_EQ (fourCharCode ("Vlt2"), effect().uniqueID);
    EXPECT_EQ (versionCode, effect().version);
    // A single program, which the program test below relies on.
    EXPECT_EQ (1, effect().numPrograms);
    EXPECT_EQ (0, effect().initialDelay);
    EXPECT_NE (nullptr, effect().processReplacing);
    EXPECT_NE (nullptr, effect().dispatcher);
    EXPECT_TRUE (effect().flags & vst2::effFlagsCanReplacing);
    // With this flag the host stores the instance's state as one opaque chunk rather than
    // parameter by parameter.
    EXPECT_TRUE (effect().flags & vst2::effFlagsProgramChunks);
    EXPECT_FALSE (effect().flags & vst2::effFlagsIsSynth);
    EXPECT_EQ (vst2::kPlugCategEffect, host->dispatch (vst2::effGetPlugCategory));
    EXPECT_EQ (kVstVersion, host->dispatch (vst2::effGetVstVersion));

    EXPECT_EQ (2, effect().numInputs);
    EXPECT_EQ (2, effect().numOutputs);
    EXPECT_TRUE (effect().flags & vst2::effFlagsHasEditor);
    // Only the 32-bit processReplacing path is offered; there is no double-precision one.
    EXPECT_FALSE (effect().flags & vst2::effFlagsCanDoubleReplacing);
}

TEST_F (PluginTest, NamesVendorAndVersion)
{
    EXPECT_EQ ("Valtrune 2", host->getText (vst2::effGetEffectName));
    EXPECT_EQ ("Valtrune 2", host->getText (vst2::effGetProductString));
    EXPECT_EQ ("Zor Group Audio Software", host->getText (vst2::effGetVendorString));

    const auto vendorVersion = host->dispatch (vst2::effGetVendorVersion);
    EXPECT_EQ (versionCode, vendorVersion);
    // Worked through for 0x020001: shifting by 16 and masking gives 2, shifting by 8 gives 0, and
    // the low byte gives 1.
    EXPECT_EQ (2, (vendorVersion >> 16) & 0xff);
    EXPECT_EQ (0, (vendorVersion >> 8) & 0xff);
    EXPECT_EQ (1, vendorVersion & 0xff);
}

TEST_F (PluginTest, HasOneProgramThatHostProgramChangesLeaveAlone)
{
    EXPECT_EQ (0, host->dispatch (vst2::effGetProgram));
    // Program 3 does not exist with one program; the request must leave the current program at 0.
    host->dispatch (vst2::effSetProgram, 0, 3);
    EXPECT_EQ (0, host->dispatch (vst2::effGetProgram));

    char name[64] = {};
    // Only index 0 names a program and answers 1; indices 1 and -1 lie outside the single program
    // and must answer 0.
    EXPECT_EQ (1, host->dispatch (vst2::effGetProgramNameIndexed, 0, 0, name));
    EXPECT_EQ (0, host->dispatch (vst2::effGetProgramNameIndexed, 1, 0, name));
    EXPECT_EQ (0, host->dispatch (vst2::effGetProgramNameIndexed, -1, 0, name));
}

TEST_F (PluginTest, AnswersCapabilityQueries)
{
    // These are the VST2 canDo answers: 1 means yes, -1 means no, and 0 means unknown, which is
    // what an unrecognised query must get.
    const struct { const char* query; vst2::VstIntPtr answer; } cases[] = {
        { "receiveVstEvents", 1 }, { "receiveVstMidiEvent", 1 }, { "receiveVstTimeInfo", 1 },
        { "bypass", 1 }, { "sendVstEvents", -1 }, { "sendVstMidiEvent", -1 }, { "noSuchCapability", 0 },
    };

    for (const auto& t : cases)
        EXPECT_EQ (t.answer, host->dispatch (vst2::effCanDo, 0, 0, const_cast<char*> (t.query))) << t.query;

    EXPECT_EQ (16, host->dispatch (vst2::effGetNumMidiInputChannels));
    EXPECT_EQ (0, host->dispatch (vst2::effGetNumMidiOutputChannels));
    // -1 is the answer for no current MIDI program.
    EXPECT_EQ (-1, host->dispatch (vst2::effGetCurrentMidiProgram));
}

TEST_F (PluginTest, PinPropertiesDescribeStereoPairs)
{
    // The same checks run for both directions; the casts let both opcodes share one initializer
    // list of int.
    for (int opcode : { (int) vst2::effGetInputProperties, (int) vst2::effGetOutputProperties })
    {
        SCOPED_TRACE (opcode == vst2::effGetInputProperties ? "inputs" : "outputs");

        for (int pin = 0; pin < 2; ++pin)
        {
            vst2::VstPinProperties properties {};
            // ASSERT stops this pin's checks when the query is refused, so an unfilled record is
            // never examined.
            ASSERT_EQ (1, host->dispatch (opcode, pin, 0, &properties)) << pin;
            EXPECT_TRUE (properties.flags & vst2::kVstPinIsActive);
            EXPECT_TRUE (properties.flags & vst2::kVstPinUseSpeaker);
            // The first pin of a pair carries the stereo flag, the second does not.
            EXPECT_EQ (pin == 0, (properties.flags & vst2::kVstPinIsStereo) != 0);
            EXPECT_EQ (vst2::kSpeakerArrStereo, properties.arrangementType);
            EXPECT_GT (std::strlen (properties.label), 0u);
            EXPECT_LE (std::strlen (properties.shortLabel), (size_t) vst2::kVstMaxShortLabelLen);
        }

        vst2::VstPinProperties beyond {};
        // Pin 2 is past the two channels, so the query must be refused.
        EXPECT_EQ (0, host->dispatch (opcode, 2, 0, &beyond));
    }
}

namespace
{
// Filled by the plug-in with pointers to its own records, not to copies owned by the test.
struct Arrangements
{
    vst2::VstSpeakerArrangement* in = nullptr;
    vst2::VstSpeakerArrangement* out = nullptr;
};

Arrangements getArrangements (VstHost& host)
{
    Arrangements result;
    // This opcode takes the addresses of two pointers, the input's in the value argument and the
    // output's in ptr; the plug-in writes its record addresses into them.
    EXPECT_EQ (1, host.dispatch (vst2::effGetSpeakerArrangement, 0, (vst2::VstIntPtr) &result.in, &result.out));
    return result;
}

vst2::VstIntPtr setArrangements (VstHost& host, int inType, int outType)
{
    // The records live on the stack only for the duration of the dispatch.
    auto in = makeArrangement (inType), out = makeArrangement (outType);
    return host.dispatch (vst2::effSetSpeakerArrangement, 0, (vst2::VstIntPtr) &in, &out);
}
}

TEST_F (PluginTest, SpeakerArrangementsMonoAndStereo)
{
    // Read through the returned pointers only: the plug-in sizes the records to their channels.
    auto initial = getArrangements (*host);
    ASSERT_NE (nullptr, initial.in);
    ASSERT_NE (nullptr, initial.out);
    EXPECT_EQ (vst2::kSpeakerArrStereo, initial.in->type);
    EXPECT_EQ (2, initial.in->numChannels);
    EXPECT_EQ (vst2::kSpeakerArrStereo, initial.out->type);
    EXPECT_EQ (vst2::kSpeakerL, initial.out->speakers[0].type);
    EXPECT_EQ (vst2::kSpeakerR, initial.out->speakers[1].type);

    // Mono into mono, mono into stereo, and stereo into stereo; stereo into mono is refused in the
    // next test.
    const struct { int in, out; } accepted[] = {
        { vst2::kSpeakerArrMono, vst2::kSpeakerArrMono },
        { vst2::kSpeakerArrMono, vst2::kSpeakerArrStereo },
        { vst2::kSpeakerArrStereo, vst2::kSpeakerArrStereo },
    };

    for (const auto& t : accepted)
    {
        SCOPED_TRACE (std::to_string (t.in) + " -> " + std::to_string (t.out));
        EXPECT_EQ (1, setArrangements (*host, t.in, t.out));

        auto now = getArrangements (*host);
        ASSERT_NE (nullptr, now.in);
        EXPECT_EQ (t.in, now.in->type);
        // The channel count must follow the type: 1 for mono, 2 for stereo.
        EXPECT_EQ (t.in == vst2::kSpeakerArrMono ? 1 : 2, now.in->numChannels);
        EXPECT_EQ (t.out, now.out->type);
        EXPECT_EQ (t.out == vst2::kSpeakerArrMono ? 1 : 2, now.out->numChannels);
    }

    // A record whose channel count contradicts its type is refused and changes nothing.
    auto inconsistent = makeArrangement (vst2::kSpeakerArrStereo);
    inconsistent.numChannels = 1;
    auto stereo = makeArrangement (vst2::kSpeakerArrStereo);
    EXPECT_EQ (0, host->dispatch (vst2::effSetSpeakerArrangement, 0, (vst2::VstIntPtr) &inconsistent, &stereo));
    // The last accepted pair was stereo into stereo, so the input must still read as stereo.
    EXPECT_EQ (vst2::kSpeakerArrStereo, getArrangements (*host).in->type);
}

TEST_F (PluginTest, RefusesLayoutsTheEffectCannotRun)
{
    // Refused layouts: stereo into a mono output, an empty input, and an input type other than
    // mono or stereo.
    const struct { int in, out; } refused[] = {
        { vst2::kSpeakerArrStereo, vst2::kSpeakerArrMono },
        { vst2::kSpeakerArrEmpty, vst2::kSpeakerArrStereo },
        { vst2::kSpeakerArr30Music, vst2::kSpeakerArrStereo },
    };

    for (const auto& t : refused)
    {
        EXPECT_EQ (0, setArrangements (*host, t.in, t.out)) << t.in << " -> " << t.out;
        // A fresh instance starts stereo, so each refusal must leave that input type in place.
        EXPECT_EQ (vst2::kSpeakerArrStereo, getArrangements (*host).in->type);
    }
}
