#pragma once

// The plug-in interface as a host sees it. Kept in a namespace of its own, as the plug-in's wrapper
// does, so the interface's plain C names cannot clash with anything in the tests.
namespace vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

// Host-side constants the shared headers leave out because the plug-in never uses them.
enum HostOnlyOpcodes
{
    effStartProcess = 71,
    effStopProcess = 72
};

enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4
};
}
