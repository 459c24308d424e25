#pragma once

#include "tests/plugin/VstInterface.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace valtrune::test
{
/** The plug-in module, opened with dlopen as a host opens it; closed when this goes. */
class VstModule
{
public:
    using EntryFunction = vst2::AEffect* (*) (vst2::audioMasterCallback);

    explicit VstModule (const std::string& path);
    ~VstModule();

    /** The module's exported entry point, or null when loading failed. */
    EntryFunction getEntry() const noexcept    { return entry; }

    /** What went wrong while loading. */
    const std::string& getError() const noexcept { return error; }

private:
    void* handle = nullptr;
    EntryFunction entry = nullptr;
    std::string error;

    VstModule (const VstModule&) = delete;
    VstModule& operator= (const VstModule&) = delete;
};

/**
    A minimal VST 2.4 host around one plug-in instance: it creates the instance through the entry
    point, drives it only through the binary interface and answers the plug-in's callbacks the way
    a sequencer does, recording what the plug-in reports.
*/
class VstHost
{
public:
    /** One report of the plug-in about a parameter slot. */
    struct ParameterReport
    {
        enum Kind { automate, beginEdit, endEdit };
        Kind kind;
        int index;
        float value;
    };

    /** Creates an instance through the module's entry point and opens it. */
    explicit VstHost (const VstModule& module);

    /** Stops processing when needed and closes the instance. */
    ~VstHost();

    /** The instance, or null when the entry point refused to make one. */
    vst2::AEffect* getEffect() const noexcept    { return effect; }

    vst2::VstIntPtr dispatch (int opcode, int index = 0, vst2::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** Calls a text opcode with a generous buffer and returns what the plug-in wrote. */
    std::string getText (int opcode, int index = 0);

    /** The slot whose parameter has this name, or -1. */
    int findSlot (const std::string& parameterName);

    /** Tells the instance the rate and block size, then switches it on and starts processing. */
    void resume (double sampleRate, int blockSize);

    /** Stops processing and switches the instance off. */
    void suspend();

    /** Calls processReplacing with channel arrays as wide as the instance's pin counts. */
    void process (float** inputs, float** outputs, int numSamples);

    /** Delivers MIDI events for the next process call, as effProcessEvents. */
    vst2::VstIntPtr sendEvents (const std::vector<vst2::VstMidiEvent>& events);

    /** The instance's whole state as the host stores it in a project (effGetChunk, bank). */
    std::vector<uint8_t> getChunk();

    /** Gives a stored state back (effSetChunk, bank). */
    void setChunk (const std::vector<uint8_t>& chunk);

    float getParameter (int index)               { return effect->getParameter (effect, index); }
    void setParameter (int index, float value)   { effect->setParameter (effect, index, value); }

    /** Takes the parameter reports received so far, oldest first. */
    std::vector<ParameterReport> takeParameterReports();

    /** How often the plug-in called the host with this opcode. */
    int getCallCount (int opcode) const;

    /** The flags the plug-in asked for in its last audioMasterGetTime call. */
    vst2::VstIntPtr getLastRequestedTimeFlags() const noexcept  { return lastRequestedTimeFlags.load(); }

    /** The transport the host reports; the plug-in reads it through audioMasterGetTime. */
    vst2::VstTimeInfo& getTimeInfo() noexcept    { return *timeInfo; }

    /** What audioMasterGetCurrentProcessLevel answers. */
    std::atomic<int> processLevel { vst2::kVstProcessLevelRealtime };

    /** The capability queries the plug-in made through audioMasterCanDo. */
    std::vector<std::string> getCanDoQueries() const;

    /** The window sizes (width, height) the plug-in asked for since the last call. */
    std::vector<std::pair<int, int>> takeSizeWindowRequests();

    /** A time info with every valid flag set, SMPTE included, for a playing transport. */
    static vst2::VstTimeInfo makeFullTimeInfo (double sampleRate);

private:
    static vst2::VstIntPtr hostCallback (vst2::AEffect*, vst2::VstInt32 opcode, vst2::VstInt32 index,
                                         vst2::VstIntPtr value, void* ptr, float opt);
    vst2::VstIntPtr handleCallback (int opcode, int index, vst2::VstIntPtr value, void* ptr, float opt);

    vst2::AEffect* effect = nullptr;
    bool running = false;
    double sampleRate = 44100.0;
    int blockSize = 512;

    // Heap-allocated at its exact size, so a plug-in reading past its end is caught by the sanitizer.
    std::unique_ptr<vst2::VstTimeInfo> timeInfo;
    std::atomic<vst2::VstIntPtr> lastRequestedTimeFlags { 0 };

    mutable std::mutex recordLock;
    std::vector<ParameterReport> parameterReports;
    std::vector<std::string> canDoQueries;
    std::vector<std::pair<int, int>> sizeWindowRequests;
    std::array<std::atomic<int>, 64> callCounts {};

    VstHost (const VstHost&) = delete;
    VstHost& operator= (const VstHost&) = delete;
};

/** Separate input and output channel buffers for a block, as a host keeps them. */
struct AudioBlock
{
    AudioBlock (int numChannels, int numSamples);

    /** Fills input channel c with a deterministic signal of the given amplitude. */
    void fillInput (int channel, float amplitude, float frequency = 0.031f);

    float** inputPointers()  { return inPtrs.data(); }
    float** outputPointers() { return outPtrs.data(); }

    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
};
}
