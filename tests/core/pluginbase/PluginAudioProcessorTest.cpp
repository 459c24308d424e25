/*
 * Builds plugin instances through createPluginFilter under a chosen wrapper type and reaches the
 * BasePlugin behind each PluginAudioProcessor. The tests check the product description, and that
 * host editor windows wrap the one shared editor component. They also check that the saved state
 * carries the MIDI control map into another instance, and that empty, foreign or broken state is
 * ignored. Finally they cover the single zero byte AAX saves before a restore, and the mapping of
 * host slots to the twenty-six sound parameters.
 */
#include <gtest/gtest.h>

#include "plugin/AudioProcessorEditorWrapper.h"
#include "core/pluginbase/MidiControlMap.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/Valtrune.h"
#include "editor/BasePluginEditor.h"
#include "tests/core/PluginTestRig.h"


// The index-based AudioProcessor parameter calls used below are deprecated in JUCE, so their
// warnings are silenced until the end of the file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
std::unique_ptr<juce::AudioProcessor> createPlugin (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_VST)
{
    // The resources live only until this function returns, which covers the plugin's construction.
    rig::TestResources resources;
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    // The next-plugin wrapper type is process-wide, so it is reset here; otherwise later instances
    // would inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

BasePlugin& pluginOf (juce::AudioProcessor& processor)
{
    // A reference dynamic_cast throws std::bad_cast if the processor is not a
    // PluginAudioProcessor.
    return dynamic_cast<PluginAudioProcessor&> (processor).getPlugin();
}

std::unique_ptr<juce::XmlElement> stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Returns null when the block was not written by copyXmlToBinary.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}
}

TEST (PluginAudioProcessor, IsTheValtruneProductWithOneFixedProgram)
{
    auto processor = createPlugin();
    ASSERT_NE (dynamic_cast<Valtrune*> (&pluginOf (*processor)), nullptr);

    EXPECT_EQ (processor->getName(), "Valtrune 2");
    EXPECT_EQ (processor->getNumParameters(), 26);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // With one fixed program, setCurrentProgram is ignored and program names are not stored.
    processor->setCurrentProgram (3);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    processor->changeProgramName (0, "Mine");
    EXPECT_EQ (processor->getProgramName (0), "");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getLatencySamples(), 0);
}

TEST (PluginAudioProcessor, DescribesTheProduct)
{
    auto processor = createPlugin();
    auto& plugin = dynamic_cast<Valtrune&> (pluginOf (*processor));

    EXPECT_EQ (plugin.getVersion(), "2.0.1");
    EXPECT_EQ (plugin.getVersionString(), "2.0.1");
    EXPECT_EQ (plugin.getYear(), "2018");
    EXPECT_EQ (plugin.getBuildDate(), "2018-10-15");
    EXPECT_EQ (plugin.getFormatName(), "VST");
    EXPECT_EQ (plugin.getArchitecture(), "64bit");
    EXPECT_EQ (plugin.getBranch(), "master");
    EXPECT_EQ (plugin.getDiagnosticString(), "0");
    EXPECT_EQ (plugin.getRevision().length(), 7);
    EXPECT_TRUE (plugin.getDescription().isNotEmpty());
    EXPECT_TRUE (juce::URL::isProbablyAWebsiteURL (plugin.getWebAddress()));
    EXPECT_EQ (plugin.getProductCode(), "VT");
    EXPECT_EQ (plugin.getDefaultPresetName(), "Hot Rod");
    EXPECT_EQ (plugin.getTagCategoryOrder(), "Strength;Destination");
    EXPECT_EQ (plugin.getPresetFileExtension(), ".vtprs2");
    EXPECT_EQ (plugin.getPackageFileExtension(), ".vtzip");
    EXPECT_EQ (plugin.getNumPresetParameters(), 26);
    EXPECT_TRUE (plugin.hasCredits());
    // The credits name what the product is built with, under which licences.
    for (auto* credited : { "Valtrune 2 2.0.1", "JUCE 7.0.5", "GNU General Public License", "DejaVu", "Bitstream Vera" })
        EXPECT_TRUE (plugin.getCreditsText().contains (credited)) << credited;
    EXPECT_NE (plugin.getCore(), nullptr);
}

TEST (PluginAudioProcessor, HostEditorWindowsWrapTheOneEditorComponent)
{
    auto processor = createPlugin();
    // The plugin owns one editor component, and every host window wraps that same component.
    auto* component = BasePluginEditor::of (pluginOf (*processor));
    ASSERT_NE (component, nullptr);
    EXPECT_FALSE (component->hasBeenShown());

    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditor());
        auto* wrapper = dynamic_cast<AudioProcessorEditorWrapper*> (window.get());
        ASSERT_NE (wrapper, nullptr);
        EXPECT_EQ (wrapper->getComponent(), component);
        EXPECT_EQ (component->getParentComponent(), wrapper);
        EXPECT_TRUE (component->isVisible());
        EXPECT_EQ (wrapper->getWidth(), 800);
        EXPECT_EQ (wrapper->getHeight(), 616);
        EXPECT_TRUE (component->hasBeenShown());

        // Closing a window hides the component but does not destroy it, so the next window wraps
        // the same one.
        window.reset();
        EXPECT_FALSE (component->isVisible());
        EXPECT_EQ (BasePluginEditor::of (pluginOf (*processor)), component);
    }

    // A window the host keeps past the editor component's end does not touch it.
    std::unique_ptr<juce::AudioProcessorEditor> late (processor->createEditor());
    // Destroying the editor clears the surviving wrapper's pointer, so deleting late afterwards
    // does not touch the freed component.
    pluginOf (*processor).destroyEditor();
    EXPECT_EQ (dynamic_cast<AudioProcessorEditorWrapper&> (*late).getComponent(), nullptr);
    late.reset();
}

TEST (PluginAudioProcessor, StateCarriesTheMidiMapAndRestoresIntoAnotherInstance)
{
    auto first = createPlugin();
    auto& firstPlugin = pluginOf (*first);
    auto* drive = firstPlugin.getParameterManager().getParameter (0);
    firstPlugin.getMidiControlMap().assign (drive, 33);

    auto xml = stateOf (*first);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PluginState");
    EXPECT_EQ (xml->getStringAttribute ("application"), "Valtrune 2");
    ASSERT_NE (xml->getChildByName ("MidiControlMap"), nullptr);

    juce::MemoryBlock block;
    first->getStateInformation (block);

    auto second = createPlugin();
    auto& secondPlugin = pluginOf (*second);
    // Restoring into a fresh instance must carry controller 33 over, and it counts as exactly one
    // setState call.
    second->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (secondPlugin.getMidiControlMap().getControllerOf (secondPlugin.getParameterManager().getParameter (0)), 33);
    EXPECT_EQ (secondPlugin.getSetStateCount(), 1);
}

TEST (PluginAudioProcessor, IgnoresStateThatIsEmptyForeignOrBroken)
{
    auto processor = createPlugin();
    auto& plugin = pluginOf (*processor);
    auto* drive = plugin.getParameterManager().getParameter (0);
    plugin.getMidiControlMap().assign (drive, 9);

    auto stateFor = [] (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
        return block;
    };

    // The blocks are: one zero byte, an empty block, bytes that are not state, a foreign
    // application, the wrong root tag, and an accepted state with no map. None of them may change
    // the map.
    const juce::MemoryBlock blocks[] = {
        juce::MemoryBlock (1, true),
        juce::MemoryBlock(),
        juce::MemoryBlock ("garbage, no magic", 17),
        stateFor (R"(<PluginState application="Other Plugin"><MidiControlMap/></PluginState>)"),
        stateFor (R"(<Preset application="Valtrune 2"><MidiControlMap/></Preset>)"),
        stateFor (R"(<PluginState application="VALTRUNE 2"/>)"),   // accepted, but holds no map
    };

    for (const auto& block : blocks)
        processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (plugin.getMidiControlMap().getControllerOf (drive), 9);
    // The count of 6 shows every block reached the plugin, even though none changed the map.
    EXPECT_EQ (plugin.getSetStateCount(), 6);

    // Tag and application match case-insensitively, and an empty map replaces every assignment, so
    // drive loses 9.
    const auto emptyMap = stateFor (R"(<pluginstate application="valtrune 2"><MidiControlMap name="Valtrune 2"/></pluginstate>)");
    processor->setStateInformation (emptyMap.getData(), (int) emptyMap.getSize());
    EXPECT_EQ (plugin.getMidiControlMap().getControllerOf (drive), -1);
}

TEST (PluginAudioProcessor, UnderAAXAFreshInstanceSavesTheEmptyStateUntilItIsRestored)
{
    auto processor = createPlugin (juce::AudioProcessor::wrapperType_AAX);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    // A fresh AAX instance saves a single zero byte. Restoring that byte marks the instance as
    // restored, after which it saves real XML.
    ASSERT_EQ (block.getSize(), 1u);
    EXPECT_EQ (block[0], 0);

    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_NE (stateOf (*processor), nullptr);
}

TEST (PluginAudioProcessor, TheShippedDefinitionsPutTheTwentySixSoundParametersOnTheSlotsInOrder)
{
    // Unlike createPlugin, no TestResources or wrapper type is set, so the shipped definitions are
    // read.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());   // the shipped resources
    auto& plugin = pluginOf (*processor);
    auto& manager = plugin.getParameterManager();

    ASSERT_EQ (processor->getNumParameters(), 26);

    for (int slot = 0; slot < 26; ++slot)
    {
        auto* parameter = manager.getParameter (slot);
        ASSERT_NE (parameter, nullptr) << slot;
        EXPECT_EQ (plugin.getHostSlotParameter (slot), parameter) << slot;
        EXPECT_EQ (processor->getParameterName (slot), parameter->getName());
        EXPECT_EQ (processor->getParameterText (slot), parameter->getText());
        EXPECT_EQ (processor->getParameterDefaultValue (slot), manager.getDefaultValue (slot)) << slot;
    }

    // Slot 26 is outside the host slots, so the quality parameter is not offered for automation.
    EXPECT_FALSE (plugin.isParameterMappedToHost (26));   // the quality is not for automation
    ASSERT_NE (plugin.getQualityParameter(), nullptr);
    EXPECT_EQ (manager.getParameter (100001)->getValueString(), plugin.getQualityParameter()->getValueString());
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
