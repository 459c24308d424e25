#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/pluginbase/OwningProcessor.h"

class BasePlugin;

/** The plug-in's one `juce::AudioProcessor`: a thin shell that owns the plug-in object and
    forwards the host's calls to it.

    The host sees the plug-in object's host slots as its parameters, through the framework's
    index-based parameter calls.
*/
class PluginAudioProcessor : public OwningProcessor,
                             public juce::VSTCallbackHandler
{
public:
    using PluginFactory = BasePlugin* (*)();

    /** Builds the product's plug-in object and runs its start-up in order. */
    PluginAudioProcessor();
    /** The same with another plug-in object (the effect family's test rigs use it). */
    explicit PluginAudioProcessor (PluginFactory factory);
    /** Saves the user settings, then tears down the editor and the plug-in object. */
    ~PluginAudioProcessor() override;

    BasePlugin& getPlugin() const noexcept { return *plugin; }

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int index) const override;
    bool isMetaParameter (int index) const override;
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int, void*, float) override { return 0; }

    /** Kept to ask the host, when it sets a parameter, whether it calls from its audio thread. */
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;

private:
    /** True when the host answers that the calling thread is its real-time audio thread. */
    bool hostSaysAudioThread() const;

    std::unique_ptr<BasePlugin> plugin;
    std::function<VstHostCallbackType> hostCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};
