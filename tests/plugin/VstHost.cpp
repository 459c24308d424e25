/*
 * Loads a plug-in module with dlopen and looks up its VSTPluginMain entry, then lets a VstHost
 * create and drive one plug-in instance through it. The host hands the entry point its static
 * callback, which finds the instance through the effect's user field, or through a global pointer
 * while the entry point is still running. Tests call resume, process and suspend in that order,
 * and read what the plug-in reported (parameter edits, window sizes, capability queries) through
 * take and get methods that share one lock with the callback. AudioBlock owns per-channel sample
 * buffers and the pointer arrays that processReplacing expects.
 */
#include "tests/plugin/VstHost.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <utility>

namespace valtrune::test
{
namespace
{
// Callbacks can arrive while the entry point runs, before the instance is known to us.
std::atomic<VstHost*> hostBeingCreated { nullptr };

// Answers 1 only for an exact match with one of these strings; any other capability, including one
// that differs only in case, gets 0.
bool hostCanDo (const char* text)
{
    static const char* const supported[] = { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                             "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow",
                                             "startStopProcess", "supplyIdle" };
    for (auto* s : supported)
        if (std::strcmp (s, text) == 0)
            return true;

    return false;
}
}

//==============================================================================
VstModule::VstModule (const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so a missing symbol fails here rather than on a
    // later call; RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* message = dlerror();
        error = message != nullptr ? message : "dlopen failed";
        return;
    }

    // When the symbol is absent, entry stays null and error holds the reason; callers check
    // getEntry before making a host.
    entry = reinterpret_cast<EntryFunction> (dlsym (handle, "VSTPluginMain"));

    if (entry == nullptr)
        error = "no VSTPluginMain in " + path;
}

VstModule::~VstModule()
{
    if (handle != nullptr)
        dlclose (handle);
}

//==============================================================================
VstHost::VstHost (const VstModule& module)
    : timeInfo (std::make_unique<vst2::VstTimeInfo> (makeFullTimeInfo (sampleRate)))
{
    for (auto& c : callCounts)
        c = 0;

    if (module.getEntry() == nullptr)
        return;

    // Callbacks made during the entry point carry an effect whose user field is not yet set, so
    // hostCallback falls back to this pointer.
    hostBeingCreated = this;
    effect = module.getEntry() (&VstHost::hostCallback);

    if (effect != nullptr)
    {
        // From here on, callbacks find this host through the effect itself.
        effect->user = this;
        dispatch (vst2::effOpen);
    }

    // Cleared so that later callbacks with no user field are not routed to this host.
    hostBeingCreated = nullptr;
}

VstHost::~VstHost()
{
    if (effect == nullptr)
        return;

    // Stopping first means the plug-in sees stop-process and mains-off before effClose.
    if (running)
        suspend();

    // The plug-in deletes itself on effClose; the record must not be touched afterwards.
    dispatch (vst2::effClose);
    effect = nullptr;
}

vst2::VstIntPtr VstHost::dispatch (int opcode, int index, vst2::VstIntPtr value, void* ptr, float opt)
{
    // effect must be non-null; this forwards without checking.
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string VstHost::getText (int opcode, int index)
{
    // Plug-ins often write more than the interface's nominal lengths; hosts allow for it.
    char buffer[512] = {};
    dispatch (opcode, index, 0, buffer, 0.0f);
    // Forcing the last byte to zero keeps the string terminated even if the plug-in fills all 512
    // bytes.
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

int VstHost::findSlot (const std::string& parameterName)
{
    // Asks for each slot's name in turn and returns the first match, or -1 when no slot has that
    // name.
    for (int i = 0; i < effect->numParams; ++i)
        if (getText (vst2::effGetParamName, i) == parameterName)
            return i;
    return -1;
}

void VstHost::resume (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    *timeInfo = makeFullTimeInfo (sampleRate);

    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (vst2::effSetBlockSize, 0, blockSize);
    // Rate and block size go to the plug-in before mains-on, and processing starts only after it.
    dispatch (vst2::effMainsChanged, 0, 1);
    dispatch (vst2::effStartProcess);
    running = true;
}

void VstHost::suspend()
{
    // The reverse of resume's order: stop processing, then switch mains off.
    dispatch (vst2::effStopProcess);
    dispatch (vst2::effMainsChanged, 0, 0);
    running = false;
}

void VstHost::process (float** inputs, float** outputs, int numSamples)
{
    effect->processReplacing (effect, inputs, outputs, numSamples);
    timeInfo->samplePos += numSamples;
    // The division is done in double; for example, 512 samples at 44100 Hz and tempo 132 advance
    // ppqPos by about 0.0255.
    timeInfo->ppqPos += numSamples / sampleRate * timeInfo->tempo / 60.0;
}

vst2::VstIntPtr VstHost::sendEvents (const std::vector<vst2::VstMidiEvent>& events)
{
    // The interface declares two event pointers; a host allocates room for as many as it sends.
    const auto bytes = offsetof (vst2::VstEvents, events) + std::max<size_t> (2, events.size()) * sizeof (vst2::VstEvent*);
    std::vector<std::byte> storage (bytes);
    auto* list = reinterpret_cast<vst2::VstEvents*> (storage.data());
    list->numEvents = (vst2::VstInt32) events.size();
    list->reserved = 0;

    for (size_t i = 0; i < events.size(); ++i)
        list->events[i] = reinterpret_cast<vst2::VstEvent*> (const_cast<vst2::VstMidiEvent*> (&events[i]));

    return dispatch (vst2::effProcessEvents, 0, 0, list);
}

std::vector<uint8_t> VstHost::getChunk()
{
    void* data = nullptr;
    // The plug-in writes a pointer to its own block into data and returns the block's size.
    const auto size = dispatch (vst2::effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    // The plug-in keeps the block only for a while; a host copies it at once.
    const auto* bytes = static_cast<const uint8_t*> (data);
    return { bytes, bytes + size };
}

void VstHost::setChunk (const std::vector<uint8_t>& chunk)
{
    // Passing a copy gives the dispatcher a writable buffer; an empty chunk is sent as a null
    // pointer.
    auto copy = chunk;
    dispatch (vst2::effSetChunk, 0, (vst2::VstIntPtr) copy.size(), copy.empty() ? nullptr : copy.data());
}

std::vector<VstHost::ParameterReport> VstHost::takeParameterReports()
{
    std::lock_guard<std::mutex> lock (recordLock);
    // Each report is handed out once; the list starts empty again for the next take.
    return std::exchange (parameterReports, {});
}

int VstHost::getCallCount (int opcode) const
{
    // Opcodes outside the counter array read as 0 instead of indexing past it.
    return opcode >= 0 && opcode < (int) callCounts.size() ? callCounts[(size_t) opcode].load() : 0;
}

std::vector<std::pair<int, int>> VstHost::takeSizeWindowRequests()
{
    std::lock_guard<std::mutex> lock (recordLock);
    return std::exchange (sizeWindowRequests, {});
}

std::vector<std::string> VstHost::getCanDoQueries() const
{
    std::lock_guard<std::mutex> lock (recordLock);
    return canDoQueries;
}

vst2::VstTimeInfo VstHost::makeFullTimeInfo (double rate)
{
    // Fills every field and sets every validity flag, so a plug-in that reads any part of the
    // transport gets a value.
    vst2::VstTimeInfo t {};
    t.samplePos = 0.0;
    t.sampleRate = rate;
    t.nanoSeconds = 1.5e12;
    t.ppqPos = 16.0;
    t.tempo = 132.0;
    t.barStartPos = 16.0;
    t.cycleStartPos = 8.0;
    t.cycleEndPos = 24.0;
    t.timeSigNumerator = 7;
    t.timeSigDenominator = 8;
    t.smpteOffset = 80 * 25 * 3;          // three seconds, in 1/80 frames
    t.smpteFrameRate = vst2::kVstSmpte25fps;
    t.samplesToNextClock = 12;
    t.flags = vst2::kVstTransportChanged | vst2::kVstTransportPlaying | vst2::kVstTransportCycleActive
            | vst2::kVstTransportRecording | vst2::kVstNanosValid | vst2::kVstPpqPosValid | vst2::kVstTempoValid
            | vst2::kVstBarsValid | vst2::kVstCyclePosValid | vst2::kVstTimeSigValid | vst2::kVstSmpteValid
            | vst2::kVstClockValid;
    return t;
}

vst2::VstIntPtr VstHost::hostCallback (vst2::AEffect* e, vst2::VstInt32 opcode, vst2::VstInt32 index,
                                       vst2::VstIntPtr value, void* ptr, float opt)
{
    // During the entry point the user field is still unset, so the host under construction is used
    // instead.
    auto* host = e != nullptr ? static_cast<VstHost*> (e->user) : nullptr;

    if (host == nullptr)
        host = hostBeingCreated.load();

    if (host == nullptr)
        return opcode == vst2::audioMasterVersion ? kVstVersion : 0;

    return host->handleCallback (opcode, index, value, ptr, opt);
}

vst2::VstIntPtr VstHost::handleCallback (int opcode, int index, vst2::VstIntPtr value, void* ptr, float opt)
{
    // Every in-range opcode is counted, including ones that the switch answers with 0.
    if (opcode >= 0 && opcode < (int) callCounts.size())
        ++callCounts[(size_t) opcode];

    switch (opcode)
    {
        case vst2::audioMasterVersion:
            return kVstVersion;

        case vst2::audioMasterAutomate:
        case vst2::audioMasterBeginEdit:
        case vst2::audioMasterEndEdit:
        {
            const auto kind = opcode == vst2::audioMasterAutomate ? ParameterReport::automate
                            : opcode == vst2::audioMasterBeginEdit ? ParameterReport::beginEdit
                                                                   : ParameterReport::endEdit;
            std::lock_guard<std::mutex> lock (recordLock);
            // index is the parameter slot; opt carries the value for automate reports.
            parameterReports.push_back ({ kind, index, opt });
            return 1;
        }

        case vst2::audioMasterGetTime:
            lastRequestedTimeFlags = value;
            // The pointer is to host-owned storage that stays valid until the host is destroyed;
            // process advances it.
            return reinterpret_cast<vst2::VstIntPtr> (timeInfo.get());

        case vst2::audioMasterGetCurrentProcessLevel:
            return processLevel.load();

        case vst2::audioMasterCanDo:
        {
            // A null query is answered 0 and is not recorded.
            const auto* text = static_cast<const char*> (ptr);
            if (text == nullptr)
                return 0;

            std::lock_guard<std::mutex> lock (recordLock);
            canDoQueries.emplace_back (text);
            return hostCanDo (text) ? 1 : 0;
        }

        case vst2::audioMasterSizeWindow:
        {
            std::lock_guard<std::mutex> lock (recordLock);
            // index is the requested width and value the height, the order tests compare against
            // the editor's width and height.
            sizeWindowRequests.push_back ({ index, (int) value });
            return 1;
        }

        case vst2::audioMasterWantMidi:
        case vst2::audioMasterIOChanged:
        case vst2::audioMasterUpdateDisplay:
            return 1;

        // Any other request is declined with 0.
        default:
            return 0;
    }
}

//==============================================================================
AudioBlock::AudioBlock (int numChannels, int numSamples)
    : in ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f)),
      out ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f))
{
    // These pointers into each channel's data stay valid as long as the channel vectors are not
    // resized.
    for (auto& c : in)  inPtrs.push_back (c.data());
    for (auto& c : out) outPtrs.push_back (c.data());
}

void AudioBlock::fillInput (int channel, float amplitude, float frequency)
{
    auto& c = in[(size_t) channel];
    // frequency is in radians per sample, and each channel is offset by 0.7 rad of phase; channel
    // 1 starts at amplitude × sin 0.7, about 0.644 × amplitude.
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = amplitude * std::sin (frequency * (float) i + 0.7f * (float) channel);
}
}
