/*
 * Tests four two-state parameter kinds, bool, state, logic and answer, that share one numeric
 * behaviour but read and write different words. Each kind must read back the words it writes, and
 * its clone must keep both its type and its value.
 */
#include <gtest/gtest.h>
#include "core/parameters/AnswerParameter.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/LogicParameter.h"
#include "core/parameters/StateParameter.h"
#include "tests/core/CountingListener.h"

#include <limits>
#include <memory>

TEST (BoolParameter, TextParsingPerKind)
{
    // Bool and answer words match case-sensitively, so "Yes", "TRUE" and "YES" stay off, while
    // state accepts "ON" and "Off"; numeric text reads as on for 0.7 and 1 and as off for 0.2 and
    // 0.4.
    const struct { const char* kind; const char* text; bool on; } cases[] = {
        { "bool",   "yes",   true  }, { "bool",   "Yes",  false }, { "bool",   "on",   true },
        { "bool",   "true",  true  }, { "bool",   "0.7",  true  }, { "bool",   "0.2",  false },
        { "bool",   "TRUE",  false }, { "bool",   "1",    true  }, { "bool",   "off",  false },
        { "state",  "ON",    true  }, { "state",  "Off",  false }, { "state",  "yes",  true },
        { "logic",  "1",     true  }, { "logic",  "true", true  }, { "logic",  "0.4",  false },
        { "answer", "yes",   true  }, { "answer", "YES",  false }, { "answer", "on",   true },
    };

    for (const auto& c : cases)
    {
        const juce::String kind (c.kind);
        std::unique_ptr<Parameter> p;

        // Each parameter starts at the opposite of the expected result, and an assertion checks
        // this first, so a parse that changes nothing cannot pass.
        if (kind == "bool")        p = std::make_unique<BoolParameter> (0, "B", c.on ? "false" : "true");
        else if (kind == "state")  p = std::make_unique<StateParameter> (0, "B", c.on ? "false" : "true");
        else if (kind == "logic")  p = std::make_unique<LogicParameter> (0, "B", c.on ? "false" : "true");
        else                       p = std::make_unique<AnswerParameter> (0, "B", c.on ? "false" : "true");

        ASSERT_NE (p->getBoolValue(), c.on);
        p->setValueFromString (c.text, false);
        EXPECT_EQ (p->getBoolValue(), c.on) << c.kind << " '" << c.text << "'";
    }
}

TEST (BoolParameter, ValueWordsPerKindRoundTrip)
{
    BoolParameter b (0, "B", "1");
    StateParameter s (1, "S", "on");
    LogicParameter l (2, "L", "1");
    AnswerParameter a (3, "A", "yes");

    // The written words differ per kind: true, On, 1 and yes here, and Off and no once set false.
    EXPECT_EQ (b.getValueString(), "true");
    EXPECT_EQ (s.getValueString(), "On");
    EXPECT_EQ (l.getValueString(), "1");
    EXPECT_EQ (a.getValueString(), "yes");

    for (Parameter* p : std::initializer_list<Parameter*> { &b, &s, &l, &a })
    {
        EXPECT_TRUE (p->getBoolValue());
        EXPECT_EQ (p->getValue(), 1.0f);
        EXPECT_EQ (p->getNormalisedValue(), 1.0f);
        EXPECT_EQ (p->getIntValue(), 1);
        EXPECT_TRUE (p->getValueAsVar().isBool());

        // Writes the off word, sets the value on, then reads the word back, so each kind must
        // parse its own output.
        p->setBoolValue (false, false);
        const auto text = p->getValueString();
        p->setBoolValue (true, false);
        p->setValueFromString (text, false);
        EXPECT_FALSE (p->getBoolValue()) << text;

        std::unique_ptr<Parameter> copy (p->clone (9, "Copy"));
        EXPECT_EQ (typeid (*copy), typeid (*p));
        EXPECT_EQ (copy->getValueString(), text);
    }

    EXPECT_EQ (s.getValueString(), "Off");
    EXPECT_EQ (a.getValueString(), "no");
}

TEST (BoolParameter, NumericSettersAndNaN)
{
    BoolParameter p (0, "B", "false");
    CountingListener listener;
    p.addListener (&listener);

    // NaN through either setter changes nothing and notifies no one.
    p.setValue (std::numeric_limits<float>::quiet_NaN(), true);
    p.setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FALSE (p.getBoolValue());
    EXPECT_EQ (listener.changes, 0);

    // -0.1 through the plain setter turns the value on, but 0.49 through the normalised setter
    // turns it off.
    p.setValue (-0.1f, true);
    EXPECT_TRUE (p.getBoolValue());
    p.setNormalisedValue (0.49f, true);
    EXPECT_FALSE (p.getBoolValue());
    p.setIntValue (3, true);
    EXPECT_TRUE (p.getBoolValue());
    // Repeating 3 changes nothing, so there are three notifications in all.
    p.setIntValue (3, true);
    EXPECT_EQ (listener.changes, 3);
}
