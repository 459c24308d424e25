/*
 * Checks how the instance handles MIDI: events placed inside a block, a control change bound to a
 * parameter by a state chunk, events timed past the block, malformed or odd events, and whether a
 * binding survives a saved project. The bound parameter is found by its index in the definitions
 * file beside the module. It is bound by loading a state that holds only a controller map. Timing
 * is measured with twin instances that share a state and receive the same audio, with only one of
 * them getting MIDI, so the first sample where their outputs part is where the controller took
 * effect.
 */
#include "tests/plugin/ParameterDefinitions.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"

#include <algorithm>
#include <cstddef>

using namespace valtrune::test;

namespace
{
// The tests use this index only through the name the definitions file gives it.
constexpr int outputVolumeIndex = 25;   // the engine's output stage: unity at 0.5, silence at 0
// The odd-MIDI test offsets this by 16 to get controller 23, which has no binding.
constexpr int boundController = 7;
constexpr int blockSize = 512;

// Builds a control change on channel 1 (status 0xB0). Number and value are narrowed to char, so
// the odd-MIDI test's value of 200 goes through as it stands. Other tests reuse the event and
// overwrite its status byte.
vst2::VstMidiEvent controller (int deltaFrames, int number, int value)
{
    vst2::VstMidiEvent e {};
    e.type = vst2::kVstMidiType;
    e.byteSize = sizeof (vst2::VstMidiEvent);
    e.deltaFrames = deltaFrames;
    e.midiData[0] = (char) 0xB0;
    e.midiData[1] = (char) number;
    e.midiData[2] = (char) value;
    return e;
}

std::string parameterNameOfIndex (int index)
{
    // Reads the definitions file again on each call; it returns an empty name when no definition
    // has the index, and the callers ASSERT against that.
    for (auto& d : readParameterDefinitions (resourceFolderBeside (pluginModulePath()) + "/parameters.xml"))
        if (d.index == index)
            return d.name;
    return {};
}

/** A state holding only a MIDI CC map: the sound stays as it is, the controller gets bound. */
std::vector<uint8_t> stateBindingController (int number, const std::string& parameterName)
{
    // The controller number and parameter name are spliced into the assign element's attributes;
    // the chunk carries no sound settings.
    return wrapXmlAsChunk ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<PluginState application=\"Valtrune 2\"><MidiControlMap name=\"Valtrune 2\">"
                           "<assign CC=\"" + std::to_string (number) + "\" param=\"" + parameterName + "\"/>"
                           "</MidiControlMap></PluginState>");
}

/** Two instances with the same state, fed the same audio, one of them also given MIDI. */
struct TwinInstances
{
    // Both hosts are loaded from the shared module and get the chunk before they are resumed at
    // 44100 Hz with 512-sample blocks.
    explicit TwinInstances (const std::vector<uint8_t>& state)
    {
        for (auto* h : { &withMidi, &reference })
        {
            h->setChunk (state);
            h->resume (44100.0, blockSize);
        }
    }

    /** Runs one block through both; returns the first sample where they differ, or -1. */
    int processBlock (const std::vector<vst2::VstMidiEvent>& events, int numSamples = blockSize)
    {
        // Only withMidi ever receives events, so any difference between the twins comes from MIDI.
        if (! events.empty())
            withMidi.sendEvents (events);

        // Fresh blocks each call with identical constant inputs on both channels, so the outputs
        // stay equal until MIDI acts.
        AudioBlock a (2, numSamples), b (2, numSamples);
        for (auto* block : { &a, &b })
        {
            block->fillInput (0, 0.4f);
            block->fillInput (1, 0.4f);
        }

        withMidi.process (a.inputPointers(), a.outputPointers(), numSamples);
        reference.process (b.inputPointers(), b.outputPointers(), numSamples);

        // Compares both channels sample by sample; a controller at delta 300 makes this return
        // 300.
        for (int i = 0; i < numSamples; ++i)
            if (a.out[0][(size_t) i] != b.out[0][(size_t) i] || a.out[1][(size_t) i] != b.out[1][(size_t) i])
                return i;

        return -1;
    }

    // Members are constructed before the constructor body runs, so both hosts exist when the state
    // is applied.
    VstHost withMidi { pluginModule() }, reference { pluginModule() };
};
}

TEST_F (PluginTest, AcceptsMidiEventsInsideABlock)
{
    host->resume (44100.0, blockSize);
    // The last event is at delta 511, the final sample of a 512-sample block; a return of 1 means
    // the list was accepted.
    EXPECT_EQ (1, host->sendEvents ({ controller (0, 1, 64), controller (100, 7, 10), controller (511, 7, 127) }));

    AudioBlock block (2, blockSize);
    block.fillInput (0, 0.5f);
    host->process (block.inputPointers(), block.outputPointers(), blockSize);

    EXPECT_TRUE (allFinite (block.out));
}

TEST_F (PluginTest, MidiControllerReachesItsParameterAtTheRightSample)
{
    const auto name = parameterNameOfIndex (outputVolumeIndex);
    ASSERT_FALSE (name.empty());

    TwinInstances twins (stateBindingController (boundController, name));
    // Four blocks without MIDI first show that the twins agree sample for sample.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ (-1, twins.processBlock ({}));

    // Controller value 0 silences the output stage from sample 300 on, and not a sample before.
    EXPECT_EQ (300, twins.processBlock ({ controller (300, boundController, 0) }));

    // findSlot gives a negative number when the parameter has no host slot; the slot checks are
    // then skipped.
    const int slot = twins.withMidi.findSlot (name);
    if (slot >= 0)
    {
        EXPECT_EQ (0.0f, twins.withMidi.getParameter (slot));

        // The change came from inside the plug-in, so the host hears of it for its automation.
        bool reported = false;
        for (auto& r : twins.withMidi.takeParameterReports())
            reported = reported || (r.kind == VstHost::ParameterReport::automate && r.index == slot && r.value == 0.0f);
        EXPECT_TRUE (reported);
    }
}

TEST_F (PluginTest, MidiEventsBeyondTheBlockArriveInTheNextOne)
{
    const auto name = parameterNameOfIndex (outputVolumeIndex);
    ASSERT_FALSE (name.empty());

    TwinInstances twins (stateBindingController (boundController, name));
    ASSERT_EQ (-1, twins.processBlock ({}));

    // Delta 552 lies past this 512-sample block, so nothing differs here; the event carries over
    // and lands at 552 - 512 = 40 in the next block.
    EXPECT_EQ (-1, twins.processBlock ({ controller (blockSize + 40, boundController, 0) }));
    EXPECT_EQ (40, twins.processBlock ({}));
}

TEST_F (PluginTest, HostAutomationIsNotEchoedButInternalChangesAre)
{
    const auto name = parameterNameOfIndex (outputVolumeIndex);
    host->setChunk (stateBindingController (boundController, name));
    const int slot = host->findSlot (name);
    ASSERT_GE (slot, 0) << name << " is on no host slot";

    host->resume (44100.0, blockSize);
    // Discards the reports from loading and resuming, so only later ones are counted.
    host->takeParameterReports();

    // Even slots are set to 0.25 and odd slots to 0.75.
    for (int i = 0; i < effect().numParams; ++i)
        host->setParameter (i, i % 2 == 0 ? 0.25f : 0.75f);

    for (auto& r : host->takeParameterReports())
        EXPECT_NE (VstHost::ParameterReport::automate, r.kind) << "slot " << r.index << " echoed to the host";

    host->sendEvents ({ controller (10, boundController, 127) });
    AudioBlock block (2, blockSize);
    host->process (block.inputPointers(), block.outputPointers(), blockSize);

    const auto reports = host->takeParameterReports();
    // Exactly one report must come back: the controller's, with value 127 mapped to 1.0.
    ASSERT_EQ (1u, reports.size());
    EXPECT_EQ (VstHost::ParameterReport::automate, reports[0].kind);
    EXPECT_EQ (slot, reports[0].index);
    EXPECT_EQ (1.0f, reports[0].value);
}

TEST_F (PluginTest, OddMidiFromTheHostIsHarmless)
{
    const auto name = parameterNameOfIndex (outputVolumeIndex);
    host->setChunk (stateBindingController (boundController, name));
    host->resume (44100.0, blockSize);

    // A 300-byte sysex dump framed by 0xF0 and 0xF7 with zeros in between.
    char dump[300] = {};
    dump[0] = (char) 0xF0;
    dump[299] = (char) 0xF7;
    vst2::VstMidiSysexEvent sysex {};
    sysex.type = vst2::kVstSysExType;
    sysex.byteSize = sizeof (sysex);
    sysex.deltaFrames = 20;
    sysex.dumpBytes = (vst2::VstInt32) sizeof (dump);
    sysex.sysexDump = dump;

    auto noteOn = controller (5, 60, 100);
    noteOn.midiData[0] = (char) 0x90;
    auto dataByteOnly = controller (7, 0, 0);
    // 0x45 has its high bit clear, so the event has no status byte.
    dataByteOnly.midiData[0] = 0x45;

    // A negative delta, a delta far past any block, and controller 23 with value 200.
    std::vector<vst2::VstMidiEvent> events = { controller (-5, boundController, 3), noteOn, dataByteOnly,
                                               controller (1000000, boundController, 9),
                                               controller (30, boundController + 16, 200) };
    std::vector<vst2::VstEvent*> pointers;
    for (auto& e : events)
        pointers.push_back (reinterpret_cast<vst2::VstEvent*> (&e));
    pointers.push_back (reinterpret_cast<vst2::VstEvent*> (&sysex));

    // VstEvents declares a fixed events array, so the storage is sized from the array's offset
    // plus one pointer per event to hold all six. The list is dispatched by hand because
    // sendEvents takes only VstMidiEvent and the list also holds the sysex.
    std::vector<std::byte> storage (offsetof (vst2::VstEvents, events) + pointers.size() * sizeof (vst2::VstEvent*));
    auto* list = reinterpret_cast<vst2::VstEvents*> (storage.data());
    list->numEvents = (vst2::VstInt32) pointers.size();
    std::copy (pointers.begin(), pointers.end(), list->events);
    host->dispatch (vst2::effProcessEvents, 0, 0, list);

    for (int i = 0; i < 8; ++i)
    {
        AudioBlock block (2, blockSize);
        block.fillInput (0, 0.4f);
        block.fillInput (1, 0.4f);
        host->process (block.inputPointers(), block.outputPointers(), blockSize);
        ASSERT_TRUE (allFinite (block.out));
    }

    // Whatever the odd controllers did, the bound parameter must read back within 0..1.
    const float value = host->getParameter (host->findSlot (name));
    EXPECT_TRUE (value >= 0.0f && value <= 1.0f);
}

TEST_F (PluginTest, ControllerBindingsTravelWithTheProject)
{
    const auto name = parameterNameOfIndex (outputVolumeIndex);
    host->setChunk (stateBindingController (boundController, name));
    // The project state is read back from the first instance.
    const auto project = host->getChunk();
    EXPECT_NE (std::string::npos, unwrapChunkXml (project).find ("param=\"" + name + "\""));

    VstHost reopened (pluginModule());
    ASSERT_NE (nullptr, reopened.getEffect());
    reopened.setChunk (project);
    reopened.resume (44100.0, blockSize);

    const int slot = reopened.findSlot (name);
    ASSERT_GE (slot, 0);
    // The slot is set to 0.5 first, so reading 1.0 after controller 127 shows that the binding
    // came back with the reopened project.
    reopened.setParameter (slot, 0.5f);
    reopened.sendEvents ({ controller (0, boundController, 127) });
    AudioBlock block (2, 64);
    reopened.process (block.inputPointers(), block.outputPointers(), 64);
    EXPECT_EQ (1.0f, reopened.getParameter (slot));
}
