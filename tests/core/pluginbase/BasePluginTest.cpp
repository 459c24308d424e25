/*
 * Checks what BasePlugin builds from a bundle's parameter and event definitions, and how its
 * start-up and teardown run, using the test rig's effect and processor. makeProcessor installs the
 * given XML as TestResources and builds a PluginAudioProcessor whose factory makes a TestEffect,
 * so the definitions are read during construction. The tests cover the added preset name and
 * quality companions, built-in events, start-up and teardown order, failures in start-up or
 * settings save, the values the engine hears at start-up, family defaults, and latency reported
 * after a quality change.
 */
#include <gtest/gtest.h>

#include "core/parameters/EnumParameter.h"
#include "core/parameters/ParameterManager.h"
#include "editor/BasePluginEditor.h"
#include "tests/core/PluginTestRig.h"

namespace
{
// Walks positions from 0 until the first null, so a gap would stop the count early.
int countParameters (ParameterManager& manager)
{
    int n = 0;

    while (manager.getParameterAt (n) != nullptr)
        ++n;

    return n;
}

std::unique_ptr<PluginAudioProcessor> makeProcessor (const juce::String& parametersXml, const juce::String& eventsXml = {})
{
    // The resources live only until this function returns, so the processor must read them while
    // it is constructed.
    rig::TestResources resources (parametersXml, eventsXml);
    return std::make_unique<PluginAudioProcessor> ([]() -> BasePlugin* { return new rig::TestEffect(); });
}
}

TEST (BasePlugin, AddsPresetNameAndFourQualityCompanionsCloningTheQuality)
{
    rig::TestProcessor processor;
    auto& manager = processor.effect().getParameterManager();

    // 27 parameters from the default definitions plus the preset name and four quality companions.
    EXPECT_EQ (countParameters (manager), 27 + 5);

    auto* presetName = manager.getParameter (100000);
    ASSERT_NE (presetName, nullptr);
    EXPECT_EQ (presetName->getName(), "Preset Name");
    EXPECT_EQ (presetName->getValueString(), "Init");

    auto* quality = processor.effect().getQualityParameter();
    ASSERT_NE (quality, nullptr);
    EXPECT_EQ (quality->getIndex(), 26);

    const std::pair<int, const char*> companions[] = {
        { 100001, "Real-time Processing Quality" },
        { 100002, "Default Real-time Processing Quality" },
        { 100003, "Offline Processing Quality" },
        { 100004, "Default Offline Processing Quality" },
    };

    for (auto [index, name] : companions)
    {
        auto* companion = dynamic_cast<EnumParameter*> (manager.getParameter (index));
        ASSERT_NE (companion, nullptr) << name;
        EXPECT_EQ (companion->getName(), name);
        EXPECT_EQ (companion->getValueString(), "Medium");
        // Each companion starts at Medium and has the same item list as the quality at index 26.
        EXPECT_EQ (companion->getItems(), static_cast<EnumParameter*> (quality)->getItems());
    }

    EXPECT_EQ (manager.getParameter (300000), nullptr) << "debug parameters only in debug mode";
    EXPECT_EQ (processor.effect().getEventsMap().getUid ("Debug Event 0"), -1);
}

TEST (BasePlugin, WithoutAnEnumeratedQualityOnlyThePresetNameIsAdded)
{
    const char* withoutQuality = R"(<PluginParameters><param index="0" name="Drive" auto="1"/></PluginParameters>)";
    const char* qualityAsFloat = R"(<PluginParameters><param index="0" name="Drive" auto="1"/>
                                      <param index="26" name="Processing Quality" type="float"/></PluginParameters>)";

    // Neither a missing quality nor one of float type counts as enumerated: no companions are
    // made, but the preset name is still added.
    for (auto* xml : { withoutQuality, qualityAsFloat })
    {
        auto processor = makeProcessor (xml);
        auto& plugin = processor->getPlugin();
        auto& manager = plugin.getParameterManager();

        EXPECT_EQ (plugin.getQualityParameter(), nullptr) << xml;
        EXPECT_NE (manager.getParameter (100000), nullptr);

        for (int index = 100001; index <= 100004; ++index)
            EXPECT_EQ (manager.getParameter (index), nullptr) << index;

        // The audio path runs without the quality machinery.
        processor->setNonRealtime (true);
        processor->prepareToPlay (44100.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }
}

TEST (BasePlugin, RegistersTheBuiltInEventsAfterTheBundlesOwn)
{
    auto processor = makeProcessor (rig::defaultParametersXml(),
                                    R"(<EventsMap><event name="Open Browser" uid="1004"/><event name="Tap" uid="7"/></EventsMap>)");
    auto& events = processor->getPlugin().getEventsMap();

    // The bundle's events keep their own uids, Browse Presets is then absent, and name lookup is
    // case-sensitive.
    EXPECT_EQ (events.getUid ("Tap"), 7);
    EXPECT_EQ (events.getUid ("Open Browser"), 1004);
    EXPECT_EQ (events.getUid ("Browse Presets"), -1);
    EXPECT_EQ (events.getUid ("Options"), 1000);
    EXPECT_EQ (events.getUid ("Restore Current Preset"), 1012);
    EXPECT_EQ (events.getUid ("options"), -1);
}

TEST (BasePlugin, MissingDefinitionsLeaveOnlyWhatThePluginAddsItself)
{
    auto processor = makeProcessor ("not xml at all");
    auto& plugin = processor->getPlugin();

    // Unparseable XML leaves one parameter, the one the plugin adds itself. Built-in events still
    // register, and the host gets a fallback name for index 0.
    EXPECT_EQ (countParameters (plugin.getParameterManager()), 1);
    EXPECT_EQ (plugin.getEventsMap().getUid ("About"), 1001);
    EXPECT_EQ (processor->getParameterName (0), "Parameter 1");
}

TEST (BasePlugin, StartsAndStopsInOrder)
{
    rig::TestEffect::log.clear();

    {
        rig::TestProcessor processor;
        // Start-up runs construction, then initialisation with links and mapping, then editor
        // creation once the engine exists.
        EXPECT_EQ (rig::TestEffect::log,
                   juce::StringArray ({ "constructed", "initialise (linked) (mapped)", "create editor (engine exists)" }));

        auto* editor = BasePluginEditor::of (processor.effect());
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->isTimerRunning());
        EXPECT_EQ (editor->getTimerInterval(), 25);
        // The log is cleared so that only the teardown at the end of this scope is recorded.
        rig::TestEffect::log.clear();
    }

    // Teardown saves settings while the editor still lives, then deletes the plug-in object, then
    // the core.
    EXPECT_EQ (rig::TestEffect::log,
               juce::StringArray ({ "save settings (editor alive)", "plug-in deleted", "core deleted" }));
}

TEST (BasePlugin, EveryParameterTellsTheEngineItsValueAtStartUp)
{
    // The engine starts from nothing of its own: it must have heard every parameter, with the
    // value the parameter holds once start-up is over.
    rig::TestProcessor processor;
    auto& manager = processor.effect().getParameterManager();
    const auto& core = processor.core();

    for (int index = 0; index < 27; ++index)
    {
        auto* parameter = manager.getParameter (index);
        ASSERT_NE (parameter, nullptr) << index;
        // Every one of the 27 values the core last heard must equal the parameter's value after
        // start-up.
        EXPECT_EQ (core.lastValues[(size_t) index], parameter->getNormalisedValue()) << index;
    }

    EXPECT_EQ (core.lastValues[0], 0.25f);
    EXPECT_EQ (core.specialsHeard, 0x1f);
}

TEST (BasePlugin, DescribesTheFamilyDefaults)
{
    rig::TestProcessor processor;
    auto& effect = processor.effect();

    EXPECT_TRUE (effect.hasPresets());
    EXPECT_TRUE (effect.mapsHostParametersAutomatically());
    EXPECT_FALSE (effect.producesMidi());
    EXPECT_FALSE (effect.isDebugMode());
    EXPECT_EQ (effect.getLatencySamples(), 0);
    EXPECT_EQ (effect.getProductCode(), "XX");
    EXPECT_EQ (effect.getPackageFileExtension(), ".xxzip");
    EXPECT_EQ (effect.getArchitecture(), "64bit");
    EXPECT_TRUE (juce::File (effect.getPluginFile()).existsAsFile());
    // Range 0 spans indices 0 to 26, and its preset name is parameter 100000.
    EXPECT_EQ (effect.getPresetParameterRanges (0), juce::Array<int> ({ 0, 26 }));
    EXPECT_EQ (effect.getPresetNameParameterIndex (0), 100000);
}

TEST (BasePlugin, AFailingStartDeletesThePluginObjectAndPassesTheFailureOn)
{
    rig::TestEffect::log.clear();
    {
        const juce::ScopedValueSetter<bool> failing (rig::TestEffect::throwOnInitialise, true);
        // The failure must leave the processor's constructor as the same runtime_error; the log
        // below shows the plug-in object was still deleted.
        EXPECT_THROW (rig::TestProcessor(), std::runtime_error);
    }

    EXPECT_TRUE (rig::TestEffect::log.contains ("plug-in deleted"));
}

TEST (BasePlugin, AFailureToSaveTheSettingsDoesNotStopTheTeardown)
{
    // Thrown out of the processor's destructor, this would end the host's process.
    rig::TestEffect::log.clear();
    {
        const juce::ScopedValueSetter<bool> failing (rig::TestEffect::throwOnSaveSettings, true);
        rig::TestProcessor processor;
        rig::TestEffect::log.clear();
    }

    // The teardown order is the same as in a normal run, even though save settings threw.
    EXPECT_EQ (rig::TestEffect::log,
               juce::StringArray ({ "save settings (editor alive)", "plug-in deleted", "core deleted" }));
}

TEST (BasePlugin, AQualityChangeReportsTheNewLatencyToTheHost)
{
    struct LatencyListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            latencyChanges += details.latencyChanged ? 1 : 0;
        }
        int latencyChanges = 0;
    } host;

    const juce::ScopedValueSetter<int> latency (rig::TestEffect::latencyPerQualityStep, 16);
    rig::TestProcessor processor;
    processor->addListener (&host);

    // At 16 samples per quality step, Medium gives 16 and High gives 32.
    EXPECT_EQ (processor->getLatencySamples(), 16);   // "Medium" at start-up

    processor.parameter (100001)->setValueFromString ("High", true);
    EXPECT_EQ (processor->getLatencySamples(), 32);
    // The switch to High reaches the host listener as exactly one latency change.
    EXPECT_EQ (host.latencyChanges, 1);

    processor->removeListener (&host);
}
