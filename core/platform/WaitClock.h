#pragma once

#include <juce_core/juce_core.h>

/** The time a bounded wait reads and the naps it takes: the system's, or, in a test, one that moves
    only when waited on, so a bound on a wait is shown without waiting it out. */
class WaitClock
{
public:
    virtual ~WaitClock() = default;

    /** Milliseconds from some fixed moment, never going back. */
    virtual double nowMs() = 0;
    /** Lets the time pass. */
    virtual void sleepMs (int milliseconds) = 0;

    /** The system's clock, shared by all. */
    static WaitClock& system();
};
