/*
 * Tests the two binding bases that tie controls to parameters. Widget and Control only record what
 * ParameterController and GUIController call on them, so each test drives the base class directly
 * and then reads those logs. Change notifications arrive through the message loop, so the tests
 * run it before they check.
 */
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"
#include "core/parameters/BoolParameter.h"
#include "core/pluginbase/EventsMap.h"
#include "core/binding/GUIController.h"
#include "core/parameters/IntParameter.h"
#include "core/binding/ParameterController.h"
#include "core/parameters/ParameterManager.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// acceptsParameter turns away any parameter named "refused", which lets the test check that
// addParameter consults this filter before binding.
struct Widget : public ParameterController
{
    void parameterValueChanged (Parameter* p) override { seen.add (p); }
    void parameterAdded (Parameter* p) override { added.add (p); }
    bool acceptsParameter (Parameter* p) override { return p->getName() != "refused"; }
    Array<Parameter*> seen, added;
};

struct Control : public GUIController
{
    void parameterValueChanged (Parameter* p) override { seen.add (p); }
    // Each action is recorded as type|id|title, so the action parsing in configureBinding can be
    // compared as one string array.
    void addAction (const String& type, int id, const String& title) override { actions.add (type + "|" + String (id) + "|" + title); }
    Array<Parameter*> seen;
    StringArray actions;
};
}

TEST (ParameterController, BindsEachParameterOnceAndShowsItAtOnce)
{
    IntParameter a (1, "a", 0, 10, 3), b (2, "b", 0, 10, 4), refused (3, "refused", 0, 10, 0);
    Widget w;
    w.addParameter (&a);
    w.addParameter (&a);
    w.addParameter (nullptr);
    w.addParameter (&refused);
    w.addParameter (&b);

    // Five adds give two bindings: the repeated &a, nullptr and the refused parameter are each
    // dropped, and an index past the end gives nullptr.
    EXPECT_EQ (w.getNumParameters(), 2);
    EXPECT_EQ (w.getParameter (0), &a);
    EXPECT_EQ (w.getParameter (1), &b);
    EXPECT_EQ (w.getParameter (2), nullptr);
    EXPECT_EQ (w.added, (Array<Parameter*> { &a, &b }));
    // seen equals added, so each binding reports the parameter's value at once, before any message
    // loop runs.
    EXPECT_EQ (w.seen, (Array<Parameter*> { &a, &b }));
    EXPECT_TRUE (w.hasParameter (&a));
    EXPECT_FALSE (w.hasParameter (&refused));
    EXPECT_FALSE (w.hasParameter (nullptr));
}

TEST (ParameterController, FollowsChangesOnTheMessageThread)
{
    IntParameter a (1, "a", 0, 10, 3);
    Widget w;
    w.addParameter (&a);
    w.seen.clear();

    a.setIntValue (5, true);
    a.setIntValue (6, true);
    // setIntValue reports nothing synchronously; delivery waits for the message thread.
    EXPECT_TRUE (w.seen.isEmpty());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! w.seen.isEmpty(); }));
    runMessageLoopFor (10);
    EXPECT_EQ (w.seen.size(), 1); // one coalesced call per burst
}

TEST (ParameterController, SettersActOnTheGivenOrTheFirstBoundParameter)
{
    BoolParameter first (1, "first", "false"), second (2, "second", "false"), stranger (3, "stranger", "false");
    Widget w;
    w.setBoolValue (true, &first); // nothing bound yet
    EXPECT_FALSE (first.getBoolValue());

    w.addParameter (&first);
    w.addParameter (&second);

    w.setBoolValue (true, &second);
    EXPECT_TRUE (second.getBoolValue());
    EXPECT_FALSE (first.getBoolValue());

    // A parameter that is not bound is ignored as a target, and the first bound parameter is set
    // instead.
    w.setBoolValue (true, &stranger);
    EXPECT_TRUE (first.getBoolValue());
    EXPECT_FALSE (stranger.getBoolValue());

    IntParameter n (4, "n", 0, 10, 0);
    Widget other;
    other.addParameter (&n);
    other.setIntValue (7);
    EXPECT_EQ (n.getIntValue(), 7);
    // nullptr also falls back to the first bound parameter; a normalised 1.0 maps to the top of
    // n's 0..10 range.
    other.setNormalisedValue (nullptr, 1.0f);
    EXPECT_EQ (n.getIntValue(), 10);
}

TEST (ParameterController, LeavesItsParametersWhenDestroyed)
{
    struct CountingWidget : public ParameterController
    {
        explicit CountingWidget (int& c) : count (c) {}
        void parameterValueChanged (Parameter*) override { ++count; }
        int& count;
    };

    IntParameter a (1, "a", 0, 10, 3);
    int notifications = 0;
    {
        CountingWidget w (notifications);
        w.addParameter (&a);
    }
    // The baseline is taken after destruction, so any later rise would mean the destroyed widget
    // was still listening to a.
    const int atDestruction = notifications;
    a.setIntValue (8, true);
    runMessageLoopFor (10);
    EXPECT_EQ (notifications, atDestruction);
}

TEST (GUIController, UpdatingFlagKeepsItsOwnChangesFromComingBack)
{
    IntParameter a (1, "a", 0, 10, 3), b (2, "b", 0, 10, 3);
    Control c;
    c.connectToParameter (&a);
    c.connectToParameter (&a);
    EXPECT_EQ (c.seen.size(), 1);
    EXPECT_EQ (c.getParameter(), &a);

    // While updating is set, parameterChanged is dropped, so a control's own write to its
    // parameter does not come back into it.
    c.setUpdating (true);
    c.parameterChanged (&a);
    EXPECT_EQ (c.seen.size(), 1);
    c.setUpdating (false);
    c.parameterChanged (&a);
    EXPECT_EQ (c.seen.size(), 2);

    c.connectToParameter (&b);
    c.seen.clear();
    a.setIntValue (9, true);
    runMessageLoopFor (20);
    EXPECT_TRUE (c.seen.isEmpty()); // the old parameter was left
}

TEST (GUIController, ConfigureReadsResetLinksAndActions)
{
    ParameterManager parameters;
    auto* gain = parameters.addParameter (std::make_unique<IntParameter> (1, "Gain", 0, 10, 2));
    parameters.addParameter (std::make_unique<IntParameter> (2, "Tone", 0, 10, 2));
    EventsMap events;
    events.add ("NEXT PRESET", 1001);

    // Gain is the only link that is both spelt connectedTo and names an existing parameter. The
    // actions with an empty type or an unknown event are dropped, and the event name becomes the
    // title "Next preset". paramReset with a leading space still reads as false.
    auto xml = parseXML (R"(<Knob paramReset=" false">
        <LINKS>
            <link as="connectedto" param="Tone"/>
            <link as="connectedTo" param="Missing"/>
            <link as="connectedTo" param="Gain"/>
        </LINKS>
        <actions>
            <action type="click" event="NEXT PRESET"/>
            <action type="" event="NEXT PRESET"/>
            <action type="click" event="Unknown"/>
        </actions>
    </Knob>)");
    ASSERT_NE (xml, nullptr);

    Control c;
    c.configureBinding (*xml, &parameters, &events);
    EXPECT_FALSE (c.getParamReset());
    EXPECT_EQ (c.getParameter(), gain);
    EXPECT_EQ (c.actions, StringArray ("click|1001|Next preset"));

    Control defaults;
    // With no attributes, paramReset defaults to true and nothing is bound, even with a null
    // manager.
    defaults.configure (XmlElement ("Knob"), nullptr);
    EXPECT_TRUE (defaults.getParamReset());
    EXPECT_EQ (defaults.getParameter(), nullptr);
}

TEST (GUIController, ListenersAreKeptOnceEach)
{
    GUIController::Listener l1, l2;
    Control c;
    c.addListener (&l1);
    c.registerListener (&l1);
    c.addListener (nullptr);
    c.addListener (&l2);
    // Adding the same listener twice, through either method, keeps one entry, and nullptr is
    // ignored.
    EXPECT_EQ (c.getListeners().size(), 2);
}
