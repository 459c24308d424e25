#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/ArctangentTable.h"
#include "engine/Compressor.h"
#include "engine/CorvaneEffectCore.h"
#include "engine/EnvelopeGainStage.h"
#include "engine/HalfBandFilter.h"
#include "engine/OnePoleFilter.h"
#include "engine/OnePoleTPT.h"
#include "engine/ParameterSmoother.h"
#include "engine/SilenceDetector.h"
#include "engine/SilenceFade.h"
#include "engine/StateVariableFilter.h"
#include "engine/ToneFilter.h"
#include "engine/ValtruneEQ.h"
#include "engine/ValtruneTube.h"
#include <juce_core/juce_core.h>

/**
    The Valtrune 2 DSP core: every host sample runs, in double precision at twice the host rate,
    through half-band up-sampling, the switchable low-cut and hi-cut filters, the bias envelope,
    the envelope gain stage, preamp and drive into the arctangent saturation (direct or at 4x, 8x
    or 16x), output compensation, the tone crossfade, the low-end voicing, the four-band equaliser,
    dry/wet mix, output volume and compressor, and half-band down-sampling.

    While both channels have been silent the chain is skipped and the output is the tail of two
    2.5 Hz declick followers, into which the chain's output fades over its last 10 ms; the chain
    waits at rest meanwhile, so what follows a pause (or a suspend) sounds as it would from a
    fresh engine. Parameters arrive through `parameterChanged` (under the plug-in's engine lock)
    and are smoothed per sample. Nothing is allocated while processing; the read-only
    tables are shared by every instance.
*/
class ValtruneCore : public CorvaneEffectCore
{
public:
    /** Builds the chain designed for the host record's rate (44.1 kHz until the first prepare). */
    ValtruneCore (CorvaneEffect* owner, const SampleRateInfo* hostRateInfo);
    ~ValtruneCore() override;

    /** Redesigns everything for the host record's new rate when rateChanged. After a release
        (the host's suspend) the engine also starts from rest, as a fresh one does. */
    void prepare (bool rateChanged, bool blockSizeChanged) override;

    /** Remembers the suspend, so that the next prepare starts from rest. */
    void release() override;

    /** Turns a product parameter (index 0..26) into the chain's targets and switches. */
    void parameterChanged (Parameter* parameter) override;

    void processStereo (const float* inL, const float* inR, float* outL, float* outR,
                        int numSamples, bool bypass) override;
    void processMono (float* data, int numSamples, bool bypass) override;

    /** Coefficients are recomputed only when their inputs change; turning this off recomputes
        them on every sample (the output must be the same either way). */
    void setDesignCaching (bool shouldCache) noexcept;

    int getTubeChoice() const noexcept  { return tubeChoice; }

    /** The gain stage before the saturation, whose threshold and makeup follow the drive. */
    const EnvelopeGainStage& getEnvelopeGainStage() const noexcept  { return envelopeGainStage; }

    /** The last meter position of each channel (0 left, 1 right). */
    double getLastMeterPosition (int channel) const noexcept  { return meterLast[channel]; }

private:
    /** Host samples are read, tested for silence and given their smoothed settings up to this
        many at a time; the chain then runs stage by stage over the active ones. */
    static constexpr int chunkSize = 32;
    static_assert (2 * chunkSize <= ValtruneTube16x::maxBlockSize
                     && 2 * chunkSize <= ValtruneEQ::maxBlockSize
                     && 2 * chunkSize <= Compressor::maxBlockSize, "a chunk's steps fit one block of every stage");

    /** What the chain reads per host sample, taken when the sample is read. */
    struct HostSampleSettings
    {
        double lowCutFrequency, hiCutFrequency, bias, tone, mix, volume, drive;
        double preampGain, compensationGain, toneHighPassCutoff, toneLowPassCutoff;
    };

    /** A chunk's active host samples through the chain: up, the stages, equaliser, mix and
        compressor, into chunkOutput (processChunk brings them down); steadySettings when they all
        read one set of settings. */
    template <typename V> void runChain (int numActive, bool steadySettings) noexcept;
    /** The filter, bias, gain, saturation and tone stages over a chunk's steps; steady when the
        chunk's settings are one set and no filter's type is changing. */
    template <bool steady, typename V> void runStages (V* w, int numSteps, SamplePair& probe) noexcept;
    template <typename V> void saturate (V* w, int numSteps) noexcept;
    /** Up to chunkSize host samples: read and tested for silence, the chain, then down, declick
        and meters. A chunk ends where the silent path takes over, and the chain is brought to
        rest before the next. Returns how many samples it took. */
    template <typename V> int processChunk (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept;
    /** A block's chunks through the chain, compiled for AVX2 and portably (see WideVectors). */
    template <typename V> void processChunks (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept;
    template <typename V> void processChunksWithAvx2 (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept;
    template <typename V> void processChunksPortably (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept;
    /** True when a smoothed value moved. */
    bool stepSmoothers() noexcept;
    /** The smoothed settings but the preamp's two gains; true when those must be computed anew. */
    bool takeSettings (HostSampleSettings& settings) noexcept;
    /** The preamp's gains of a chunk's sets: computed for the sets newGainsAt, all at once, and
        kept by the sets after each. */
    void takePreampGains (int numSettings, const int* newGainsAt, int numNew) noexcept;
    void updateMeters (double left, double right) noexcept;
    /** The loudest level the silence detector holds, of the channels the chain reads. */
    template <typename V> static double detectorLevel (const SilenceDetector& detector) noexcept;
    void recoverNonFiniteStages() noexcept;
    void prepareForRate() noexcept;
    /** Every stage the silent path skips back to where a fresh engine has it (with the targets
        of now): what silence would have brought the chain to, so that the past does not colour
        the sound after a pause. The core smoothers, silence detector and declick followers,
        which the silent path keeps running, are left alone. */
    void bringChainToRest() noexcept;

    int tubeChoice = 4;
    SampleRateInfo oversampledRate { 44100.0 };
    SilenceDetector silenceDetector;
    OversampleIIR::HalfBandFilter<SamplePair> upFilter, downFilter;

    juce::SharedResourcePointer<ArctangentTable> shaperTable;
    ValtruneTube4x tube4x;
    ValtruneTube8x tube8x;
    ValtruneTube16x tube16x;
    ValtruneTube4xM tube4xM;
    ValtruneTube8xM tube8xM;
    ValtruneTube16xM tube16xM;

    ParameterSmoother toneSmoother, gainSmoother, cutSmoother;
    bool hiCutOn = false, lowCutOn = false;
    double meterHold[2] {}, meterLast[2] {};

    StateVariableFilter lowCutFilter, hiCutFilter, voicingFilter;
    OnePoleFilter lowCutOnePole;
    alignas (16) double biasState[2] {};
    alignas (16) double biasCoefficient[2] {};
    OnePoleFilter toneHighPass, toneLowPass;
    ToneFilter voicingTone;
    ValtruneEQ equaliser;
    ValtruneEQMono equaliserMono;
    EnvelopeGainStage envelopeGainStage;
    Compressor compressor;
    OnePoleTPT declickFollower1, declickFollower2;
    SilenceFade silenceFade;

    // The preamp and compensation gains of the smoothed preamp value last seen, recomputed only
    // when that value moved (or on every sample without design caching).
    float gainsPreamp = 0.0f;
    double preampGain = 1.0, compensationGain = 1.0;
    bool cacheDesigns = true;

    // Whether the last host sample went through the chain (the chain is at rest otherwise), and
    // whether the host suspended the engine since the last prepare.
    bool chainRunning = false;
    bool suspended = false;

    // Stays 0 while every probed value is finite; NaN once one was not.
    SamplePair nonFiniteProbe { 0.0 };

    // The chunk being processed: the settings its active host samples read (one set while the
    // smoothers are still), input per active host sample, the chain's two outputs per active
    // host sample, and which host samples were active.
    HostSampleSettings chunkSettings[chunkSize];
    unsigned char settingsOfSample[chunkSize];   // which of chunkSettings each active sample reads
    float preampOfSet[chunkSize];                // the smoothed preamp value of each set

    // The settings last taken; still those of the smoothers while settingsCurrent holds.
    HostSampleSettings lastSettings {};
    bool settingsCurrent = false;
    alignas (16) double chunkInput[chunkSize][2];
    alignas (16) double chunkOutput[2 * chunkSize][2];   // the chain's doubled-rate outputs
    bool chunkActive[chunkSize];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValtruneCore)
};
