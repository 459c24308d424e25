// VST 2.4 plug-in interface: the effect record, its callbacks and the plug-in opcodes.
// Written from the published binary interface (LP64, natural alignment). JUCE includes this
// file inside its own namespace, so it includes nothing itself.
#pragma once

// Declares the binary contract between host and plug-in: the host calls the plug-in through an
// AEffect's function pointers, the dispatcher taking an AEffectOpcodes number with index, value,
// pointer and float arguments, and the plug-in calls the host through an audioMasterCallback of
// the same shape with an AudioMasterOpcodes number. Every size, field order and enum value is
// fixed by that contract.
#define kVstVersion 2400

typedef int VstInt32;
typedef long VstIntPtr;   // pointer sized on LP64

struct AEffect;

typedef VstIntPtr (*audioMasterCallback) (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (*AEffectDispatcherProc) (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
typedef void (*AEffectProcessProc) (AEffect*, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc) (AEffect*, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc) (AEffect*, VstInt32 index, float value);
typedef float (*AEffectGetParameterProc) (AEffect*, VstInt32 index);

enum
{
    kEffectMagic = 0x56737450   // 'VstP'
};

// With 8-byte pointers and longs, padding follows magic and flags, putting dispatcher at offset 8,
// resvd1 at 64, object at 96, processReplacing at 120 and future at 136, for 192 bytes in all;
// moving or adding a field shifts every offset after it.
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Single bits combined with OR into AEffect::flags; the bits between them are not named here, so
// test a flag with AND rather than comparing the whole word.
enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// The numbers are the wire values and skip some, such as 9 and 16 to 18; each name keeps its
// explicit value, so a new one needs its own rather than a position.
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effGetCurrentMidiProgram = 63,
    effGetSpeakerArrangement = 69,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

// JUCE names the host opcode type this way.
typedef AudioMasterOpcodes AudioMasterOpcodesX;

// Four 16-bit values, 8 bytes without padding; width is right minus left, height bottom minus top.
struct ERect
{
    short top, left, bottom, right;
};
