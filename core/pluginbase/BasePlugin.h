#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <atomic>

#include "core/pluginbase/EventsMap.h"
#include "core/pluginbase/MidiControlMap.h"
#include "core/pluginbase/OwningProcessor.h"
#include "core/pluginbase/PluginEditorInterface.h"
#include "core/parameters/Parameter.h"
#include "core/content/Preset.h"
#include "core/pluginbase/ProcessContext.h"
#include "core/pluginbase/SampleRateInfo.h"
#include "core/pluginbase/SoftwareDesignation.h"
#include "core/platform/WaitClock.h"

class PresetChangeDetector;
class ContentSource;
template <class PresetType> class PresetsDirectoryContent;
template <class PresetType> class PresetsPackageContent;
class ParameterManager;

/** The plug-in object: everything the host, the engine and the editor share.

    A `PluginAudioProcessor` owns one and forwards the host's calls to it; `BasePlugin` itself is
    not a `juce::AudioProcessor` and reaches the host only through its owning processor. Products
    configure it by overriding the description, switch and factory operations.

    It listens synchronously to every parameter: a change goes on to the engine (in the effect
    family) and, for a parameter on a host slot, back to the host.
*/
class BasePlugin : public Parameter::Listener,
                   public SoftwareDesignation
{
public:
    /** The number of host slots the slot map can hold. */
    static constexpr int maxHostSlots = 256;
    /** The number of per-program preset records. */
    static constexpr int numProgramRecords = 16;

    /** Indices of the special parameters every product has. */
    enum SpecialParameterIndex
    {
        presetNameIndex = 100000,
        realtimeQualityIndex = 100001,
        defaultRealtimeQualityIndex = 100002,
        offlineQualityIndex = 100003,
        defaultOfflineQualityIndex = 100004,
        firstDebugParameterIndex = 300000
    };

    /** Takes ownership of the manager, loads the bundle's parameters and events and adds the
        special parameters. Touches neither the host, the disk folders nor the presets. */
    explicit BasePlugin (ParameterManager* manager);
    ~BasePlugin() override;

    //==============================================================================
    // Description (SoftwareDesignation and the product's values)

    juce::String getName() const override { return "BasePlugin"; }
    juce::String getPluginFile() const override;
    juce::String getRevision() const override { return {}; }
    juce::String getArchitecture() const override { return "64bit"; }
    juce::String getBranch() const override { return {}; }
    juce::String getVersionString() const override { return {}; }
    juce::String getDiagnosticString() const override { return {}; }

    virtual juce::String getProductCode() const { return "XX"; }
    virtual juce::String getDefaultPresetName() const { return {}; }
    virtual juce::String getTagCategoryOrder() const { return {}; }
    virtual juce::String getPresetFileExtension() const { return {}; }
    /** "." + the product code in lower case + "zip". */
    virtual juce::String getPackageFileExtension() const;
    virtual int getNumPresetParameters() const { return 0; }
    virtual bool hasCredits() const { return false; }
    virtual juce::String getCreditsText() const { return {}; }

    //==============================================================================
    // Behaviour switches and factories

    virtual bool hasPresets() const = 0;
    virtual bool mapsHostParametersAutomatically() const { return false; }
    virtual bool producesMidi() const { return false; }
    virtual bool isDebugMode() const { return false; }
    virtual bool usesDebugState() const { return false; }
    virtual int getLatencySamples() const { return 0; }
    virtual bool isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout&) const { return true; }

    /** Makes the editor component; called once, at the end of start-up. */
    virtual PluginEditorInterface* createEditorComponent();

    /** Runs after the user folders are set up; the effect family makes its engine here. */
    virtual void initialise() {}

    /** A fired event that the editor did not handle itself. */
    virtual void handleEvent (int /*uid*/) {}

    //==============================================================================
    // Start-up and shut-down, driven by the processor

    /** Links the plug-in object to the processor that owns it; the first step after construction. */
    void setOwningProcessor (OwningProcessor* processor) noexcept { owningProcessor = processor; }
    OwningProcessor* getOwningProcessor() const noexcept { return owningProcessor; }

    /** Listener registration, host-slot mapping, preset records and the disk-backed settings. */
    void initialiseUserFolders();

    /** Start-up preset, editor component and the first notification of every parameter. */
    void finishInitialisation();

    /** Writes the user settings back; runs from the processor's destructor. */
    virtual void saveUserSettings();

    /** Writes what this instance changed in its settings since it last read or wrote them into
        the settings file now, over what other instances wrote there meanwhile; nothing when it
        changed nothing and the file is in place. False when the write failed, or found a file
        that does not parse: the changes then wait for the next write. Also false when another
        process keeps the file past a wait of a few tens of milliseconds: the changes are then
        written from a timer as soon as it lets go. Message thread. */
    bool writeUserSettings();

    /** True while changes wait for another process to let go of the settings file. */
    bool isSettingsWritePending() const noexcept { return settingsWriteRetry.isPending(); }

    /** The clock the settings writes wait for other processes on; tests give one of their own,
        to show the bounds of the waits without waiting them out. */
    void setSettingsWaitClock (WaitClock& clock) noexcept { settingsWaitClock = &clock; }

    /** Reads the user settings; with no settings the real-time and offline qualities start
        from their defaults. */
    virtual void loadUserSettings();

    /** Takes the choices every instance shares (the default qualities, the default MIDI CC map,
        the editor's) from the settings file as it stands now, for a caller about to use or show
        them: another instance may have changed them since. This instance's own qualities and
        loaded map stay. Its own changes not written yet are written first; while they cannot be,
        nothing is taken. Message thread. */
    void refreshSharedSettings();

    /** The user settings file: the plug-in's name with ".ini" in the user data folder. */
    juce::File getSettingsFile() const;
    /** The settings file's element when it holds this plug-in's settings, read again a few times
        when it does not parse; null otherwise. */
    std::unique_ptr<juce::XmlElement> readUserSettings() const;
    /** A "UserSettings" element written for this plug-in. */
    bool isValidSettings (const juce::XmlElement& xml) const;

    /** Hooks of the user settings: a valid settings element was read; the element is being made
        for writing (or for comparing with what was written); a load (with or without a file) has finished. */
    virtual void userSettingsLoaded (const juce::XmlElement&) {}
    virtual void userSettingsSaving (juce::XmlElement&) {}
    virtual void userSettingsApplied() {}

    //==============================================================================
    // Host parameters map files

    /** Applies the host parameters map chosen in the settings (or the built-in one). */
    virtual void loadHostParametersMap();
    /** Applies the map in the file when it parses; anything else leaves the mapping alone. */
    void loadHostParametersMapFile (const juce::File& file);
    /** Clears the slots and assigns those the map names; nothing for a map of another plug-in. */
    void applyHostParametersMap (const juce::XmlElement* xml);
    bool isValidHostParametersMap (const juce::XmlElement* xml) const;
    /** The settings' choice: load this map file at start-up instead of the built-in map. */
    bool isHostParametersMapDefault() const noexcept { return hostMapIsDefault; }
    const juce::File& getHostParametersMapFile() const noexcept { return hostMapFile; }
    void setHostParametersMapDefault (bool shouldLoadFile, const juce::File& file);

    /** Set by the processor's destructor before the plug-in object goes. */
    void setClosing() noexcept { closing = true; }
    bool isClosing() const noexcept { return closing; }

    /** Adds the twelve debug parameters and debug events (debug mode only). */
    void createDebugParameters();

    //==============================================================================
    // Folders

    /** Adds a named folder once (false when the name is taken) and creates it when asked. */
    bool registerFolder (const juce::String& name, const juce::File& folder, bool create);
    /** The path of a named folder, or an empty path. */
    juce::File getFolder (const juce::String& name) const;
    juce::File getAppDataFolder() const { return appDataFolder; }
    juce::File getUserDataFolder() const { return userDataFolder; }
    /** The folder of the program's user presets, or a path that does not exist without presets. */
    virtual juce::File getUserPresetsFolder (int program) const;

    //==============================================================================
    // Editor

    /** The editor component, or null before start-up has finished and after `destroyEditor`. */
    PluginEditorInterface* getEditor() const noexcept { return editor.get(); }
    /** Makes the editor component when none exists, initialises it and starts its timer. */
    void createEditorIfNeeded();
    /** Stops the editor's timer and deletes it; runs from the processor's destructor. */
    void destroyEditor();
    bool isEditorDestroyed() const noexcept { return editorDestroyed; }

    //==============================================================================
    // Audio path

    /** Rate and block-size bookkeeping, quality choice for the rendering mode, then `prepare`. */
    void prepareToPlay (int blockSize, double sampleRate);
    /** Fills the process context and runs `process` with denormals flushed. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);

    /** Hooks of the audio path; empty here. */
    virtual void prepare (bool /*sampleRateChanged*/, bool /*blockSizeChanged*/) {}
    virtual void release() {}
    virtual void process (ProcessContext&) {}

    /** 0 real-time, 1 offline, as the host last told. */
    int getProcessingMode() const noexcept { return processingMode.load(); }
    /** 1 between prepareToPlay and releaseResources. */
    std::atomic<int>& getPreparedFlag() noexcept { return prepared; }
    int getBlockSize() const noexcept { return blockSize; }
    SampleRateInfo& getSampleRateInfo() noexcept { return sampleRateInfo; }

    //==============================================================================
    // Host slots

    virtual int getNumHostParameters() const { return hostSlotCount; }
    Parameter* getHostSlotParameter (int slot) const;
    juce::String getHostParameterName (int slot) const;
    float getHostParameter (int slot) const;
    juce::String getHostParameterText (int slot) const;
    float getHostParameterDefault (int slot) const;
    bool isHostParameterMeta (int slot) const;
    /** The host writes a slot: stored for an unmapped slot, applied to a mapped parameter. */
    void setHostParameter (int slot, float value);

    /** Puts the parameter on the slot (null clears the slot). A parameter sits on one slot at most. */
    void assignHostSlot (int slot, Parameter* parameter, bool notify);
    void clearHostSlot (int slot);
    void clearHostParametersMap();
    bool isParameterMappedToHost (int index) const;
    /** The slot holding the parameter, or -1. */
    int getHostSlotOfParameter (const Parameter* parameter) const;
    /** Sends a change message whenever the slot mapping changes. */
    juce::ChangeBroadcaster& getHostMapBroadcaster() noexcept { return hostMapBroadcaster; }

    /** Gives one slot to each automatable parameter among the first preset parameters. */
    void mapHostParametersAutomatically();

    /** The name of the parameter with this index, or an empty text. */
    juce::String getParameterName (int index) const;

    //==============================================================================
    // Parameter::Listener

    void parameterChanged (Parameter* parameter) override;
    void parameterGestureBegan (Parameter* parameter) override;
    void parameterGestureEnded (Parameter* parameter) override;

    //==============================================================================
    // State

    void getStateInformation (juce::MemoryBlock& block);
    void setStateInformation (const void* data, int size);
    virtual std::unique_ptr<juce::XmlElement> getStateAsXml();
    virtual void setStateFromXml (const juce::XmlElement& xml);
    virtual bool isValidState (const juce::XmlElement& xml) const;
    /** The element's tag equals `tag` and its "application" names this plug-in (both ignoring case). */
    bool isValidXmlForPlugin (const juce::XmlElement& xml, const juce::String& tag) const;
    /** A new element of that tag whose "application" names this plug-in. */
    std::unique_ptr<juce::XmlElement> createRootElement (const juce::String& tag) const;
    int getSetStateCount() const noexcept { return setStateCount.load(); }

    /** A copy of the state in the user data folder, for products that debug with it. */
    void saveDebugState();
    void loadDebugState();

    //==============================================================================
    // Presets: per-program records

    void setPresetParameterRanges (const juce::Array<int>& ranges, int nameParameterIndex, int program);
    juce::Array<int> getPresetParameterRanges (int program) const;
    int getPresetNameParameterIndex (int program) const;

    //==============================================================================
    // Presets

    /** Fills the preset with the current values of the program's preset parameters and its name. */
    virtual void storeSettingsInPreset (Preset* preset, int program);
    /** Sets the program's parameters from the preset; parameters it lacks go back to the default preset. */
    virtual void applyPresetValues (Preset* preset, int program, bool makeCurrent);
    virtual void setPresetName (const juce::String& name, int program);
    virtual juce::String getPresetName (int program) const;
    /** Runs after every applied preset. */
    virtual void presetApplied (int /*program*/) {}
    /** The sound of the definitions: target of "Restore Default Preset". */
    virtual Preset* getDefaultPreset (int program);
    /** The preset as last loaded or stored: target of "Restore Current Preset", reference of the modified test. */
    virtual Preset* getStoredCurrentPreset (int program);
    /** A new "Preset" element of the current settings, with their name. */
    virtual std::unique_ptr<juce::XmlElement> getCurrentSettings();
    /** Applies a "Preset" element to program 0 as the current preset. */
    virtual void loadSettingsFromPreset (const juce::XmlElement& element);
    /** 0 for a preset parameter, else -1. */
    virtual int getPresetOfParameter (int index) const;
    virtual PresetChangeDetector* getPresetChangeDetector() const;

    /** applyPresetValues, then presetApplied; nothing for null. */
    void applyPreset (Preset* preset, int program, bool makeCurrent);
    void loadPreset (Preset* preset, int program, bool makeCurrent);
    void restoreDefaultPreset (int program);
    void restoreCurrentPreset (int program);
    /** Whether the user has changed the program's sound since its preset was applied. */
    bool isPresetModified (int program) const;
    void resetPresetModified (int program);
    /** Sets one preset parameter back to its value in the stored current preset. */
    void restoreParameterFromCurrentPreset (int index);
    /** Whether the index lies in one of the program's preset ranges. */
    bool isInPresetRanges (int index, int program) const;

    /** Records which content source the program's preset named `name` came from (null: none), so that
        a user preset and a factory preset of one name stay two presets. */
    void setLoadedPresetSource (ContentSource* source, const juce::String& name, int program);
    /** The content source the program's preset came from; null when it came another way (the host's
        state, the default preset) or no longer carries the name it was loaded under. */
    ContentSource* getLoadedPresetSource (int program) const;

    /** The user's preset folder and the factory package ("User" and "Factory"); null until start-up
        made them, the factory one also when no package is installed. */
    PresetsDirectoryContent<Preset>* getUserPresetSource() const noexcept { return userPresets.get(); }
    PresetsPackageContent<Preset>* getFactoryPresetSource() const noexcept { return factoryPresets.get(); }
    /** What start-up found wrong with the installed factory packages, in words for the status bar
        (the packages passed over as damaged or unsigned); empty when nothing was. */
    const juce::String& getFactoryPackageProblem() const noexcept { return factoryPackageProblem; }

    //==============================================================================
    // Owned parts

    ParameterManager& getParameterManager() const noexcept { return *parameterManager; }
    MidiControlMap& getMidiControlMap() noexcept { return midiControlMap; }
    EventsMap& getEventsMap() noexcept { return eventsMap; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

    /** The "Processing Quality" parameter, or null when the product has none of enum kind. */
    Parameter* getQualityParameter() const noexcept { return qualityParameter; }

    /** Raised by every incoming MIDI controller; the editor's MIDI indicator reads and clears it. */
    std::atomic<int>& getMidiActivityFlag() noexcept { return midiControlMap.getActivityFlag(); }

private:
    /** Copies the real-time or offline quality, as the mode says, into the quality parameter. */
    void applyQualityForMode (int mode);
    bool isHostSlotInRange (int slot) const noexcept;
    void sendToHost (int slot, float value);
    /** True on the thread of a host call that is changing parameters (a state restore): the
        host knows those values already, so they do not go back to it as automation. */
    bool isInsideHostCall() const noexcept;

    /** Marks the calling thread as inside a host call for its scope. */
    class ScopedHostCall
    {
    public:
        explicit ScopedHostCall (std::atomic<juce::Thread::ThreadID>& callThread);
        ~ScopedHostCall();

    private:
        std::atomic<juce::Thread::ThreadID>& thread;
        const juce::Thread::ThreadID previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedHostCall)
    };
    /** The "*Factory*.zorpkg" files in the application data's "Presets" folder, in name order. */
    juce::Array<juce::File> findFactoryPackages() const;
    /** Makes the factory source from the first package that verifies, and says which were passed over. */
    void openFactoryPackage();
    /** Hands the editor its element of a restored state, on the message thread. */
    void giveStateToEditor (const juce::XmlElement& element);
    /** How a settings write went, with the reason in words that follow the file's name when it
        was not made. */
    struct SettingsWrite
    {
        enum Outcome { written, lockHeldElsewhere, noLock, notKeptAside, failed };
        Outcome outcome;
        juce::String problem;
    };

    /** Merges this instance's changes into the settings file; a missing or foreign file gets all
        of this instance's settings when it changed nothing too. */
    SettingsWrite writeSettingsFile (bool evenWhenUnchanged, int lockWaitMs);
    /** Says in the status bar why a write while the plug-in runs left the changes waiting, and when
        they will be written; a file in the way that the user must move is named in the log too. */
    void tellSettingsNotSaved (const SettingsWrite& result);
    /** Says in the log which of this instance's choices the closing write could not keep. */
    void logSettingsLostAtClose (const juce::String& problem);

    /** Writes the changes that found the settings file held by another process again, every few
        milliseconds on the message thread, until they are written or another write takes over. */
    class SettingsWriteRetry : private juce::Timer
    {
    public:
        explicit SettingsWriteRetry (BasePlugin& p) : plugin (p) {}
        ~SettingsWriteRetry() override { stopTimer(); }

        void start() { if (! isTimerRunning()) startTimer (intervalMs); }
        void stop() { stopTimer(); }
        bool isPending() const noexcept { return isTimerRunning(); }

    private:
        // Trying costs an open and a close of the lock file.
        static constexpr int intervalMs = 20;

        void timerCallback() override;

        BasePlugin& plugin;
    };
    /** The settings as this instance would write them all. */
    std::unique_ptr<juce::XmlElement> createUserSettingsXml();
    juce::File getDebugStateFile() const;
    /** A "Preset" element, with its name, holding the current values of the listed parameters. */
    std::unique_ptr<juce::XmlElement> createPresetOf (std::initializer_list<int> indices) const;
    /** Sets the listed parameters from a "Preset" element's entries, in entry order; other entries are ignored. */
    void applyPresetEntries (const juce::XmlElement* presetElement, std::initializer_list<int> indices);
    /** The shared choices of a settings element: the MIDI CC map's and host map's records and the default qualities. */
    void applySharedSettings (const juce::XmlElement& settings, bool withHostMap);

    // Counted on the host thread that sets the state, read on the one that saves it.
    std::atomic<int> setStateCount { 0 };
    std::atomic<int> processingMode { 0 };
    std::unique_ptr<PluginEditorInterface> editor;
    bool editorDestroyed = false;
    // The settings as this instance last read or wrote them: what differs from it is its own change.
    std::unique_ptr<juce::XmlElement> settingsBaseline;
    // The settings file was there but did not parse at the last look.
    bool settingsUnreadable = false;
    WaitClock* settingsWaitClock = &WaitClock::system();

    juce::File pluginFile;
    juce::File userDataFolder, appDataFolder;
    juce::HashMap<juce::String, juce::String> namedFolders { 101 };
    bool closing = false;

    std::unique_ptr<ParameterManager> parameterManager;

    // Atomics, not a locked array and index map: host automation and MIDI controllers reach
    // these lookups on the audio thread. Edits are serialised by the lock.
    std::atomic<Parameter*> hostSlots[maxHostSlots];
    juce::CriticalSection hostMapEditLock;
    std::atomic<float> hostSlotValues[maxHostSlots];
    std::atomic<int> hostSlotSetByHost[maxHostSlots];
    std::atomic<juce::Thread::ThreadID> hostCallThread { nullptr };
    juce::ChangeBroadcaster hostMapBroadcaster;

protected:
    juce::File hostMapFile;
    bool hostMapIsDefault = false;
    int hostSlotCount = 128;

private:
    MidiControlMap midiControlMap;
    EventsMap eventsMap;
    std::atomic<int> prepared { 0 };
    juce::MidiKeyboardState keyboardState;

    struct ProgramRecord
    {
        int nameParameterIndex = -1;
        juce::Array<int> ranges;
    };
    ProgramRecord programRecords[numProgramRecords];

    Parameter* qualityParameter = nullptr;
    Parameter* realtimeQualityParameter = nullptr;
    Parameter* offlineQualityParameter = nullptr;

    SampleRateInfo sampleRateInfo { 44100.0 };
    int blockSize = 0;
    bool preparedOnce = false;

    OwningProcessor* owningProcessor = nullptr;
    ProcessContext processContext;

    // Declared after the parameter manager, so they go before it (the detector listens to it).
    // Serialises preset applications from the host's state restore and the message thread.
    juce::CriticalSection presetLock;
    Preset defaultPreset, storedCurrentPreset;
    ContentSource* loadedPresetSource = nullptr;
    juce::String loadedPresetName;
    std::unique_ptr<PresetsDirectoryContent<Preset>> userPresets;
    std::unique_ptr<PresetChangeDetector> presetChangeDetector;
    std::unique_ptr<PresetsPackageContent<Preset>> factoryPresets;
    juce::String factoryPackageProblem;

    // Last, so it stops before anything its writes read goes.
    SettingsWriteRetry settingsWriteRetry { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePlugin)
};
