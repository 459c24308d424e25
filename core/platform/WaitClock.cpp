/*
 * The real clock behind WaitClock::system(): the framework's high-resolution millisecond counter
 * and a plain thread sleep, in one instance made on first use.
 */
#include "core/platform/WaitClock.h"

namespace
{
class SystemWaitClock final : public WaitClock
{
public:
    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
    void sleepMs (int milliseconds) override { juce::Thread::sleep (milliseconds); }
};
}

WaitClock& WaitClock::system()
{
    static SystemWaitClock clock;
    return clock;
}
