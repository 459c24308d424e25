/*
 * Host-independent plug-in state. The constructor loads parameters and events from resources, then
 * adds the preset name, the quality companions and the built-in events. The editor is made on
 * demand and destroyed before the parameters. prepareToPlay and processBlock track real-time
 * versus offline rendering and copy the matching quality setting into the main quality parameter
 * whenever the mode changes, running process with denormals flushed. Per-program preset ranges
 * live in a fixed table, bounded by numProgramRecords.
 */
#include "core/pluginbase/BasePlugin.h"

#include "core/parameters/EnumParameter.h"
#include "core/parameters/FloatParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/content/PresetChangeDetector.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "core/parameters/RealtimeThread.h"
#include "core/parameters/StringParameter.h"

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
struct BuiltInEvent
{
    int uid;
    const char* name;
};

// Added after events.xml is loaded, under these fixed uids.
constexpr BuiltInEvent builtInEvents[] = {
    { PluginEditorInterface::optionsEvent, "Options" },
    { PluginEditorInterface::aboutEvent, "About" },
    { PluginEditorInterface::selectNextPresetEvent, "Select Next Preset" },
    { PluginEditorInterface::selectPreviousPresetEvent, "Select Previous Preset" },
    { PluginEditorInterface::browsePresetsEvent, "Browse Presets" },
    { PluginEditorInterface::savePresetEvent, "Save Preset" },
    { PluginEditorInterface::savePresetAsEvent, "Save preset as" },
    { PluginEditorInterface::copyPresetEvent, "Copy current preset" },
    { PluginEditorInterface::pastePresetEvent, "Paste copied preset" },
    { PluginEditorInterface::storePresetEvent, "Store current preset" },
    { PluginEditorInterface::toggleMidiLearnEvent, "Toggle Midi Learn" },
    { PluginEditorInterface::restoreDefaultPresetEvent, "Restore Default Preset" },
    { PluginEditorInterface::restoreCurrentPresetEvent, "Restore Current Preset" },
};

constexpr int numDebugControls = 12;
// Debug event i takes uid 10000 + i, so debug event 3 is 10003.
constexpr int firstDebugEventUid = 10000;

// Flush-to-zero and denormals-are-zero in MXCSR.
constexpr unsigned int denormalFlushBits = 0x8040;
}

//==============================================================================
BasePlugin::BasePlugin (ParameterManager* manager)
    : parameterManager (manager),
      midiControlMap (*manager)
{
    // Every host slot starts empty, with value 0 and not set by the host.
    for (int i = 0; i < maxHostSlots; ++i)
    {
        hostSlots[i].store (nullptr);
        hostSlotValues[i].store (0.0f);
        hostSlotSetByHost[i].store (0);
    }

    // The resource is loaded first, so the preset name and quality companions below cannot take an
    // index or name it already uses.
    parameterManager->loadFromResource ("parameters.xml");
    parameterManager->addParameter (std::make_unique<StringParameter> (presetNameIndex, "Preset Name", "Init"));

    if (auto* quality = dynamic_cast<EnumParameter*> (parameterManager->findParameterByName ("Processing Quality")))
    {
        qualityParameter = quality;

        // A companion whose index or name "parameters.xml" already took is refused by the
        // manager; without both companions the quality machinery stays off.
        auto addCompanion = [this, quality] (int index, const char* name)
        {
            return parameterManager->addParameter (std::unique_ptr<Parameter> (quality->clone (index, name)));
        };

        realtimeQualityParameter = addCompanion (realtimeQualityIndex, "Real-time Processing Quality");
        offlineQualityParameter = addCompanion (offlineQualityIndex, "Offline Processing Quality");
        addCompanion (defaultRealtimeQualityIndex, "Default Real-time Processing Quality");
        addCompanion (defaultOfflineQualityIndex, "Default Offline Processing Quality");

        // A half-made set is undone entirely, so applyQualityForMode never dereferences a missing
        // companion.
        if (realtimeQualityParameter == nullptr || offlineQualityParameter == nullptr)
            qualityParameter = realtimeQualityParameter = offlineQualityParameter = nullptr;
    }

    eventsMap.loadFromResource ("events.xml");

    for (const auto& event : builtInEvents)
        eventsMap.add (event.name, event.uid);

    pluginFile = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
}

BasePlugin::~BasePlugin()
{
    // The editor listens to the parameters, so it must go before them even when the
    // processor did not get to destroy it.
    destroyEditor();
}

juce::String BasePlugin::getPluginFile() const
{
    return pluginFile.getFullPathName();
}

juce::String BasePlugin::getPackageFileExtension() const
{
    // For product code "ABC" this gives ".abczip".
    return "." + getProductCode().toLowerCase() + "zip";
}

PluginEditorInterface* BasePlugin::createEditorComponent()
{
    // The base plug-in has no editor; createEditorIfNeeded then does nothing.
    return nullptr;
}

void BasePlugin::createDebugParameters()
{
    for (int i = 0; i < numDebugControls; ++i)
    {
        parameterManager->addParameter (std::make_unique<FloatParameter> (firstDebugParameterIndex + i,
                                                                          "Debug Parameter " + juce::String (i),
                                                                          0.0f, 1.0f, 0.0f));
        eventsMap.add ("Debug Event " + juce::String (i), firstDebugEventUid + i);
    }
}

//==============================================================================
bool BasePlugin::registerFolder (const juce::String& name, const juce::File& folder, bool create)
{
    // The first registration of a name stands; a second returns false and changes nothing.
    if (namedFolders.contains (name))
        return false;

    namedFolders.set (name, folder.getFullPathName());

    if (create && ! folder.isDirectory())
        folder.createDirectory();

    return true;
}

juce::File BasePlugin::getFolder (const juce::String& name) const
{
    // An unknown name gives a default juce::File.
    if (! namedFolders.contains (name))
        return {};

    return juce::File (namedFolders[name]);
}

//==============================================================================
void BasePlugin::createEditorIfNeeded()
{
    // Repeated calls keep the one editor.
    if (editor != nullptr)
        return;

    editor.reset (createEditorComponent());

    if (editor == nullptr)
        return;

    // Initialised and told it was created before any debug panel, look-and-feel pass or refresh
    // reaches it.
    editor->initialise();
    editor->editorCreated();

    if (isDebugMode())
        editor->createDebugPanel();

    editor->sendLookAndFeelChange();
    editor->startRefreshing (25);

    // The editor read its part of the settings: from here on, a difference is a change of the user's.
    settingsBaseline = createUserSettingsXml();
}

void BasePlugin::destroyEditor()
{
    if (editor == nullptr)
        return;

    // Refreshing stops before the editor is deleted, so no refresh runs on it while it is torn
    // down.
    editor->stopRefreshing();
    editor.reset();
    editorDestroyed = true;
}

//==============================================================================
void BasePlugin::prepareToPlay (int newBlockSize, double sampleRate)
{
    const int oldBlockSize = blockSize;
    blockSize = newBlockSize;

    // The first prepare always counts as a sample-rate change, whatever setSampleRate reports.
    const bool sampleRateChanged = sampleRateInfo.setSampleRate (sampleRate) || ! preparedOnce;
    preparedOnce = true;

    // Mode 1 is offline rendering and 0 is real time; without an owning processor the mode is real
    // time.
    const int mode = (owningProcessor != nullptr && owningProcessor->isNonRealtime()) ? 1 : 0;
    processingMode.store (mode);
    prepared.store (1);

    applyQualityForMode (mode);

    if (owningProcessor != nullptr)
        owningProcessor->setLatencySamples (getLatencySamples());

    prepare (sampleRateChanged, oldBlockSize != newBlockSize);
}

void BasePlugin::applyQualityForMode (int mode)
{
    if (qualityParameter == nullptr)
        return;

    // Offline mode copies the offline quality into the main quality parameter; real-time mode
    // copies the real-time one.
    qualityParameter->copyValueFrom (mode == 1 ? *offlineQualityParameter : *realtimeQualityParameter, true);
}

void BasePlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    // The thread counts as real-time for the whole block.
    const RealtimeThread::Scope audioThread;

    if (! bypassed)
    {
        const int mode = (owningProcessor != nullptr && owningProcessor->isNonRealtime()) ? 1 : 0;

        // Only a change of mode reapplies quality; bypassed blocks leave the stored mode alone, so
        // a change made during bypass takes effect on the next processed block.
        if (processingMode.exchange (mode) != mode)
            applyQualityForMode (mode);
    }

    processContext.buffer = &buffer;
    processContext.midi = &midi;
    // Without an owning processor, input and output channel counts both fall back to the buffer's.
    processContext.numInputChannels = owningProcessor != nullptr ? owningProcessor->getTotalNumInputChannels() : buffer.getNumChannels();
    processContext.numOutputChannels = owningProcessor != nullptr ? owningProcessor->getTotalNumOutputChannels() : buffer.getNumChannels();
    processContext.playHead = owningProcessor != nullptr ? owningProcessor->getPlayHead() : nullptr;
    processContext.bypassed = bypassed;

   #if JUCE_INTEL
    // The host's own control word is restored after the block, so the flush setting reaches only
    // process.
    const auto savedControlWord = _mm_getcsr();
    _mm_setcsr (savedControlWord | denormalFlushBits);
    process (processContext);
    _mm_setcsr (savedControlWord);
   #else
    {
        const juce::ScopedNoDenormals noDenormals;
        process (processContext);
    }
   #endif
}

//==============================================================================
void BasePlugin::setPresetParameterRanges (const juce::Array<int>& ranges, int nameParameterIndex, int program)
{
    // An out-of-range program is ignored, leaving every record unchanged.
    if (! juce::isPositiveAndBelow (program, numProgramRecords))
        return;

    programRecords[program].ranges = ranges;
    programRecords[program].nameParameterIndex = nameParameterIndex;
}

juce::Array<int> BasePlugin::getPresetParameterRanges (int program) const
{
    // An out-of-range program gives an empty array, and the name index below gives -1.
    return juce::isPositiveAndBelow (program, numProgramRecords) ? programRecords[program].ranges : juce::Array<int>();
}

int BasePlugin::getPresetNameParameterIndex (int program) const
{
    return juce::isPositiveAndBelow (program, numProgramRecords) ? programRecords[program].nameParameterIndex : -1;
}
