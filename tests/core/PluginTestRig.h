#pragma once

#include "plugin/CorvaneEffect.h"
#include "plugin/PluginAudioProcessor.h"
#include "engine/CorvaneEffectCore.h"
#include "tests/core/ScopedResourceFolder.h"
#include "tests/support/TestSupport.h"

#include <array>

/*  A test rig for the plug-in object and the audio path: bundle resources written to a temporary
    folder, an effect whose engine records what the audio path hands it, and a processor that
    owns such an effect.
*/
namespace rig
{
/** 26 preset parameters (index 5 not automatable, index 7 meta, index 0 with a unit and a
    format) and an enumerated "Processing Quality" at index 26. */
juce::String defaultParametersXml();

/** An empty temporary folder of its own, deleted with this object. Named by a UUID, so that
    test processes running side by side never share one. */
class UniqueTempFolder
{
public:
    UniqueTempFolder();
    ~UniqueTempFolder();
    const juce::File& folder() const noexcept { return dir; }

private:
    juce::File dir;
};

/** Writes "parameters.xml" (and "events.xml" when given) to a temporary folder and points the
    resource lookup at it for the object's lifetime. */
class TestResources
{
public:
    explicit TestResources (const juce::String& parametersXml = defaultParametersXml(),
                            const juce::String& eventsXml = {});

private:
    UniqueTempFolder folder;
    std::unique_ptr<ScopedResourceFolder> scope;
};

/** What the engine was given, kept in fixed storage so that recording never allocates. */
class RecordingCore : public CorvaneEffectCore
{
public:
    struct Segment
    {
        int numSamples = 0;
        bool stereo = false;
        bool sameInput = false;     ///< both input sides were the same channel
        bool bypass = false;
        float firstSample = 0.0f;
        float watchedValue = -1.0f; ///< the watched parameter's normalised value at the call
        float heardValue = -1.0f;   ///< the watched parameter's value as the engine last heard it
        unsigned int controlWord = 0;
    };

    RecordingCore (CorvaneEffect* owner, const SampleRateInfo* rate, juce::StringArray* log);
    ~RecordingCore() override;

    void prepare (bool rateChanged, bool blockSizeChanged) override;
    void parameterChanged (Parameter* parameter) override;
    void processStereo (const float* inL, const float* inR, float* outL, float* outR, int numSamples, bool bypass) override;
    void processMono (float* data, int numSamples, bool bypass) override;

    void clear() { numSegments = 0; parameterChanges = 0; }

    std::array<Segment, 64> segments {};
    int numSegments = 0;
    int parameterChanges = 0;
    Parameter* lastChanged = nullptr;

    /** The normalised value each product parameter (index 0..26) last brought; NaN until one
        does. */
    std::array<float, 27> lastValues;

    /** Bit b set once the special parameter 100000 + b has reached the engine. */
    int specialsHeard = 0;
    Parameter* watched = nullptr;
    int prepares = 0;
    bool lastRateChanged = false, lastBlockSizeChanged = false;

    /** Counts calls into the engine that ran while another call was still inside it. */
    std::atomic<int> overlaps { 0 };

private:
    struct Inside
    {
        explicit Inside (RecordingCore& c) : core (c) { if (core.inside.fetch_add (1) != 0) ++core.overlaps; }
        ~Inside() { core.inside.fetch_sub (1); }
        RecordingCore& core;
    };

    std::atomic<int> inside { 0 };

    void record (int numSamples, bool stereo, bool sameInput, bool bypass, float first);
    juce::StringArray* log;
};

/** An effect of the family with a recording engine; everything it does to start and stop
    goes into the log. */
class TestEffect : public CorvaneEffect
{
public:
    explicit TestEffect (ParameterManager* manager = nullptr);
    ~TestEffect() override;

    juce::String getName() const override { return "Test Effect"; }
    juce::String getDescription() const override { return "An effect for tests"; }
    juce::String getVersion() const override { return "1.0"; }
    juce::String getWebAddress() const override { return {}; }
    juce::String getYear() const override { return "2018"; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormatName() const override { return "VST"; }
    int getNumPresetParameters() const override { return 26; }
    int getNumHostParameters() const override { return 26; }

    CorvaneEffectCore* createCore() override;
    void initialise() override;
    void saveUserSettings() override;
    PluginEditorInterface* createEditorComponent() override;

    /** The latency grows by this many samples per processing-quality step. */
    int getLatencySamples() const override;

    RecordingCore& getRecordingCore() const { return *static_cast<RecordingCore*> (getCore()); }

    static juce::StringArray log;
    static int latencyPerQualityStep;
    static bool throwOnInitialise;
    static bool throwOnSaveSettings;
};

/** A processor owning a `TestEffect`, with the rig's resources in place while it is built. */
struct TestProcessor
{
    TestProcessor();

    PluginAudioProcessor& operator*() { return *processor; }
    PluginAudioProcessor* operator->() { return processor.get(); }
    TestEffect& effect() { return static_cast<TestEffect&> (processor->getPlugin()); }
    RecordingCore& core() { return effect().getRecordingCore(); }
    Parameter* parameter (int index);

    std::unique_ptr<PluginAudioProcessor> processor;
};

/** A MIDI controller message at a sample position. */
void addController (juce::MidiBuffer& midi, int controller, int value, int samplePosition);
}
