/*
 * Forwards every host call of the framework's audio processor to one owned plug-in object, made by
 * a factory. The constructor runs the object's start-up steps in a fixed order and reports the
 * latency only after them. The destructor saves settings, marks the object closing, destroys its
 * editor and releases the object, in that order. Parameter calls pass the host's index unchanged
 * to the object's host slots. Before a set is forwarded, the VST host callback kept from the
 * framework is asked whether the calling thread is the real-time one.
 */
#include "plugin/PluginAudioProcessor.h"

#include "plugin/AudioProcessorEditorWrapper.h"
#include "core/pluginbase/BasePlugin.h"
#include "plugin/Valtrune.h"
#include "core/parameters/RealtimeThread.h"
#include "editor/BasePluginEditor.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

PluginAudioProcessor::PluginAudioProcessor()
    : PluginAudioProcessor (&createPluginObject)
{
}

PluginAudioProcessor::PluginAudioProcessor (PluginFactory factory)
    : OwningProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                             .withOutput ("Output", juce::AudioChannelSet::stereo())),
      plugin (factory())
{
    // Should a step throw, the unique_ptr member deletes the plug-in object before the
    // exception leaves for the host wrapper.
    plugin->setOwningProcessor (this);
    plugin->initialiseUserFolders();
    plugin->initialise();
    plugin->finishInitialisation();
    // Read only after all four start-up steps, so the host is told the latency that the finished
    // object reports.
    setLatencySamples (plugin->getLatencySamples());
}

PluginAudioProcessor::~PluginAudioProcessor()
{
    // A throw out of this destructor would end the host's process, and the user's unsaved
    // project with it; the settings are the lesser loss.
    try
    {
        plugin->saveUserSettings();
    }
    catch (...)
    {
    }

    // The object is marked closing before its editor goes, and the editor goes while the object
    // still exists.
    plugin->setClosing();
    plugin->destroyEditor();
    // Released here rather than by member destruction, so the object is gone while this processor
    // and its kept host callback still exist.
    plugin.reset();
}

const juce::String PluginAudioProcessor::getName() const
{
    return plugin->getName();
}

void PluginAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The plug-in object's call takes the block size first and the sample rate second, the reverse
    // of the host's order.
    plugin->prepareToPlay (maximumExpectedSamplesPerBlock, sampleRate);
}

void PluginAudioProcessor::releaseResources()
{
    // Cleared before release runs, so a reader of the flag already sees the object as unprepared
    // during release.
    plugin->getPreparedFlag().store (0);
    plugin->release();
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin->processBlock (buffer, midi, false);
}

void PluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin->processBlock (buffer, midi, true);
}

bool PluginAudioProcessor::producesMidi() const
{
    return plugin->producesMidi();
}

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    auto* component = BasePluginEditor::of (*plugin);
    // Without an editor component the host gets no editor.
    return component != nullptr ? new AudioProcessorEditorWrapper (*this, *component) : nullptr;
}

//==============================================================================
int PluginAudioProcessor::getNumParameters()                        { return plugin->getNumHostParameters(); }
const juce::String PluginAudioProcessor::getParameterName (int index) { return plugin->getHostParameterName (index); }
float PluginAudioProcessor::getParameter (int index)                 { return plugin->getHostParameter (index); }
const juce::String PluginAudioProcessor::getParameterText (int index) { return plugin->getHostParameterText (index); }
float PluginAudioProcessor::getParameterDefaultValue (int index)     { return plugin->getHostParameterDefault (index); }
void PluginAudioProcessor::setParameter (int index, float value)
{
    // Before its first block on a thread, only the host can say that the thread is its audio
    // thread; once said, the change defers its message instead of posting it.
    if (! RealtimeThread::isCurrent() && hostSaysAudioThread())
        RealtimeThread::markCurrent();

    plugin->setHostParameter (index, value);
}

bool PluginAudioProcessor::isMetaParameter (int index) const         { return plugin->isHostParameterMeta (index); }

bool PluginAudioProcessor::isParameterAutomatable (int index) const
{
    // The unsigned casts turn a negative index into a huge value, so one comparison rejects both
    // ends: with N slots only 0 to N-1 pass, and -1 fails.
    return (unsigned int) index < (unsigned int) plugin->getNumHostParameters();
}

//==============================================================================
void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& block)
{
    plugin->getStateInformation (block);
}

void PluginAudioProcessor::setStateInformation (const void* data, int size)
{
    plugin->setStateInformation (data, size);
}

void PluginAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    hostCallback = std::move (callback);
}

bool PluginAudioProcessor::hostSaysAudioThread() const
{
    // The VST 2.4 host call audioMasterGetCurrentProcessLevel and its answer kVstProcessLevelRealtime.
    constexpr juce::int32 getCurrentProcessLevel = 23;
    constexpr juce::pointer_sized_int realtimeLevel = 2;

    return hostCallback != nullptr && hostCallback (getCurrentProcessLevel, 0, 0, nullptr, 0.0f) == realtimeLevel;
}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return plugin->isBusesLayoutSupported (layouts);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
