#pragma once

#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/MidiEventSplitter.h"
#include "core/pluginbase/PendingParameterChanges.h"
#include "engine/CorvaneEffectCoreSource.h"

/** The effect family's plug-in object: drives one `CorvaneEffectCore`.

    The audio path cuts each block at the sample positions of its MIDI events, so a controller
    takes effect at its own sample, and runs the engine on each part under the engine lock.
    Every parameter change reaches the engine under the same lock: at once while the host is
    not processing, else from the audio thread before its next part, so that no other thread
    holds the lock while the host processes.
*/
class CorvaneEffect : public BasePlugin,
                      public CorvaneEffectCoreSource
{
public:
    /** Takes ownership of the manager (through `BasePlugin`). */
    explicit CorvaneEffect (ParameterManager* manager);
    ~CorvaneEffect() override;

    bool hasPresets() const override { return true; }
    bool mapsHostParametersAutomatically() const override { return true; }

    /** Mono or stereo in with stereo out, and (when allowed) mono to mono. */
    bool isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layouts) const override;
    virtual bool allowsMonoOutput() const { return true; }

    /** Whether the engine is told the host's tempo and position before each block. */
    virtual bool needsHostPosition() const { return false; }
    /** Called from the audio thread when the host's tempo changes (with `needsHostPosition`). */
    virtual void tempoChanged (float /*newBpm*/, float /*oldBpm*/) {}

    /** The family's editor; products return their own. */
    PluginEditorInterface* createEditorComponent() override;
    /** Makes the engine; products return their own. */
    virtual CorvaneEffectCore* createCore();

    /** Makes the engine, replacing any earlier one. */
    void initialise() override;
    void prepare (bool sampleRateChanged, bool blockSizeChanged) override;
    void release() override;
    void process (ProcessContext& context) override;
    void parameterChanged (Parameter* parameter) override;

    CorvaneEffectCore* getCore() const noexcept override { return core.get(); }
    /** Held around every call into the engine. */
    juce::CriticalSection& getEngineLock() noexcept { return engineLock; }
    float getTempo() const noexcept { return tempo.load(); }

private:
    void readHostPosition (juce::AudioPlayHead* playHead);
    void processSegment (bool bypassed);
    /** Hands the engine the changes made while the host was processing; under the engine lock. */
    void passPendingChanges();

    int segmentLength = 0;
    int segmentOffset = 0;
    float* channels[2] {};
    bool stereoInput = false;
    bool stereoOutput = false;
    MidiEventSplitter midiSplitter;
    juce::CriticalSection engineLock;
    PendingParameterChanges pendingChanges;
    std::unique_ptr<CorvaneEffectCore> core;
    std::atomic<float> tempo { 120.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEffect)
};
