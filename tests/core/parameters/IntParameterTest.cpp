/*
 * Tests the integer parameter: plain floats truncate, positions round, and every value clamps to
 * the bounds. NaN is refused silently, and huge or infinite input saturates. Bounds can move
 * later, with a reclamp that notifies.
 */
#include <gtest/gtest.h>
#include "core/parameters/FloatParameter.h"
#include "core/parameters/IntParameter.h"
#include "tests/core/CountingListener.h"

#include <limits>
#include <memory>

TEST (IntParameter, SettersRoundTruncateAndClamp)
{
    IntParameter p (0, "Steps", 0, 10, 4);

    // 0.25 of 0..10 is 2.5, which rounds to 3, while the plain 7.9 truncates to 7.
    p.setNormalisedValue (0.25f, false);
    EXPECT_EQ (p.getIntValue(), 3);

    p.setValue (7.9f, false);
    EXPECT_EQ (p.getIntValue(), 7);

    p.setValue (-3.0f, false);
    EXPECT_EQ (p.getIntValue(), 0);

    p.setIntValue (42, false);
    EXPECT_EQ (p.getIntValue(), 10);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    // 6 in 0..10 gives position 0.6, and the value reads back as an int var.
    p.setValueFromString ("6", false);
    EXPECT_EQ (p.getValueString(), "6");
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.6f);
    EXPECT_TRUE (p.getValueAsVar().isInt());

    // Text beyond the int range clamps to the maximum.
    p.setValueFromString ("99999999999", false);
    EXPECT_EQ (p.getIntValue(), 10);

    // False sets the minimum and true sets the maximum.
    p.setBoolValue (false, false);
    EXPECT_EQ (p.getIntValue(), 0);
    p.setBoolValue (true, false);
    EXPECT_EQ (p.getIntValue(), 10);
}

TEST (IntParameter, BoolReadingIsAboutTheMinimumNotZero)
{
    // The bool reading is off at the minimum -2 and on at 0, so it is not a test against zero.
    IntParameter p (0, "Octave", -2, 2, -2);
    EXPECT_FALSE (p.getBoolValue());
    p.setIntValue (0, false);
    EXPECT_TRUE (p.getBoolValue());
}

TEST (IntParameter, OutOfRangeAndNaNFloatsNeverConvertUnclamped)
{
    IntParameter p (0, "Steps", -5, 5, 1);
    CountingListener listener;
    p.addListener (&listener);

    p.setValue (std::numeric_limits<float>::quiet_NaN(), true);
    p.setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ (p.getIntValue(), 1);
    EXPECT_EQ (listener.changes, 0);

    // Huge and infinite floats land on the bounds, 5 and -5.
    p.setValue (1.0e30f, false);
    EXPECT_EQ (p.getIntValue(), 5);
    p.setValue (-std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ (p.getIntValue(), -5);

    // A float parameter's integer reading saturates at the int maximum, and copying it into -5..5
    // gives 5.
    FloatParameter huge (1, "Huge", -1.0e20f, 1.0e20f, 1.0e20f);
    EXPECT_EQ (huge.getIntValue(), std::numeric_limits<int>::max());
    p.copyValueFrom (huge, false);
    EXPECT_EQ (p.getIntValue(), 5);

    // Across the whole int range, the ends of travel give the exact int extremes.
    IntParameter wide (2, "Wide", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    wide.setNormalisedValue (1.0f, false);
    EXPECT_EQ (wide.getIntValue(), std::numeric_limits<int>::max());
    wide.setNormalisedValue (0.0f, false);
    EXPECT_EQ (wide.getIntValue(), std::numeric_limits<int>::min());
}

TEST (IntParameter, EqualBoundsGiveNormalisedZero)
{
    IntParameter p (0, "Fixed", 3, 3, 3);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);
    p.setNormalisedValue (1.0f, false);
    EXPECT_EQ (p.getIntValue(), 3);
}

TEST (IntParameter, MovingBoundsReclampsWithNotification)
{
    IntParameter p (0, "Steps", 0, 10, 8);
    CountingListener listener;
    p.addListener (&listener);

    // Bound moves that cross the other bound or change nothing are ignored without notice.
    p.setMaximum (-1);     // below the minimum: ignored
    p.setMaximum (10);     // unchanged: ignored
    p.setMinimum (11);     // above the maximum: ignored
    EXPECT_EQ (p.getMinimum(), 0);
    EXPECT_EQ (p.getMaximum(), 10);
    EXPECT_EQ (listener.changes, 0);

    // Lowering the maximum to 5 pulls 8 down and notifies; raising the minimum to 2 leaves 5 and
    // sends nothing.
    p.setMaximum (5);
    EXPECT_EQ (p.getIntValue(), 5);
    EXPECT_EQ (listener.changes, 1);

    p.setMinimum (2);
    EXPECT_EQ (p.getIntValue(), 5);
    EXPECT_EQ (listener.changes, 1);
}

TEST (IntParameter, CloneKeepsBoundsAndValue)
{
    IntParameter p (3, "Steps", 2, 9, 7);
    // The clone takes the new index and name but keeps the bounds and value.
    std::unique_ptr<Parameter> copy (p.clone (7, "Other"));
    auto* i = dynamic_cast<IntParameter*> (copy.get());
    ASSERT_NE (i, nullptr);
    EXPECT_EQ (i->getMinimum(), 2);
    EXPECT_EQ (i->getMaximum(), 9);
    EXPECT_EQ (i->getIntValue(), 7);
    EXPECT_EQ (i->getName(), "Other");
}
