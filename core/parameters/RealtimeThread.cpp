#include "core/parameters/RealtimeThread.h"

namespace
{
thread_local bool realtime = false;
}

bool RealtimeThread::isCurrent() noexcept
{
    return realtime;
}

RealtimeThread::Scope::Scope() noexcept
    : wasRealtime (realtime)
{
    realtime = true;
}

RealtimeThread::Scope::~Scope() noexcept
{
    realtime = wasRealtime;
}
