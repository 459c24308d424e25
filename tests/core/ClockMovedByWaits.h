#pragma once

#include "core/platform/WaitClock.h"

/** A clock that moves only when waited on: a wait runs its whole length at once, and the test
    reads how long it was. */
struct ClockMovedByWaits final : WaitClock
{
    double nowMs() override { return now; }
    void sleepMs (int milliseconds) override { now += milliseconds; waitedMs += milliseconds; }

    double now = 1.0e6;
    double waitedMs = 0;
};
