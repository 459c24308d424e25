/*
 * Tests how the float parameter keeps its plain value and normalised position in step. Bounds are
 * ordered, every setter clamps, NaN is refused without notice, and infinity clamps. Only real
 * changes notify, even when threads race to set one value.
 */
#include <gtest/gtest.h>
#include "core/parameters/FloatParameter.h"
#include "core/parameters/Parameter.h"
#include "tests/core/CountingListener.h"

#include <atomic>
#include <limits>
#include <thread>
#include <vector>
#include <memory>

TEST (FloatParameter, BoundsAreOrderedAndTheDefaultClamped)
{
    // The bounds come in as 10 then 0 and are ordered to 0..10; the default 25 is clamped to 10,
    // which is normalised 1.
    FloatParameter p (0, "Level", 10.0f, 0.0f, 25.0f);
    EXPECT_EQ (p.getMinimum(), 0.0f);
    EXPECT_EQ (p.getMaximum(), 10.0f);
    EXPECT_EQ (p.getValue(), 10.0f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    // Position is (value - min) / range, so (6 + 12) / 24 = 0.75.
    FloatParameter q (0, "Level", -12.0f, 12.0f, 6.0f);
    EXPECT_FLOAT_EQ (q.getNormalisedValue(), 0.75f);
}

TEST (FloatParameter, SettersClampValueAndNormalisedTogether)
{
    FloatParameter p (0, "Level", -10.0f, 30.0f, 0.0f);

    p.setValue (100.0f, false);
    EXPECT_EQ (p.getValue(), 30.0f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    p.setNormalisedValue (1.5f, false);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    p.setNormalisedValue (-0.5f, false);
    EXPECT_EQ (p.getValue(), -10.0f);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);

    // Normalised 0.5 maps linearly to -10 + 0.5 × 40 = 10.
    p.setNormalisedValue (0.5f, false);
    EXPECT_FLOAT_EQ (p.getValue(), 10.0f);

    p.setIntValue (-7, false);
    EXPECT_EQ (p.getValue(), -7.0f);
    EXPECT_EQ (p.getIntValue(), -7);

    // The integer reading truncates toward zero, so -7.9 gives -7.
    p.setValue (-7.9f, false);
    EXPECT_EQ (p.getIntValue(), -7);

    // True sets the maximum and false the minimum, not 1 and 0.
    p.setBoolValue (true, false);
    EXPECT_TRUE (p.getBoolValue());
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_EQ (p.getValue(), 30.0f);

    p.setBoolValue (false, false);
    EXPECT_FALSE (p.getBoolValue());
    EXPECT_EQ (p.getValue(), -10.0f);
}

TEST (FloatParameter, TextRoundTripsThroughThePlainForm)
{
    FloatParameter p (0, "Level", 0.0f, 100.0f, 0.0f);

    p.setValueFromString ("12.5", false);
    EXPECT_EQ (p.getValue(), 12.5f);
    EXPECT_EQ (p.getValueString(), "12.5");

    p.setValueFromString ("40", false);
    EXPECT_EQ (p.getValueString(), "40");
    EXPECT_TRUE (p.getValueAsVar().isDouble());
    EXPECT_EQ ((double) p.getValueAsVar(), 40.0);

    // Unreadable text sets 0, which is within range here; 250 is clamped to 100.
    p.setValueFromString ("garbage", false);
    EXPECT_EQ (p.getValue(), 0.0f);

    p.setValueFromString ("250", false);
    EXPECT_EQ (p.getValue(), 100.0f);
}

TEST (FloatParameter, NaNNeverEntersAndInfinityClamps)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    FloatParameter p (0, "Level", 0.0f, 10.0f, 4.0f);
    CountingListener listener;
    p.addListener (&listener);

    // NaN from any setter, text included, leaves the value at 4 and sends nothing; infinities
    // clamp to the bounds, and each counts as a change.
    p.setValue (nan, true);
    p.setNormalisedValue (nan, true);
    p.setValueFromString ("nan", true);
    EXPECT_EQ (p.getValue(), 4.0f);
    EXPECT_EQ (listener.changes, 0);

    p.setValue (std::numeric_limits<float>::infinity(), true);
    EXPECT_EQ (p.getValue(), 10.0f);
    p.setValueFromString ("-inf", true);
    EXPECT_EQ (p.getValue(), 0.0f);
    EXPECT_EQ (listener.changes, 2);

    // A NaN default falls to the minimum.
    FloatParameter nanDefault (0, "Level", 0.0f, 10.0f, nan);
    EXPECT_EQ (nanDefault.getValue(), 0.0f);
}

TEST (FloatParameter, EqualBoundsGiveNormalisedZero)
{
    // With equal bounds the position is 0, and every setter lands on 5.
    FloatParameter p (0, "Fixed", 5.0f, 5.0f, 5.0f);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);

    p.setValue (7.0f, false);
    EXPECT_EQ (p.getValue(), 5.0f);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);

    p.setNormalisedValue (0.8f, false);
    EXPECT_EQ (p.getValue(), 5.0f);
}

TEST (FloatParameter, OnlyRealChangesNotifyAndMinusZeroEqualsZero)
{
    FloatParameter p (0, "Level", -1.0f, 1.0f, 0.0f);
    CountingListener listener;
    p.addListener (&listener);

    p.setValue (0.0f, true);
    // -0.0 compares equal to 0.0, and normalised 0.5 of -1..1 is 0 again, so neither notifies.
    p.setValue (-0.0f, true);
    p.setNormalisedValue (0.5f, true);
    EXPECT_EQ (listener.changes, 0);

    // A real change with notify false stays silent; only the 0.25 set with notify true counts.
    p.setValue (0.5f, false);
    EXPECT_EQ (listener.changes, 0);
    p.setValue (0.25f, true);
    EXPECT_EQ (listener.changes, 1);
}

TEST (FloatParameter, CloneKeepsKindBoundsAndValue)
{
    FloatParameter p (4, "Gain", 0.0f, 8.0f, 2.0f);
    p.setUnit (" dB");
    p.setFormat (Parameter::formatDecimal1);
    p.setAutomatable (true);
    p.setValue (6.0f, false);

    // The clone keeps bounds, value, format and the automatable flag, but its unit comes back
    // empty.
    std::unique_ptr<Parameter> copy (p.clone (100004, "Gain Copy"));
    auto* f = dynamic_cast<FloatParameter*> (copy.get());
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->getIndex(), 100004);
    EXPECT_EQ (f->getName(), "Gain Copy");
    EXPECT_EQ (f->getMinimum(), 0.0f);
    EXPECT_EQ (f->getMaximum(), 8.0f);
    EXPECT_EQ (f->getValue(), 6.0f);
    EXPECT_EQ (f->getNormalisedValue(), 0.75f);
    EXPECT_EQ (f->getFormat(), Parameter::formatDecimal1);
    EXPECT_TRUE (f->isAutomatable());
    EXPECT_EQ (f->getUnit(), "");
}

TEST (FloatParameter, CopyValueFromReadsTheOtherPlainValue)
{
    FloatParameter source (0, "A", 0.0f, 100.0f, 80.0f);
    FloatParameter destination (1, "B", 0.0f, 50.0f, 0.0f);
    // The plain value 80 is copied and clamped to 50; copying the normalised position would have
    // given 40.
    destination.copyValueFrom (source, false);
    EXPECT_EQ (destination.getValue(), 50.0f);
}

TEST (FloatParameter, OfThreadsSettingTheSameValueAtOnceOnlyOneNotifies)
{
    FloatParameter p (0, "Level", 0.0f, 1.0f, 0.0f);
    std::atomic<int> changes { 0 };

    struct Counter : Parameter::Listener
    {
        explicit Counter (std::atomic<int>& c) : count (c) {}
        void parameterChanged (Parameter*) override { ++count; }
        std::atomic<int>& count;
    } counter (changes);

    p.addListener (&counter);

    // Targets alternate between 1 and 0, so each round is one real change; four threads set it at
    // once, and exactly one notification per round gives 50.
    for (int round = 0; round < 50; ++round)
    {
        const float target = (float) (round % 2 == 0 ? 1 : 0);
        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&p, target] { p.setValue (target, true); });

        for (auto& t : threads)
            t.join();
    }

    EXPECT_EQ (changes.load(), 50);
}
