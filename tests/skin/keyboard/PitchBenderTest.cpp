/*
 * The pitch bender shows a 0-to-1 parameter as a value centred on 0, and springs back to that
 * middle when released. The spring-back writes the parameter in a gesture of its own.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/keyboard/PitchBender.h"

using namespace valtrune::test;
using namespace juce;

TEST (PitchBender, ShowsItsParameterAroundTheMiddle)
{
    FloatParameter bend (1, "Bend", 0.0f, 1.0f, 0.5f);
    PitchBender bender;
    bender.connectToParameter (&bend);
    // The default 0.5 reads 0, and 0.25 reads -0.5 below; both fit value = 2 × normalised − 1.
    EXPECT_DOUBLE_EQ (bender.getValue(), 0.0);

    bend.setNormalisedValue (0.25f, true);
    // The parameter's change reaches the control only on the message loop, so the test waits for
    // it.
    runMessageLoopUntil ([&] { return bender.getValue() < 0.0; });
    EXPECT_DOUBLE_EQ (bender.getValue(), -0.5);
}

// Released at +1, the bender springs back to the middle on a later turn of the message loop; the
// host sees the spring-back as an edit of its own.
TEST (PitchBender, SpringsBackToTheMiddleWhenReleased)
{
    FloatParameter bend (1, "Bend", 0.0f, 1.0f, 0.5f);
    HostView host (bend);
    TestSkin skin;
    auto bender = knobWithStrip<PitchBender> (skin, 21);
    bender->connectToParameter (&bend);

    bender->mouseDown (dragEvent (*bender, { 10, 300 }, { 10, 300 }));
    bender->mouseDrag (dragEvent (*bender, { 10, 300 }, { 10, 0 }));
    EXPECT_FLOAT_EQ (bend.getNormalisedValue(), 1.0f);
    // Of 21 frames, full bend shows the last, 20, and the middle shows frame 10 after release.
    EXPECT_EQ (frameShown (*bender), 20);

    bender->mouseUp (dragEvent (*bender, { 10, 300 }, { 10, 0 }));
    EXPECT_DOUBLE_EQ (bender->getValue(), 0.0);
    runMessageLoopUntil ([&] { return bend.getNormalisedValue() == 0.5f; });

    EXPECT_FLOAT_EQ (bend.getNormalisedValue(), 0.5f);
    EXPECT_EQ (frameShown (*bender), 10);
    // Two begins: one for the drag and one for the spring-back edit.
    EXPECT_EQ (host.count ("begin"), 2);
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}
