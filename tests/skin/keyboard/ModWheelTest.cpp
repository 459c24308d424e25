/*
 * After a drag on the wheel, it reads its minimum at once and the parameter reaches 0 on a later
 * turn of the message loop. The host still sees each gesture begun also ended.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/keyboard/ModWheel.h"

using namespace valtrune::test;
using namespace juce;

TEST (ModWheel, ReturnsToItsMinimumWhenReleased)
{
    FloatParameter mod (2, "Mod", 0.0f, 1.0f, 0.0f);
    HostView host (mod);
    ModWheel wheelControl;
    wheelControl.setSize (20, 60);
    wheelControl.connectToParameter (&mod);

    dragUp (wheelControl, 100);
    EXPECT_DOUBLE_EQ (wheelControl.getValue(), 0.0);
    runMessageLoopUntil ([&] { return mod.getNormalisedValue() == 0.0f; });

    EXPECT_FLOAT_EQ (mod.getNormalisedValue(), 0.0f);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}
