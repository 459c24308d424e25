/*
 * Tests the Parameter base class through a probe subclass whose readings are set directly, so
 * display formats can be checked apart from any value kind. Further tests check the text provider
 * used by the default format and the mapping of format names to codes. They also cover what copy
 * construction and assignment carry over, and the order and de-duplication of synchronous
 * listeners. Asynchronous listeners are checked for coalesced delivery and for removing themselves
 * during a callback. Gesture begin/end counting is tested too, including begins from several
 * threads.
 */
#include <gtest/gtest.h>
#include "core/parameters/Parameter.h"
#include "tests/support/TestSupport.h"

#include <thread>
#include <vector>

namespace
{
// A bare parameter whose getters return what the test sets, so display formats can be checked
// independently of the value kinds.
class ProbeParameter : public Parameter
{
public:
    using Parameter::Parameter;

    // Three independent readings that show() sets together; only setValue notifies.
    float value = 0.0f, normalised = 0.0f;
    int intValue = 0;

    Parameter* clone (int i, const juce::String& n) const override { return new ProbeParameter (*this, i, n); }
    float getValue() const override                { return value; }
    float getNormalisedValue() const override      { return normalised; }
    int getIntValue() const override               { return intValue; }
    bool getBoolValue() const override             { return normalised >= 0.5f; }
    juce::String getValueString() const override   { return juce::String (value); }
    juce::var getValueAsVar() const override       { return value; }

    // Notifies only on a real change, so setting the same value again sends nothing.
    void setValue (float v, bool notify) override
    {
        if (v != value) { value = v; valueChanged (notify); }
    }

    // Every other setter goes through setValue and so shares its change check.
    void setNormalisedValue (float n, bool notify) override  { setValue (n, notify); }
    void setIntValue (int i, bool notify) override           { setValue ((float) i, notify); }
    void setBoolValue (bool b, bool notify) override         { setValue (b ? 1.0f : 0.0f, notify); }
    void setValueFromString (const juce::String& t, bool n) override { setValue (t.getFloatValue(), n); }
    void copyValueFrom (const Parameter& p, bool n) override { setValue (p.getValue(), n); }

    /** Sets the three readings from one number the way a float parameter would. */
    void show (float v, float n)
    {
        value = v;
        normalised = n;
        // Truncates, as a float parameter's integer reading would: 12.7 gives 12.
        intValue = (int) v;
    }
};

// Logs each callback as tag, event and value, so the order across listeners can be compared.
struct RecordingListener : Parameter::Listener
{
    RecordingListener (std::vector<juce::String>& logToUse, juce::String tagToUse)
        : log (logToUse), tag (tagToUse) {}

    void parameterChanged (Parameter* p) override
    {
        log.push_back (tag + ":changed:" + p->getValueString());
    }

    void parameterGestureBegan (Parameter*) override   { log.push_back (tag + ":began"); }
    void parameterGestureEnded (Parameter*) override   { log.push_back (tag + ":ended"); }

    std::vector<juce::String>& log;
    juce::String tag;
};
}

TEST (ParameterText, EveryFormatRendersItsExamples)
{
    // formatDecimal shows no decimals and cuts toward zero: -7.9 gives "-7", and 0.4 gives "+0"
    // while -0.4 and 0 give "0". formatDecimal1Inf shows "-inf." at normalised 0, without the
    // unit. The kilo formats divide by 1000, and kilo2 cuts rather than rounds: 1239 gives "1.23".
    const struct { int format; float value; float normalised; const char* unit; const char* text; } cases[] = {
        { Parameter::formatInteger,        12.7f,   0.5f,  " Hz", "12 Hz" },
        { Parameter::formatDecimalNoSign1, 3.25f,   0.5f,  " s",  "3.3 s" },
        { Parameter::formatDecimalNoSign1, -3.25f,  0.5f,  "",    "-3.3" },
        { Parameter::formatDecimalNoSign2, 0.125f,  0.5f,  "",    "0.13" },
        { Parameter::formatDecimalNoSign2, 7.0f,    0.5f,  "",    "7.00" },
        { Parameter::formatDecimal,        0.4f,    0.5f,  " dB", "+0 dB" },
        { Parameter::formatDecimal,        -0.4f,   0.5f,  " dB", "0 dB" },
        { Parameter::formatDecimal,        0.0f,    0.5f,  " dB", "0 dB" },
        { Parameter::formatDecimal,        -7.9f,   0.5f,  " dB", "-7 dB" },
        { Parameter::formatDecimal1,       3.25f,   0.5f,  " dB", "+3.3 dB" },
        { Parameter::formatDecimal1,       -3.25f,  0.5f,  " dB", "-3.3 dB" },
        { Parameter::formatDecimal1,       0.0f,    0.5f,  " dB", "0 dB" },
        { Parameter::formatDecimal2,       1.005f,  0.5f,  "",    "+1.01" },
        { Parameter::formatDecimal2,       -0.125f, 0.5f,  "",    "-0.13" },
        { Parameter::formatDecimal3,       2.0f,    0.5f,  "%",   "+2.000%" },
        { Parameter::formatDecimal3,       -0.0625f,0.5f,  "",    "-0.063" },
        { Parameter::formatDecimal1Inf,    -320.0f, 0.0f,  " dB", "-inf." },
        { Parameter::formatDecimal1Inf,    -6.02f,  0.3f,  " dB", "-6.0 dB" },
        { Parameter::formatDecimal1Inf,    6.02f,   0.9f,  " dB", "+6.0 dB" },
        { Parameter::formatDecimalKilo1,   1500.0f, 0.5f,  " kHz","1.5 kHz" },
        { Parameter::formatDecimalKilo1,   2000.0f, 0.5f,  " kHz","2 kHz" },
        { Parameter::formatDecimalKilo1,   1950.0f, 0.5f,  " kHz","2.0 kHz" },
        { Parameter::formatDecimalKilo2,   1234.0f, 0.5f,  "",    "1.23" },
        { Parameter::formatDecimalKilo2,   1239.0f, 0.5f,  "",    "1.23" },
        { Parameter::formatDecimalKilo2,   250.0f,  0.5f,  "",    "0.25" },
        { Parameter::formatDecimalOrKilo,  999.5f,  0.5f,  " Hz", "999 Hz" },
        { Parameter::formatDecimalOrKilo,  1500.0f, 0.5f,  "Hz",  "1.5kHz" },
        { Parameter::formatDecimalOrKilo,  16000.0f,0.5f,  "Hz",  "16kHz" },
        { Parameter::formatDecimalOrKilo1, 1000.0f, 0.5f,  "Hz",  "1kHz" },
        { Parameter::formatDecimalOrKilo1, 999.0f,  0.5f,  "Hz",  "999Hz" },
        { Parameter::formatDecimalOrKilo1, 2549.0f, 0.5f,  "Hz",  "2.5kHz" },
        { Parameter::formatDecimalOrKilo2, 2549.0f, 0.5f,  "Hz",  "2.54kHz" },
        { Parameter::formatCrossfade,      0.0f,    0.25f, "",    "75/25" },
        { Parameter::formatCrossfade,      0.0f,    0.3f,  "",    "70/30" },
        { Parameter::formatCrossfade,      0.0f,    1.0f,  " %",  "0/100 %" },
        { 15,                              1.0f,    0.5f,  "dB",  "" },
        { -1,                              1.0f,    0.5f,  "dB",  "" },
    };

    for (const auto& c : cases)
    {
        // A fresh probe for each case, so no format or unit carries over to the next case.
        ProbeParameter p (1, "Probe");
        p.setFormat (c.format);
        p.setUnit (c.unit);
        p.show (c.value, c.normalised);
        EXPECT_EQ (p.getText(), c.text) << "format " << c.format << " value " << c.value;
    }
}

TEST (ParameterText, DefaultFormatUsesTheTextProviderWhenSet)
{
    struct Provider : Parameter::TextProvider
    {
        juce::String getParameterText (Parameter* p) override { return "<" + p->getName() + ">"; }
    } provider;

    ProbeParameter p (3, "Drive");
    p.setUnit (" %");
    p.show (1.5f, 0.5f);
    // With the default format and no provider, the text is the value string plus the unit.
    EXPECT_EQ (p.getText(), "1.5 %");

    p.setTextProvider (&provider);
    // A provider replaces the default-format text entirely, unit included.
    EXPECT_EQ (p.getText(), "<Drive>");

    p.setFormat (Parameter::formatInteger);
    // An explicit format ignores the provider.
    EXPECT_EQ (p.getText(), "1 %");
}

TEST (ParameterText, FormatNamesMapToCodesExactly)
{
    // Names must match exactly, case included; an empty or unknown name gives 0, the default
    // format.
    EXPECT_EQ (Parameter::getFormatCode ("integer"), 1);
    EXPECT_EQ (Parameter::getFormatCode ("decimal_nosign.2"), 3);
    EXPECT_EQ (Parameter::getFormatCode ("decimal"), 4);
    EXPECT_EQ (Parameter::getFormatCode ("decimal.1-inf"), 8);
    EXPECT_EQ (Parameter::getFormatCode ("decimalOrKilo.2"), 13);
    EXPECT_EQ (Parameter::getFormatCode ("crossfade"), 14);
    EXPECT_EQ (Parameter::getFormatCode ("Decimal"), 0);
    EXPECT_EQ (Parameter::getFormatCode (""), 0);
    EXPECT_EQ (Parameter::getFormatCode ("percent"), 0);
}

TEST (ParameterCopy, CopiesDescriptionButNotUnitListenersOrValue)
{
    std::vector<juce::String> log;
    RecordingListener listener (log, "a");

    ProbeParameter source (5, "Source");
    source.setAutomatable (true);
    source.setMeta (true);
    source.setUnit (" dB");
    source.setFormat (Parameter::formatDecimal1);
    source.addListener (&listener);

    // The copy takes its index and name as arguments. It keeps the automatable and meta flags and
    // the format, but not the unit or the listeners, so its change below logs nothing.
    ProbeParameter copy (source, 100001, "Copy");
    EXPECT_EQ (copy.getIndex(), 100001);
    EXPECT_EQ (copy.getName(), "Copy");
    EXPECT_TRUE (copy.isAutomatable());
    EXPECT_TRUE (copy.isMeta());
    EXPECT_EQ (copy.getFormat(), Parameter::formatDecimal1);
    EXPECT_EQ (copy.getUnit(), "");

    copy.setValue (2.0f, true);
    EXPECT_TRUE (log.empty());

    ProbeParameter assigned;
    // A default-constructed parameter has index -1; assignment takes the index and name from the
    // source as well.
    EXPECT_EQ (assigned.getIndex(), -1);
    assigned = source;
    EXPECT_EQ (assigned.getIndex(), 5);
    EXPECT_EQ (assigned.getName(), "Source");
    EXPECT_EQ (assigned.getFormat(), Parameter::formatDecimal1);
}

TEST (ParameterListeners, SynchronousListenersRunAtOnceFromLastToFirst)
{
    std::vector<juce::String> log;
    RecordingListener first (log, "first"), second (log, "second");

    ProbeParameter p (0, "P");
    p.addListener (&first);
    p.addListener (&second);
    // The duplicate and the null are ignored, and listeners run last-added first.
    p.addListener (&second);
    p.addListener (nullptr);

    p.setValue (1.0f, true);
    EXPECT_EQ (log, (std::vector<juce::String> { "second:changed:1", "first:changed:1" }));

    log.clear();
    // The same value again sends nothing, and notify false is silent.
    p.setValue (1.0f, true);
    p.setValue (2.0f, false);
    EXPECT_TRUE (log.empty());

    // notifyValueChanged calls every listener with the current value, 2, even though nothing
    // changed.
    p.notifyValueChanged();
    EXPECT_EQ (log, (std::vector<juce::String> { "second:changed:2", "first:changed:2" }));
}

TEST (ParameterListeners, AsynchronousListenersHearOneCoalescedCallWithTheLatestValue)
{
    std::vector<juce::String> log;
    RecordingListener first (log, "first"), second (log, "second");

    ProbeParameter p (0, "P");
    p.addAsyncListener (&first);
    p.addAsyncListener (&second);

    // Three changes before the loop runs give one call per listener with the latest value, 3, in
    // the same last-added-first order.
    p.setValue (1.0f, true);
    p.setValue (2.0f, true);
    p.setValue (3.0f, true);
    EXPECT_TRUE (log.empty());

    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return ! log.empty(); }));
    // A further loop run shows that no more calls follow.
    valtrune::test::runMessageLoopFor (20);
    EXPECT_EQ (log, (std::vector<juce::String> { "second:changed:3", "first:changed:3" }));

    log.clear();
    p.removeAsyncListener (&second);
    p.setValue (4.0f, true);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return ! log.empty(); }));
    EXPECT_EQ (log, (std::vector<juce::String> { "first:changed:4" }));

    log.clear();
    // The value is set silently, so the notifying call sees no change and posts nothing.
    p.setValue (5.0f, false);
    p.setValue (5.0f, true);
    valtrune::test::runMessageLoopFor (30);
    EXPECT_TRUE (log.empty());
}

TEST (ParameterListeners, AsyncListenerMayRemoveItselfDuringTheCall)
{
    struct SelfRemoving : Parameter::Listener
    {
        void parameterChanged (Parameter* p) override { ++calls; p->removeAsyncListener (this); }
        int calls = 0;
    } a, b;

    ProbeParameter p (0, "P");
    // Each listener removes itself during its callback; both still get the first call, so one
    // removal does not skip the other, and the second change reaches neither.
    p.addAsyncListener (&a);
    p.addAsyncListener (&b);
    p.setValue (1.0f, true);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return a.calls == 1 && b.calls == 1; }));

    p.setValue (2.0f, true);
    valtrune::test::runMessageLoopFor (30);
    EXPECT_EQ (a.calls, 1);
    EXPECT_EQ (b.calls, 1);
}

TEST (ParameterGestures, NestedBeginsCollapseAndStrayEndsAreSilent)
{
    std::vector<juce::String> log;
    RecordingListener sync (log, "sync"), async (log, "async");

    ProbeParameter p (0, "P");
    p.addListener (&sync);
    p.addAsyncListener (&async);

    // An end without a begin is silent.
    p.endChangeGesture();
    EXPECT_TRUE (log.empty());

    p.beginChangeGesture();
    EXPECT_TRUE (p.isInGesture());
    // A nested begin sends nothing more, and the first end closes the gesture, so the second end
    // is silent. The log shows that the asynchronous listener heard no gesture events.
    p.beginChangeGesture();
    p.endChangeGesture();
    EXPECT_FALSE (p.isInGesture());
    p.endChangeGesture();
    valtrune::test::runMessageLoopFor (20);

    EXPECT_EQ (log, (std::vector<juce::String> { "sync:began", "sync:ended" }));
}

TEST (ParameterGestures, ConcurrentBeginsReportOneGesture)
{
    // The counter is atomic because begins arrive from four threads at once.
    struct Counter : Parameter::Listener
    {
        void parameterChanged (Parameter*) override {}
        void parameterGestureBegan (Parameter*) override { ++began; }
        std::atomic<int> began { 0 };
    } counter;

    ProbeParameter p (0, "P");
    p.addListener (&counter);

    std::vector<std::thread> threads;
    // 4 threads × 1000 begins with no end in between must produce exactly one began notification.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&p] { for (int i = 0; i < 1000; ++i) p.beginChangeGesture(); });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (counter.began.load(), 1);
}
