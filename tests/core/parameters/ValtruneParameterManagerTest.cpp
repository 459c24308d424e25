/*
 * Tests how ValtruneParameterManager picks a parameter class by index, and how each of those curve
 * classes turns a normalised position from 0 to 1 into a value and back. The curveCases table
 * drives the curve tests and part of the resource test: each row gives an index, the class that
 * createFloatParameter must return for it and the values at positions 0, 0.5 and 1. Other tests
 * cover clamping in the setters, defaults beyond a curve, cloning, and the text the shipped
 * parameters.xml gives switches, the quality choice and the volume bottom. The events.xml test
 * checks the command names, uids and titles.
 */
#include <gtest/gtest.h>
#include "core/parameters/BassFrqParameter.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EQBandwidthParameter.h"
#include "core/parameters/EQGainParameter.h"
#include "core/parameters/EnumParameter.h"
#include "core/pluginbase/EventsMap.h"
#include "core/parameters/HiCutParameter.h"
#include "core/parameters/LowCutParameter.h"
#include "core/parameters/MiddleFrqParameter.h"
#include "core/parameters/OutputVolumeParameter.h"
#include "core/parameters/PreampGainParameter.h"
#include "core/parameters/PresenceFrqParameter.h"
#include "core/parameters/TrebleFrqParameter.h"
#include "core/parameters/ValtruneParameterIndex.h"
#include "core/parameters/ValtruneParameterManager.h"

#include <cmath>
#include <memory>
#include <typeinfo>

namespace
{
// One row per index that has a curve. The three values are compared within tolerance, and the
// bandwidth rows fall from 4 to 0.5 as the position rises.
struct CurveCase
{
    int index;
    const std::type_info& type;
    float atZero, atHalf, atOne;
    float tolerance;
};

// An index not listed here gets a plain linear FloatParameter, as OtherIndicesStayLinear checks.
const CurveCase curveCases[] = {
    { 1,  typeid (ValtruneParameterManager::LowCutParameter),       0.0f,    75.0f,    300.0f,   1.0e-3f },
    { 3,  typeid (ValtruneParameterManager::HiCutParameter),        1500.0f, 3000.0f,  8000.0f,  1.0e-2f },
    { 4,  typeid (ValtruneParameterManager::PreampGainParameter),   0.0f,    10.0f,    100.0f,   1.0e-3f },
    { 10, typeid (ValtruneParameterManager::EQGainParameter),       -24.0f,  0.0f,     24.0f,    1.0e-5f },
    { 11, typeid (ValtruneParameterManager::BassFrqParameter),      20.0f,   100.0f,   1000.0f,  1.0e-2f },
    { 12, typeid (ValtruneParameterManager::EQBandwidthParameter),  4.0f,    2.0f,     0.5f,     1.0e-5f },
    { 13, typeid (ValtruneParameterManager::EQGainParameter),       -24.0f,  0.0f,     24.0f,    1.0e-5f },
    { 14, typeid (ValtruneParameterManager::MiddleFrqParameter),    100.0f,  1000.0f,  5000.0f,  1.0e-2f },
    { 15, typeid (ValtruneParameterManager::EQBandwidthParameter),  4.0f,    2.0f,     0.5f,     1.0e-5f },
    { 16, typeid (ValtruneParameterManager::EQGainParameter),       -24.0f,  0.0f,     24.0f,    1.0e-5f },
    { 17, typeid (ValtruneParameterManager::TrebleFrqParameter),    1000.0f, 5000.0f,  10000.0f, 1.0e-2f },
    { 18, typeid (ValtruneParameterManager::EQBandwidthParameter),  4.0f,    2.0f,     0.5f,     1.0e-5f },
    { 19, typeid (ValtruneParameterManager::EQGainParameter),       -24.0f,  0.0f,     24.0f,    1.0e-5f },
    { 20, typeid (ValtruneParameterManager::PresenceFrqParameter),  5000.0f, 10000.0f, 16000.0f, 1.0e-2f },
    { 21, typeid (ValtruneParameterManager::EQBandwidthParameter),  4.0f,    2.0f,     0.5f,     1.0e-5f },
    { 25, typeid (ValtruneParameterManager::OutputVolumeParameter), -320.0f, 0.0f,     12.0412f, 1.0e-4f },
};

// The bounds default far wider than any curve, and the curve tests still read each curve's own
// ends, so the ends come from the curve class and not from the range passed in. The manager is
// local, and only the returned parameter outlives the call.
std::unique_ptr<FloatParameter> makeCurve (int index, float lo = -1.0e6f, float hi = 1.0e6f, float value = 0.0f)
{
    ValtruneParameterManager manager;
    return manager.createFloatParameter (index, "Curve", lo, hi, value);
}
}

TEST (ValtruneParameterCurves, EachIndexGetsItsCurveWithTheGivenEndsAndMiddle)
{
    for (const auto& c : curveCases)
    {
        const auto p = makeCurve (c.index);
        // The test stops at the first wrong class, because that row's value checks would then test
        // the wrong curve.
        ASSERT_EQ (typeid (*p), c.type) << c.index;
        EXPECT_NEAR (p->normalisedToValue (0.0f), c.atZero, c.tolerance) << c.index;
        EXPECT_NEAR (p->normalisedToValue (0.5f), c.atHalf, c.tolerance) << c.index;
        EXPECT_NEAR (p->normalisedToValue (1.0f), c.atOne, c.tolerance) << c.index;
    }
}

TEST (ValtruneParameterCurves, BothDirectionsAreInversesAcrossTheTravel)
{
    for (const auto& c : curveCases)
    {
        // Each position, in steps of 0.05, is turned into a value and back, and must return within
        // 2e-5. Because n adds up float steps, the last step may land just above 1 and be skipped.
        const auto p = makeCurve (c.index);

        // Output volume's bottom is the silence value, whose inverse is only nearly 0.
        for (float n = c.index == 25 ? 0.05f : 0.0f; n <= 1.0f; n += 0.05f)
            EXPECT_NEAR (p->valueToNormalised (p->normalisedToValue (n)), n, 2.0e-5f) << c.index << " at " << n;
    }
}

TEST (ValtruneParameterCurves, OtherIndicesStayLinear)
{
    // These indices have no curve row. 100000 lies outside every defined index and also falls back
    // to the linear class.
    for (int index : { 0, 2, 5, 6, 7, 8, 9, 22, 23, 24, 26, 27, 100000 })
    {
        const auto p = makeCurve (index, 0.0f, 10.0f);
        EXPECT_EQ (typeid (*p), typeid (FloatParameter)) << index;
        // With bounds 0 to 10, position 0.25 maps linearly to exactly 2.5, so the check is an
        // exact equality.
        EXPECT_EQ (p->normalisedToValue (0.25f), 2.5f) << index;
    }
}

TEST (ValtruneParameterCurves, SpotValuesAndSilence)
{
    // Built with a default of 0, which the curve puts at position 0.5.
    ValtruneParameterManager::OutputVolumeParameter volume (25, "Output Volume", -320.0f, 12.0412f, 0.0f);
    EXPECT_EQ (volume.normalisedToValue (0.0f), -320.0f);
    // The silence value maps back to a tiny positive position instead of 0. This is why the
    // round-trip test starts output volume at 0.05.
    EXPECT_GT (volume.valueToNormalised (-320.0f), 0.0f);
    EXPECT_LT (volume.valueToNormalised (-320.0f), 1.0e-8f);
    EXPECT_NEAR (volume.getNormalisedValue(), 0.5f, 1.0e-6f);

    ValtruneParameterManager::HiCutParameter hiCut (3, "Hi Cut Frequency", 1500.0f, 8000.0f, 3000.0f);
    // The hi-cut ends map to exactly 0 and 1, with no rounding left.
    EXPECT_EQ (hiCut.valueToNormalised (1500.0f), 0.0f);
    EXPECT_EQ (hiCut.valueToNormalised (8000.0f), 1.0f);

    // The bandwidth runs downwards: n = 0 is wide, n = 1 narrow.
    ValtruneParameterManager::EQBandwidthParameter q (12, "Bass Q", 4.0f, 0.5f, 2.0f);
    q.setNormalisedValue (0.0f, false);
    EXPECT_EQ (q.getValue(), 4.0f);
    q.setNormalisedValue (1.0f, false);
    EXPECT_EQ (q.getValue(), 0.5f);
    q.setValue (4.0f, false);
    EXPECT_EQ (q.getNormalisedValue(), 0.0f);
}

TEST (ValtruneParameterCurves, SettersClampThroughTheCurve)
{
    // The default of 75 is the curve's value at the middle, so the starting position is 0.5.
    ValtruneParameterManager::LowCutParameter lowCut (1, "Low Cut Frequency", 0.0f, 300.0f, 75.0f);
    EXPECT_NEAR (lowCut.getNormalisedValue(), 0.5f, 1.0e-6f);

    // 400 lies above the curve's top of 300: the value is clamped to 300 and the position to 1.
    lowCut.setValue (400.0f, false);
    EXPECT_EQ (lowCut.getValue(), 300.0f);
    EXPECT_EQ (lowCut.getNormalisedValue(), 1.0f);

    lowCut.setNormalisedValue (0.5f, false);
    EXPECT_EQ (lowCut.getValue(), 75.0f);

    // The string is parsed to -5, then clamped to the bottom of the curve, both in value and in
    // position.
    lowCut.setValueFromString ("-5", false);
    EXPECT_EQ (lowCut.getValue(), 0.0f);
    EXPECT_EQ (lowCut.getNormalisedValue(), 0.0f);
}

TEST (ValtruneParameterCurves, ADefaultBeyondTheCurveIsClampedBeforeBecomingTheHostDefault)
{
    // Bounds wider than the curve: the value keeps 400, but the position stays on the knob.
    ValtruneParameterManager::LowCutParameter lowCut (1, "Low Cut Frequency", 0.0f, 1000.0f, 400.0f);
    // A value beyond the curve's top is kept as given, while the position is clamped to 1.
    EXPECT_EQ (lowCut.getValue(), 400.0f);
    EXPECT_EQ (lowCut.getNormalisedValue(), 1.0f);
}

TEST (ValtruneParameterCurves, CloneKeepsTheCurveClass)
{
    ValtruneParameterManager::PreampGainParameter gain (4, "Preamp Gain", 0.0f, 100.0f, 10.0f);
    gain.setValue (20.0f, false);

    // The clone takes a new index and name but keeps the class and the current value of 20.
    // Setting the copy's position to 0.5 then gives the curve's middle value of 10, which shows
    // the curve came along.
    std::unique_ptr<Parameter> copy (gain.clone (40, "Copy"));
    EXPECT_EQ (typeid (*copy), typeid (ValtruneParameterManager::PreampGainParameter));
    EXPECT_EQ (copy->getValue(), 20.0f);
    EXPECT_EQ (copy->getNormalisedValue(), gain.getNormalisedValue());
    copy->setNormalisedValue (0.5f, false);
    EXPECT_NEAR (copy->getValue(), 10.0f, 1.0e-4f);
}

// The shipped definition is the contract with presets, skins and MIDI maps.
TEST (ShippedResources, ParametersXmlDefinesTheProductsParameters)
{
    ValtruneParameterManager manager;
    // Loads the shipped definitions, which the assertions below hold to fixed counts, classes,
    // ranges and texts.
    manager.loadFromResource ("parameters.xml");

    // 27 parameters are expected. Each position must hold the parameter with that same index, and
    // all but the last, index 26, must be automatable.
    ASSERT_EQ (manager.getNumParameters(), 27);
    EXPECT_EQ (manager.getApplication(), "Valtrune 2");

    for (int i = 0; i < 27; ++i)
    {
        auto* p = manager.getParameterAt (i);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getIndex(), i);
        EXPECT_EQ (p->isAutomatable(), i < 26) << i;
        EXPECT_FALSE (p->getText().isEmpty()) << i;
    }

    for (const auto& c : curveCases)
    {
        auto* p = dynamic_cast<FloatParameter*> (manager.getParameter (c.index));
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (typeid (*p), c.type) << c.index;
        // The loaded minimum and maximum must match the curve's ends. jmin and jmax are used
        // because the bandwidth curve runs downwards, so its end at 0 is the maximum.
        EXPECT_NEAR (p->getMinimum(), juce::jmin (c.atZero, c.atOne), c.tolerance) << c.index;
        EXPECT_NEAR (p->getMaximum(), juce::jmax (c.atZero, c.atOne), c.tolerance) << c.index;
    }

    // Low cut, hi cut and compressor load as switches.
    for (int i : { 0, 2, 22 })
        EXPECT_EQ (typeid (*manager.getParameter (i)), typeid (BoolParameter)) << i;

    auto* quality = dynamic_cast<EnumParameter*> (manager.findParameterByName ("Processing Quality"));
    ASSERT_NE (quality, nullptr);
    EXPECT_EQ (quality->getIndex(), 26);
    EXPECT_EQ (quality->getItems().size(), 4);
    // The quality choice holds four items and starts on "Normal", its item 0.
    EXPECT_EQ (quality->getValueString(), "Normal");
    EXPECT_EQ (quality->getIntValue(), 0);

    // The shown text at each default: output volume at 0, tone at its middle, hi cut and low cut
    // with their units.
    EXPECT_EQ (manager.getParameter (25)->getText(), "0 dB");
    EXPECT_EQ (manager.getParameter (8)->getText(), "50/50");
    EXPECT_EQ (manager.getParameter (3)->getText(), "6kHz");
    EXPECT_EQ (manager.getParameter (1)->getText(), "75Hz");

    // Moving output volume to position 0 puts it at the silence value, which is shown as "-inf.".
    manager.getParameter (25)->setNormalisedValue (0.0f, false);
    EXPECT_EQ (manager.getParameter (25)->getText(), "-inf.");
}

// A person reads a switch as "On" or "Off"; presets and states keep "true"/"false".
TEST (ShippedResources, SwitchesReadOnAndOffWhileTheirStoredTextStays)
{
    ValtruneParameterManager manager;
    manager.loadFromResource ("parameters.xml");

    // Each switch is set on and then off. Only the shown text changes to On and Off, while the
    // stored value string stays "true" or "false".
    for (int i : { ValtruneParameter::lowCut, ValtruneParameter::hiCut, ValtruneParameter::compressor })
    {
        auto* toggle = manager.getParameter (i);
        ASSERT_NE (toggle, nullptr);
        toggle->setBoolValue (true, false);
        EXPECT_EQ (toggle->getText(), "On") << i;
        EXPECT_EQ (toggle->getValueString(), "true") << i;
        toggle->setBoolValue (false, false);
        EXPECT_EQ (toggle->getText(), "Off") << i;
        EXPECT_EQ (toggle->getValueString(), "false") << i;
    }

    // The other default-format parameter keeps its own text.
    EXPECT_EQ (manager.findParameterByName ("Processing Quality")->getText(), "Normal");
}

TEST (ShippedResources, EventsXmlHoldsTheBuiltInCommands)
{
    // Loads the shipped command list of 13 events.
    EventsMap events;
    events.loadFromResource ("events.xml");

    EXPECT_EQ (events.size(), 13);
    EXPECT_EQ (events.getUid ("Options"), 1000);
    // Uid lookup by name is case-sensitive, and an unknown name gives -1.
    EXPECT_EQ (events.getUid ("options"), -1);
    EXPECT_EQ (events.getUid ("Restore Current Preset"), 1012);
    EXPECT_EQ (events.getEventTitle (1002), "Select next preset");
}
