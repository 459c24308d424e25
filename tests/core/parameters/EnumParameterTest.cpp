/*
 * Tests a parameter that chooses among items split from semicolon text. Its index bounds follow
 * the item count, text either matches an item or is read as a normalised number, and new items
 * clamp the value.
 */
#include <gtest/gtest.h>
#include "core/parameters/EnumParameter.h"
#include "tests/core/CountingListener.h"

#include <memory>

TEST (EnumParameter, ItemsNamesAndNormalisedFallback)
{
    EnumParameter p (0, "Mode", "Low;Medium;High", "Medium");
    EXPECT_EQ (p.getMaximum(), 2);
    EXPECT_EQ (p.getIntValue(), 1);
    EXPECT_EQ (p.getValueString(), "Medium");

    p.setIntValue (2, false);
    EXPECT_EQ (p.getValueString(), "High");

    p.setValueFromString ("Low", false);
    EXPECT_EQ (p.getIntValue(), 0);

    // 0.9 is no item name, so it is read as a position: 0.9 of a maximum of 2 is 1.8, giving index
    // 2.
    p.setValueFromString ("0.9", false);
    EXPECT_EQ (p.getIntValue(), 2);

    // Names match case-sensitively, so "medium" falls to the numeric reading, which gives 0.
    p.setValueFromString ("medium", false);
    EXPECT_EQ (p.getIntValue(), 0);

    p.setNormalisedValue (0.5f, false);
    EXPECT_EQ (p.getValueString(), "Medium");
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.5f);
}

TEST (EnumParameter, SplittingKeepsEmptyItems)
{
    EnumParameter p (0, "Mode", "A;;B", "");
    ASSERT_EQ (p.getItems().size(), 3);
    EXPECT_EQ (p.getItems()[1], "");
    EXPECT_EQ (p.getMaximum(), 2);

    // With no items the maximum stays 1, and the text stays empty for any index.
    EnumParameter empty (1, "Nothing", "", "");
    EXPECT_EQ (empty.getItems().size(), 0);
    EXPECT_EQ (empty.getValueString(), "");
    EXPECT_EQ (empty.getMaximum(), 1);
    empty.setIntValue (1, false);
    EXPECT_EQ (empty.getValueString(), "");
}

TEST (EnumParameter, SetItemsFitsTheRangeAndNotifiesAMovedValue)
{
    EnumParameter p (0, "Mode", "A;B;C;D", "D");
    CountingListener listener;
    p.addListener (&listener);

    p.setItems ("A;B;C;D");
    EXPECT_EQ (listener.changes, 0);

    // The value at D, index 3, is clamped to the new maximum 1 and reads B, with one notification;
    // an identical item list sends none.
    p.setItems ("A;B");
    EXPECT_EQ (p.getMaximum(), 1);
    EXPECT_EQ (p.getValueString(), "B");
    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (p.getItemText(), "A;B");
}

TEST (EnumParameter, CloneKeepsItemsAndValue)
{
    EnumParameter p (26, "Quality", "Normal;Good;Better;Best", "Better");
    p.setAutomatable (true);
    std::unique_ptr<Parameter> copy (p.clone (100001, "Real-time Quality"));
    auto* e = dynamic_cast<EnumParameter*> (copy.get());
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getItems(), p.getItems());
    EXPECT_EQ (e->getValueString(), "Better");
    EXPECT_EQ (e->getMaximum(), 3);
    EXPECT_TRUE (e->isAutomatable());

    // The clone is independent of the original, and copyValueFrom then brings its value back into
    // the original.
    e->setValueFromString ("Best", false);
    EXPECT_EQ (p.getValueString(), "Better");
    p.copyValueFrom (*e, false);
    EXPECT_EQ (p.getValueString(), "Best");
}
