/*
 * Tests BlinkingComponent's timer toggle through a subclass that logs isBlinkOn at each
 * blinkStateChanged, so the phase order and the silence after stopBlinking can be read once the
 * message loop has run.
 */
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"
#include "core/binding/BlinkingComponent.h"

using namespace valtrune::test;

namespace
{
struct Blinker : public BlinkingComponent
{
    void blinkStateChanged() override { phases.push_back (isBlinkOn()); }
    std::vector<bool> phases;
};
}

TEST (BlinkingComponent, TogglesWhileRunningAndStopsOff)
{
    Blinker b;
    EXPECT_FALSE (b.isBlinking());
    EXPECT_FALSE (b.isBlinkOn());

    b.startBlinking (10);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return b.phases.size() >= 3; }));
    EXPECT_TRUE (b.phases[0]);
    EXPECT_FALSE (b.phases[1]);
    EXPECT_TRUE (b.phases[2]);

    b.stopBlinking();
    EXPECT_FALSE (b.isBlinking());
    EXPECT_FALSE (b.isBlinkOn());
    const auto count = b.phases.size();
    // 40 ms covers four 10 ms periods, so a timer still running would add phases.
    runMessageLoopFor (40);
    EXPECT_EQ (b.phases.size(), count);
}
