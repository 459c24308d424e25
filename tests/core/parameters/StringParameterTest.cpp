/*
 * Checks a parameter that holds text. Its numeric readings come from the text's leading number,
 * and its numeric setters write the number back as text. Notification happens only when the text
 * changes, compared case-sensitively. Copying from another parameter and cloning both carry the
 * text.
 */
#include <gtest/gtest.h>
#include "core/parameters/FloatParameter.h"
#include "core/parameters/StringParameter.h"
#include "tests/core/CountingListener.h"

#include <memory>

TEST (StringParameter, HoldsTextAndReadsLeadingNumbers)
{
    StringParameter p (100000, "Preset Name", "Init");
    EXPECT_EQ (p.getValueString(), "Init");
    EXPECT_EQ (p.getValue(), 0.0f);
    EXPECT_TRUE (p.getValueAsVar().isString());

    // "2.5 dB" reads as 2.5, the integer reading is 2, and the normalised reading is 1.0.
    p.setValueFromString ("2.5 dB", false);
    EXPECT_EQ (p.getValue(), 2.5f);
    EXPECT_EQ (p.getIntValue(), 2);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    // The normalised setter writes its number as given: 1.5 gives "1.5".
    p.setNormalisedValue (1.5f, false);
    EXPECT_EQ (p.getValueString(), "1.5");

    p.setIntValue (-3, false);
    EXPECT_EQ (p.getValueString(), "-3");

    p.setBoolValue (true, false);
    EXPECT_EQ (p.getValueString(), "true");
    EXPECT_TRUE (p.getBoolValue());
    p.setBoolValue (false, false);
    EXPECT_FALSE (p.getBoolValue());

    // The text "nan" reads as the value 0.
    p.setValueFromString ("nan", false);
    EXPECT_EQ (p.getValue(), 0.0f);
}

TEST (StringParameter, SameTextDoesNotNotifyAndCaseMatters)
{
    StringParameter p (0, "Name", "Init");
    CountingListener listener;
    p.addListener (&listener);

    p.setValueFromString ("Init", true);
    EXPECT_EQ (listener.changes, 0);
    p.setValueFromString ("init", true);
    EXPECT_EQ (listener.changes, 1);

    FloatParameter f (1, "Level", 0.0f, 10.0f, 2.5f);
    // Copying takes the float parameter's value string "2.5" and counts as one change.
    p.copyValueFrom (f, true);
    EXPECT_EQ (p.getValueString(), "2.5");
    EXPECT_EQ (listener.changes, 2);

    std::unique_ptr<Parameter> copy (p.clone (5, "Copy"));
    ASSERT_NE (dynamic_cast<StringParameter*> (copy.get()), nullptr);
    EXPECT_EQ (copy->getValueString(), "2.5");
}
