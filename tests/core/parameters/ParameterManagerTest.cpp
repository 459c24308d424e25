/*
 * Exercises the manager that builds parameters from an XML description. The root element carries
 * the application name, and each child element defines one parameter by index, name, type and
 * display attributes. The tests cover the kind each type name makes, which definitions are
 * skipped, lookups by index, position and name, value copying, listeners across all parameters,
 * change delivery from the audio thread, the default-value snapshot, the text-provider hook, and
 * loading from resource files. Helpers wrap parameter elements in a root and load them into a
 * manager.
 */
#include <gtest/gtest.h>
#include "core/parameters/AnswerParameter.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "core/parameters/LogicParameter.h"
#include "core/parameters/NoteParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/RealtimeThread.h"
#include "core/parameters/StateParameter.h"
#include "core/parameters/StringParameter.h"
#include "tests/support/TestSupport.h"
#include "tests/core/CountingListener.h"
#include "tests/core/ScopedResourceFolder.h"

#include <typeinfo>

namespace
{
// Parses the text and records a test failure if it is not well-formed XML; callers dereference the
// result.
std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
{
    auto e = juce::parseXML (text);
    EXPECT_NE (e, nullptr);
    return e;
}

// The closing tag uses only the root's first word, so attributes given in root stay out of it:
// "PluginParameters application=\"Test\"" closes as "</PluginParameters>".
ParameterManager& load (ParameterManager& manager, const juce::String& params,
                        const juce::String& root = "PluginParameters application=\"Test\"")
{
    manager.loadFromXml (*xml ("<" + root + ">" + params + "</" + root.upToFirstOccurrenceOf (" ", false, false) + ">"));
    return manager;
}
}

TEST (ParameterManager, MakesEveryKindFromItsTypeName)
{
    ParameterManager manager;
    // The element name matches without regard to case (PARAM at index 8 loads), but type names
    // match exactly: "Float" at index 9 is an unknown type and is skipped, while a missing type
    // makes a float.
    load (manager, R"(
        <param index="0" name="F" min="-10" max="10" value="2.5"/>
        <param index="1" name="I" type="int" min="2" max="9" value="4"/>
        <param index="2" name="B" type="bool" value="true"/>
        <param index="3" name="S" type="string" value="Hello"/>
        <param index="4" name="St" type="state" value="On"/>
        <param index="5" name="L" type="logic" value="1"/>
        <param index="6" name="A" type="answer" value="yes"/>
        <param index="7" name="E" type="enum" enum="Low;Medium;High" value="High"/>
        <PARAM index="8" name="N" type="note" value="C-5"/>
        <param index="9" name="X" type="Float"/>
        <param index="10" name="D"/>)");

    EXPECT_EQ (manager.getApplication(), "Test");
    // Eleven elements minus the skipped index 9 leaves 10.
    ASSERT_EQ (manager.getNumParameters(), 10);

    // A float without min, max or value gets the range 0..1 and the value 0 (index 10, checked
    // again below).
    const struct { int index; const std::type_info& type; const char* text; } cases[] = {
        { 0, typeid (FloatParameter),  "2.5" },
        { 1, typeid (IntParameter),    "4" },
        { 2, typeid (BoolParameter),   "true" },
        { 3, typeid (StringParameter), "Hello" },
        { 4, typeid (StateParameter),  "On" },
        { 5, typeid (LogicParameter),  "1" },
        { 6, typeid (AnswerParameter), "yes" },
        { 7, typeid (EnumParameter),   "High" },
        { 8, typeid (NoteParameter),   "C-5" },
        { 10, typeid (FloatParameter), "0" },
    };

    for (const auto& c : cases)
    {
        auto* p = manager.getParameter (c.index);
        ASSERT_NE (p, nullptr) << c.index;
        EXPECT_EQ (typeid (*p), c.type) << c.index;
        EXPECT_EQ (p->getValueString(), c.text) << c.index;
    }

    EXPECT_EQ (manager.getParameter (9), nullptr);

    auto* d = dynamic_cast<FloatParameter*> (manager.getParameter (10));
    EXPECT_EQ (d->getMinimum(), 0.0f);
    EXPECT_EQ (d->getMaximum(), 1.0f);

    auto* i = dynamic_cast<IntParameter*> (manager.getParameter (1));
    EXPECT_EQ (i->getMinimum(), 2);
    EXPECT_EQ (i->getMaximum(), 9);
}

TEST (ParameterManager, ReadsFlagsUnitAndFormat)
{
    ParameterManager manager;
    // auto and meta accept "yes", "True" and " 1", and the unit keeps its leading space. Format
    // names are case-sensitive, so "Decimal" gives 0, the default format.
    load (manager, R"(
        <param index="0" name="A" auto="yes" meta=" 1" unit=" dB" format="decimal.1"/>
        <param index="1" name="B" auto="True" format="Decimal"/>
        <param index="2" name="C" auto="no" meta="false" format="crossfade"/>
        <param index="3" name="D"/>)");

    auto* a = manager.getParameter (0);
    EXPECT_TRUE (a->isAutomatable());
    EXPECT_TRUE (a->isMeta());
    EXPECT_EQ (a->getUnit(), " dB");
    EXPECT_EQ (a->getFormat(), Parameter::formatDecimal1);

    EXPECT_TRUE (manager.getParameter (1)->isAutomatable());
    EXPECT_EQ (manager.getParameter (1)->getFormat(), 0);
    EXPECT_FALSE (manager.getParameter (2)->isAutomatable());
    EXPECT_FALSE (manager.getParameter (2)->isMeta());
    EXPECT_EQ (manager.getParameter (2)->getFormat(), Parameter::formatCrossfade);
    EXPECT_FALSE (manager.getParameter (3)->isAutomatable());
    // No text provider is set unless the manager's hook supplies one.
    EXPECT_EQ (manager.getParameter (3)->getTextProvider(), nullptr);
}

TEST (ParameterManager, SkipsIncompleteAndDuplicateDefinitions)
{
    ParameterManager manager;
    // The first definition of an index wins, and a name that is already used is refused as well.
    // Elements without an index or a name, with an unknown type, or with another tag are skipped.
    // Only "First" at 0 and "Last" at 5 remain.
    load (manager, R"(
        <param index="0" name="First"/>
        <param index="0" name="Second"/>
        <param index="1" name="First"/>
        <param index="2"/>
        <param name="NoIndex"/>
        <param index="3" name="Unknown" type="vector"/>
        <other index="4" name="Other"/>
        <param index="5" name="Last"/>)");

    EXPECT_EQ (manager.getNumParameters(), 2);
    EXPECT_EQ (manager.getParameterName (0), "First");
    EXPECT_EQ (manager.getParameterIndex ("Second"), -1);
    EXPECT_EQ (manager.getParameter (1), nullptr);
    // getParameterAt goes by position in the manager's list, not by index: position 1 holds index
    // 5, and out-of-range positions give null.
    EXPECT_EQ (manager.getParameterAt (1)->getName(), "Last");
    EXPECT_EQ (manager.getParameterAt (2), nullptr);
    EXPECT_EQ (manager.getParameterAt (-1), nullptr);
}

TEST (ParameterManager, ForeignRootOrReloadEmptiesTheManager)
{
    ParameterManager manager;
    load (manager, R"(<param index="0" name="A"/>)");
    EXPECT_EQ (manager.getNumParameters(), 1);

    // A root other than PluginParameters loads nothing and leaves the manager empty, yet its
    // application attribute is still taken.
    load (manager, R"(<param index="0" name="A"/>)", "Parameters application=\"Other\"");
    EXPECT_EQ (manager.getNumParameters(), 0);
    EXPECT_EQ (manager.getApplication(), "Other");
    EXPECT_EQ (manager.findParameterByName ("A"), nullptr);

    // The root name matches without regard to case, and a root without an application attribute
    // leaves the application empty.
    load (manager, R"(<param index="7" name="B"/>)", "pluginparameters");
    EXPECT_EQ (manager.getNumParameters(), 1);
    EXPECT_EQ (manager.getApplication(), "");
}

TEST (ParameterManager, AddParameterRefusesDuplicatesAndReturnsWhatItKept)
{
    ParameterManager manager;
    // addParameter takes ownership and returns the stored pointer, or null when it refuses.
    auto* added = manager.addParameter (std::make_unique<StringParameter> (100000, "Preset Name", "Init"));
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (manager.getParameter (100000), added);

    // Refused: an index already in use, a name already in use, and null.
    EXPECT_EQ (manager.addParameter (std::make_unique<StringParameter> (100000, "Other Name", "")), nullptr);
    EXPECT_EQ (manager.addParameter (std::make_unique<StringParameter> (100001, "Preset Name", "")), nullptr);
    EXPECT_EQ (manager.addParameter (nullptr), nullptr);

    // Handing back a parameter the manager already owns changes nothing and deletes nothing.
    EXPECT_EQ (manager.addParameter (std::unique_ptr<Parameter> (added)), nullptr);
    EXPECT_EQ (manager.getNumParameters(), 1);
    EXPECT_EQ (manager.findParameterByName ("Preset Name")->getValueString(), "Init");
}

TEST (ParameterManager, LookupsAndValueOperations)
{
    ParameterManager manager;
    load (manager, R"(
        <param index="3" name="Gain" min="0" max="10" value="5" unit=" dB"/>
        <param index="9" name="Copy" min="0" max="100" value="0"/>
        <param index="12" name="Mode" type="enum" enum="A;B;C" value="A"/>)");

    CountingListener listener;
    manager.addListener (9, &listener);
    manager.addListener (42, &listener);

    // Name lookup is case-sensitive; an index with no parameter gives -1 or empty text.
    EXPECT_EQ (manager.getParameterIndex ("Gain"), 3);
    EXPECT_EQ (manager.getParameterIndex ("gain"), -1);
    EXPECT_EQ (manager.getParameterName (4), "");
    EXPECT_EQ (manager.getValueString (3), "5");
    EXPECT_EQ (manager.getValueString (4), "");
    // The default text is the value string followed by the unit: "5" + " dB".
    EXPECT_EQ (manager.getParameterText (manager.getParameter (3)), "5 dB");

    // setParameterValue sets the value from text; an unknown index (99) is ignored.
    manager.setParameterValue (12, "C");
    EXPECT_EQ (manager.getValueString (12), "C");
    manager.setParameterValue (99, "C");

    // copyValue (destination, source) puts index 3's value into index 9 and notifies 9's listener
    // once. If either index is missing, nothing happens and the count stays 1.
    manager.copyValue (9, 3);
    EXPECT_EQ (manager.getValueString (9), "5");
    EXPECT_EQ (listener.changes, 1);
    manager.copyValue (9, 99);
    manager.copyValue (99, 3);
    EXPECT_EQ (listener.changes, 1);

    // For index 3, the base manager ignores no changes and shows the value.
    EXPECT_FALSE (manager.isChangeIgnored (3));
    EXPECT_TRUE (manager.isValueShown (3));
}

TEST (ParameterManager, ParametersInRangesFollowRangeThenIndexOrder)
{
    ParameterManager manager;
    load (manager, R"(
        <param index="5" name="E"/><param index="1" name="A"/><param index="3" name="C"/>
        <param index="100" name="X"/><param index="2" name="B"/>)");

    juce::StringArray names;
    // The list is read as begin/end pairs, and results are grouped by range in list order, then by
    // index within each range. The lone trailing 5 adds nothing, so E is missing.
    for (auto* p : manager.getParametersInRanges ({ 100, 101, 0, 4, 5 }))
        names.add (p->getName());

    EXPECT_EQ (names.joinIntoString (","), "X,A,B,C");
}

TEST (ParameterManager, ListenersToAllAndNotifyAll)
{
    ParameterManager manager;
    load (manager, R"(<param index="0" name="A"/><param index="1" name="B"/>)");

    CountingListener sync, async;
    manager.addListenerToAll (&sync);
    manager.addAsyncListenerToAll (&async);

    // notifyAll reaches each of the two parameters: synchronous listeners at once, asynchronous
    // ones only once the message loop runs.
    manager.notifyAll();
    EXPECT_EQ (sync.changes, 2);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return async.changes == 2; }));

    // After removal, the asynchronous count stays at 2 through a further loop run, while the
    // synchronous count goes on to 4.
    manager.removeAsyncListenerFromAll (&async);
    manager.notifyAll();
    valtrune::test::runMessageLoopFor (30);
    EXPECT_EQ (async.changes, 2);
    EXPECT_EQ (sync.changes, 4);

    CountingListener single;
    // Registered through the manager by index, then removed on the parameter itself, before this
    // local listener goes out of scope.
    manager.addAsyncListener (1, &single);
    manager.getParameter (1)->setValue (0.5f, true);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return single.changes == 1; }));
    manager.getParameter (1)->removeAsyncListener (&single);
}

TEST (ParameterManager, ChangesOnTheAudioThreadReachAsyncListenersThroughTheManager)
{
    ParameterManager manager;
    load (manager, R"(<param index="0" name="A"/><param index="1" name="B"/>)");
    CountingListener sync, async;
    manager.addListenerToAll (&sync);
    manager.addAsyncListenerToAll (&async);
    auto* a = manager.getParameter (0);

    {
        const RealtimeThread::Scope audioThread;
        a->setValue (0.25f, true);
        a->setValue (0.75f, true);
        EXPECT_EQ (sync.changes, 2);            // synchronous listeners hear it at once
        EXPECT_FALSE (a->isUpdatePending());    // but nothing was posted from the audio thread
    }

    // The manager's timer hands the deferred update on: one coalesced call, latest value.
    float heard = -1.0f;
    // Records the value seen in the asynchronous call, so the test can show that the single call
    // carries 0.75, not 0.25.
    struct Recorder : Parameter::Listener
    {
        float& heard;
        explicit Recorder (float& h) : heard (h) {}
        void parameterChanged (Parameter* p) override { heard = p->getValue(); }
    } recorder { heard };
    a->addAsyncListener (&recorder);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return async.changes == 1; }));
    // A further loop run shows that no second call arrives.
    valtrune::test::runMessageLoopFor (30);
    EXPECT_EQ (async.changes, 1);
    EXPECT_FLOAT_EQ (heard, 0.75f);
    a->removeAsyncListener (&recorder);
    manager.removeAsyncListenerFromAll (&async);
}

TEST (ParameterManager, DefaultValuesAreTheNormalisedValuesAtStoreTime)
{
    ParameterManager manager;
    // The value 1 in the range 0..4 normalises to 0.25, and the bool "yes" normalises to 1.
    load (manager, R"(<param index="0" name="A" min="0" max="4" value="1"/><param index="1" name="B" type="bool" value="yes"/>)");
    // storeDefaultValues snapshots the normalised values. Setting index 0 to 4 afterwards leaves
    // its default at 0.25, and an index with no stored default gives 0.
    manager.storeDefaultValues();

    manager.getParameter (0)->setValue (4.0f, false);
    EXPECT_EQ (manager.getDefaultValue (0), 0.25f);
    EXPECT_EQ (manager.getDefaultValue (1), 1.0f);
    EXPECT_EQ (manager.getDefaultValue (7), 0.0f);

    // Clearing keeps the recorded defaults.
    manager.clear();
    EXPECT_EQ (manager.getDefaultValue (0), 0.25f);
}

TEST (ParameterManager, TextProviderHookFillsNewParameters)
{
    // The hook is asked for a provider as each parameter is created. Index 1 gets the manager
    // itself, whose text prefixes "#"; index 0 gets none and shows the plain value.
    struct ProvidingManager : ParameterManager
    {
        Parameter::TextProvider* getTextProvider (int index) override { return index == 1 ? this : nullptr; }
        juce::String getParameterText (Parameter* p) override { return "#" + p->getValueString(); }
    } manager;

    load (manager, R"(<param index="0" name="A" value="0.5"/><param index="1" name="B" value="0.25"/>)");
    EXPECT_EQ (manager.getParameter (0)->getText(), "0.5");
    EXPECT_EQ (manager.getParameter (1)->getText(), "#0.25");
}

TEST (ParameterManager, LoadsFromResourcesAndTreatsMissingOrBrokenFilesAsEmpty)
{
    valtrune::test::ScopedTempFolder temp;
    // Points resource loading at the temporary folder, where the files below are written.
    ScopedResourceFolder scoped (temp.folder().getFullPathName());
    temp.folder().getChildFile ("parameters.xml").replaceWithText (R"(<PluginParameters><param index="0" name="A"/></PluginParameters>)");
    // Truncated, so not well-formed XML.
    temp.folder().getChildFile ("broken.xml").replaceWithText ("<PluginParameters><param");

    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    EXPECT_EQ (manager.getNumParameters(), 1);

    // A missing file and a broken file each leave an empty manager, and neither stops the test.
    ParameterManager missing, broken;
    missing.loadFromResource ("missing.xml");
    broken.loadFromResource ("broken.xml");
    EXPECT_EQ (missing.getNumParameters(), 0);
    EXPECT_EQ (broken.getNumParameters(), 0);
}

TEST (ParameterManager, NaNBoundsInTheFileFallBackToTheDefaults)
{
    ParameterManager manager;
    // "nan" for min, max and value falls back to the range 0..1 and the value 0.
    load (manager, R"(<param index="0" name="A" min="nan" max="nan" value="nan"/>)");
    auto* a = dynamic_cast<FloatParameter*> (manager.getParameter (0));
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a->getMinimum(), 0.0f);
    EXPECT_EQ (a->getMaximum(), 1.0f);
    EXPECT_EQ (a->getValue(), 0.0f);
}
