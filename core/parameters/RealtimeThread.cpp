/*
 * Keeps two per-thread flags. inScope is saved and restored by each Scope, so an inner Scope's end
 * leaves an outer one in force; processesAudio, once set, stays set for that thread.
 */
#include "core/parameters/RealtimeThread.h"

#include <juce_events/juce_events.h>

namespace
{
thread_local bool inScope = false;
thread_local bool processesAudio = false;
}

bool RealtimeThread::isCurrent() noexcept
{
    if (inScope)
        return true;

    return processesAudio && ! juce::MessageManager::existsAndIsCurrentThread();
}

void RealtimeThread::markCurrent() noexcept
{
    processesAudio = true;
}

RealtimeThread::Scope::Scope() noexcept
    : wasInScope (inScope)
{
    inScope = true;
    processesAudio = true;
}

RealtimeThread::Scope::~Scope() noexcept
{
    inScope = wasInScope;
}
