#include "engine/ValtruneCore.h"

#include "core/parameters/Parameter.h"
#include "core/parameters/ValtruneParameterIndex.h"
#include "engine/WideVectors.h"
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
// Smoother lanes.
enum ToneLane  { biasLane, toneLane, toneHighPassLane, toneLowPassLane };
enum GainLane  { preampLane, mixLane, volumeLane, driveLane };
enum CutLane   { lowCutLane, hiCutLane };

// Brings a driven value of 1 to the table step of tan (1): the curve is about atan (1.5574 x).
constexpr double driveScale = 2551.617880881472;
constexpr double biasDepth = 0.20000000298023224;   // 0.2 as a float
constexpr double minusOneDecibel = 0.8912509381337456;

constexpr float minimumBandwidth = 0.5f, maximumBandwidth = 4.0f;

// 60 dB above full scale: no real signal comes near it. Beyond, the bias envelope (1 Hz) and the
// declick followers would need seconds to come back from the states such input leaves.
constexpr float maximumInputLevel = 1000.0f;

/** The sample, or silence for infinities, NaNs and levels past maximumInputLevel. */
inline float usableInput (float x) noexcept
{
    return std::abs (x) <= maximumInputLevel ? x : 0.0f;
}
}

ValtruneCore::ValtruneCore (CorvaneEffect* ownerToUse, const SampleRateInfo* hostRateInfo)
    : CorvaneEffectCore (ownerToUse, hostRateInfo),
      silenceDetector (*hostRateInfo),
      tube4x (*shaperTable), tube8x (*shaperTable), tube16x (*shaperTable),
      tube4xM (*shaperTable), tube8xM (*shaperTable), tube16xM (*shaperTable),
      toneSmoother (*hostRateInfo), gainSmoother (*hostRateInfo), cutSmoother (*hostRateInfo),
      lowCutFilter (*hostRateInfo), hiCutFilter (*hostRateInfo), voicingFilter (*hostRateInfo),
      lowCutOnePole (*hostRateInfo, 2.0),
      toneHighPass (*hostRateInfo, 2.0), toneLowPass (*hostRateInfo, 2.0),
      voicingTone (*hostRateInfo, 207.0, 2.0),
      equaliser (oversampledRate), equaliserMono (oversampledRate),
      envelopeGainStage (oversampledRate), compressor (oversampledRate),
      declickFollower1 (*hostRateInfo, 1.0, 2.5), declickFollower2 (*hostRateInfo, 1.0, 2.5)
{
    for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
        f->setFactor (2.0);

    lowCutFilter.setType (StateVariableFilter::highPass);
    lowCutFilter.setDampingOffset (0.1f);
    hiCutFilter.setType (StateVariableFilter::lowPass);
    hiCutFilter.setDampingOffset (0.1f);
    voicingFilter.setType (StateVariableFilter::highPass);

    envelopeGainStage.setRatio (EnvelopeGainStage::tenToOneRatio);
    envelopeGainStage.setAttackMs (1.0);
    envelopeGainStage.setReleaseMs (150.0);
    envelopeGainStage.setMakeupOn (true);
    envelopeGainStage.reset();

    compressor.setThresholdTarget (-12.0);
    compressor.setMakeupTarget (12.0);

    silenceFade.prepare (hostRateInfo->rate, silenceDetector.getDecayFactor(), chunkSize);
}

ValtruneCore::~ValtruneCore() = default;

void ValtruneCore::setDesignCaching (bool shouldCache) noexcept
{
    cacheDesigns = shouldCache;
    settingsCurrent = false;
    for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
        f->setDesignCaching (shouldCache);
    equaliser.setDesignCaching (shouldCache);
    equaliserMono.setDesignCaching (shouldCache);
    compressor.setDesignCaching (shouldCache);
}

//==============================================================================
void ValtruneCore::prepare (bool rateChanged, bool)
{
    if (rateChanged)
        prepareForRate();

    // A resume sounds as a fresh load does: nothing from before the suspend is heard.
    if (suspended)
    {
        suspended = false;
        bringChainToRest();
        for (auto* s : { &toneSmoother, &gainSmoother, &cutSmoother })
            s->reset();
        settingsCurrent = false;
        silenceDetector.clear();
        declickFollower1.reset();
        declickFollower2.reset();
    }
}

void ValtruneCore::release()
{
    suspended = true;
}

void ValtruneCore::prepareForRate() noexcept
{
    oversampledRate.setSampleRate (2.0 * rateInfo->rate);
    silenceDetector.prepare();
    silenceFade.prepare (rateInfo->rate, silenceDetector.getDecayFactor(), chunkSize);

    for (auto* s : { &toneSmoother, &gainSmoother, &cutSmoother })
        s->reset();
    settingsCurrent = false;

    for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
        f->reset();
    voicingFilter.designBandwidth (155.0, 5.5);

    toneLowPass.reset();
    toneHighPass.reset();
    lowCutOnePole.reset();
    lowCutOnePole.setCutoff (311.0);
    voicingTone.reset();

    // A 1 Hz one-pole at the doubled rate, in single precision.
    const double bias = static_cast<double> (std::exp (-juce::MathConstants<float>::twoPi / (2.0f * rateInfo->rateF)));
    biasCoefficient[0] = biasCoefficient[1] = bias;
    biasState[0] = biasState[1] = 0.0;

    envelopeGainStage.reset();
    compressor.reset();
    equaliser.reset();
    equaliserMono.reset();
    declickFollower1.reset();
    declickFollower2.reset();
}

void ValtruneCore::bringChainToRest() noexcept
{
    upFilter.reset();
    downFilter.reset();
    tube4x.resetFilters();  tube8x.resetFilters();  tube16x.resetFilters();
    tube4xM.resetFilters(); tube8xM.resetFilters(); tube16xM.resetFilters();

    for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
        f->resetAsBuilt();
    voicingFilter.designBandwidth (155.0, 5.5);
    for (auto* f : { &lowCutOnePole, &toneHighPass, &toneLowPass })
        f->reset();
    voicingTone.reset();
    biasState[0] = biasState[1] = 0.0;

    equaliser.resetAsBuilt();
    equaliserMono.resetAsBuilt();
    envelopeGainStage.reset();
    compressor.reset();
    silenceFade.reset();
    chainRunning = false;
}

//==============================================================================
void ValtruneCore::parameterChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    const int index = parameter->getIndex();
    if (index < 0 || index >= ValtruneParameter::numParameters)
        return;

    namespace P = ValtruneParameter;

    // A value that is not a number would stay in a smoother for good: such a change is ignored.
    if (! std::isfinite (parameter->getValue()) || ! std::isfinite (parameter->getNormalisedValue()))
        return;

    switch (index)
    {
        case P::lowCut:            lowCutOn = parameter->getBoolValue(); break;
        case P::lowCutFrequency:   cutSmoother.setTarget (lowCutLane, parameter->getValue() + 1.0f); break;
        case P::hiCut:             hiCutOn = parameter->getBoolValue(); break;
        case P::hiCutFrequency:    cutSmoother.setTarget (hiCutLane, parameter->getValue()); break;
        case P::preampGain:        gainSmoother.setTarget (preampLane, parameter->getValue()); break;

        case P::drive:
        {
            const float n = parameter->getNormalisedValue();
            const double depth = -40.0 * static_cast<double> (n);
            const double ratio = envelopeGainStage.getRatio();
            envelopeGainStage.setThresholdTarget (depth);
            envelopeGainStage.setMakeupTarget (std::pow (10.0, (87.3846206665039 * std::exp (67.96981048583984 / (depth - 7.620356257120875e-08))
                                                                 - ratio * depth) / 20.0));
            gainSmoother.setTarget (driveLane, static_cast<float> (std::pow (10.0, 6.0 * static_cast<double> (n) / 20.0)));
            break;
        }

        case P::bias:              toneSmoother.setTarget (biasLane, parameter->getNormalisedValue()); break;
        case P::toneHighPass:      toneSmoother.setTarget (toneHighPassLane, parameter->getNormalisedValue() * 2000.0f + 622.0f); break;
        case P::tone:              toneSmoother.setTarget (toneLane, parameter->getNormalisedValue()); break;
        case P::toneLowPass:       toneSmoother.setTarget (toneLowPassLane, parameter->getNormalisedValue() * 2000.0f + 369.0f); break;

        case P::bassGain: case P::middleGain: case P::trebleGain: case P::presenceGain:
        {
            const int band = (index - P::bassGain) / P::bandStride;
            equaliser.gainDecibels.setTarget (band, parameter->getValue());
            equaliserMono.gainDecibels.setTarget (band, parameter->getValue());
            break;
        }

        case P::bassFrequency: case P::middleFrequency: case P::trebleFrequency: case P::presenceFrequency:
        {
            const int band = (index - P::bassFrequency) / P::bandStride;
            equaliser.frequency.setTarget (band, parameter->getValue());
            equaliserMono.frequency.setTarget (band, parameter->getValue());
            break;
        }

        case P::bassQ: case P::middleQ: case P::trebleQ: case P::presenceQ:
        {
            // Outside 0.5..4 the bell's damping term can turn the filter unstable.
            const int band = (index - P::bassQ) / P::bandStride;
            const float bandwidth = juce::jlimit (minimumBandwidth, maximumBandwidth, parameter->getValue());
            const float lane = (4.5f - bandwidth) * 2.0f;
            equaliser.bandwidth.setTarget (band, lane);
            equaliserMono.bandwidth.setTarget (band, lane);
            break;
        }

        case P::compressor:        compressor.setOn (parameter->getBoolValue()); break;

        case P::compressorThreshold:
        {
            const double threshold = static_cast<double> ((1.0f - parameter->getNormalisedValue()) * -60.0f);
            compressor.setThresholdTarget (threshold);
            compressor.setMakeupTarget (-threshold);
            break;
        }

        case P::mix:               gainSmoother.setTarget (mixLane, parameter->getNormalisedValue()); break;

        case P::outputVolume:
        {
            const double n = static_cast<double> (parameter->getNormalisedValue());
            const double volume = 4.0 * n * n;
            gainSmoother.setTarget (volumeLane, static_cast<float> (volume));
            compressor.setOutputGainTarget (volume * minusOneDecibel);
            break;
        }

        case P::processingQuality: tubeChoice = parameter->getIntValue(); break;
        default: break;
    }
}

//==============================================================================
bool ValtruneCore::takeSettings (HostSampleSettings& settings) noexcept
{
    const float p = gainSmoother.getValue (preampLane);
    const bool newGains = ! cacheDesigns || p != gainsPreamp;
    gainsPreamp = p;

    settings.lowCutFrequency    = static_cast<double> (cutSmoother.getValue (lowCutLane));
    settings.hiCutFrequency     = static_cast<double> (cutSmoother.getValue (hiCutLane));
    settings.bias               = static_cast<double> (toneSmoother.getValue (biasLane));
    settings.tone               = static_cast<double> (toneSmoother.getValue (toneLane));
    settings.mix                = static_cast<double> (gainSmoother.getValue (mixLane));
    settings.volume             = static_cast<double> (gainSmoother.getValue (volumeLane));
    settings.drive              = static_cast<double> (gainSmoother.getValue (driveLane));
    settings.preampGain         = preampGain;         // until takePreampGains has new ones
    settings.compensationGain   = compensationGain;
    settings.toneHighPassCutoff = static_cast<double> (toneSmoother.getValue (toneHighPassLane));
    settings.toneLowPassCutoff  = static_cast<double> (toneSmoother.getValue (toneLowPassLane));
    return newGains;
}

void ValtruneCore::takePreampGains (int numSettings, const int* newGainsAt, int numNew) noexcept
{
    // The exponents of ten of each new preamp value's two gains, then all their powers at once.
    double exponents[2 * chunkSize];
    for (int n = 0; n < numNew; ++n)
    {
        const double db = static_cast<double> (preampOfSet[newGainsAt[n]]);
        exponents[n] = db / 20.0;
        // Output compensation: 1 at P = 0, falling to about -14 dB at P = 20.
        const double c = (std::exp (-0.08876594319559286 * db) - 1.0) * -0.9949742095455633 / -0.08876594319559286;
        exponents[numNew + n] = c * 1.5 / 20.0;
    }
    LibraryMaths::powerOfTen (exponents, exponents, 2 * numNew);

    // A set that kept the preamp value keeps the gains of the set before.
    for (int s = 0, n = 0; s < numSettings; ++s)
    {
        if (n < numNew && newGainsAt[n] == s)
        {
            preampGain = exponents[n];
            compensationGain = exponents[numNew + n];
            ++n;
        }
        chunkSettings[s].preampGain = preampGain;
        chunkSettings[s].compensationGain = compensationGain;
    }
    lastSettings.preampGain = preampGain;
    lastSettings.compensationGain = compensationGain;
}

forcedinline void ValtruneCore::updateMeters (double left, double right) noexcept
{
    const double decay = static_cast<double> (rateInfo->decayF);
    const double position[2] { meterPosition (left), meterPosition (right) };
    for (int ch = 0; ch < 2; ++ch)
    {
        meterLast[ch] = position[ch];
        if (position[ch] > meterHold[ch])
            meterHold[ch] = position[ch];
        meterHold[ch] = meterHold[ch] * decay;
    }
}

template <typename V>
forcedinline double ValtruneCore::detectorLevel (const SilenceDetector& detector) noexcept
{
    if constexpr (std::is_same_v<V, SamplePair>)
        return std::max (detector.getLevel (0), detector.getLevel (1));
    else
        return detector.getLevel (0);
}

template <typename V>
forcedinline void ValtruneCore::saturate (V* w, int numSteps) noexcept
{
    constexpr bool stereo = std::is_same_v<V, SamplePair>;

    // The tubes leave their oversampling gain in the signal: scaled back by its inverse.
    auto oversampled = [w, numSteps] (auto& stereoTube, auto& monoTube)
    {
        if constexpr (stereo) stereoTube.processBlock (w, numSteps);
        else                  monoTube.processBlock (w, numSteps);

        const V inverseFactor (stereoTube.inverseFactor);
        for (int k = 0; k < numSteps; ++k)
            w[k] = w[k] * inverseFactor;
    };

    switch (tubeChoice)
    {
        case 0:
            if constexpr (stereo)
                shaperTable->lookup (w, numSteps);
            else
                for (int k = 0; k < numSteps; ++k)
                    w[k] = shaperTable->lookupNearest (w[k]);
            break;
        case 1:  oversampled (tube4x, tube4xM);   break;
        case 2:  oversampled (tube8x, tube8xM);   break;
        case 3:  oversampled (tube16x, tube16xM); break;
        default:                   break;   // no saturation
    }
}

namespace
{
/** front (k) then back (k, what front gave) for every step k, the back of each step beside the
    front of the next: the two halves' dependent operations then overlap in the processor. Each
    half still takes the steps in order. */
template <typename V, typename Front, typename Back>
forcedinline void runSkewed (int numSteps, Front&& front, Back&& back) noexcept
{
    V carried {};
    for (int k = 0; k <= numSteps; ++k)
    {
        V next {};
        if (k < numSteps)
            next = front (k);
        if (k > 0)
            back (k - 1, carried);
        carried = next;
    }
}
}

template <bool steady, typename V>
forcedinline void ValtruneCore::runStages (V* w, int numSteps, SamplePair& probe) noexcept
{
    auto settingsOf = [this] (int step) -> const HostSampleSettings& { return chunkSettings[steady ? 0 : settingsOfSample[step / 2]]; };

    // Steady, the settings, designs and switches hold for the whole chunk: every coefficient is
    // taken once. Either way every state lives in a register over the run.
    using Section = StateVariableFilter::BellLanes<V>;
    Section lowCutLanes, hiCutLanes, voicingLanes;
    if constexpr (steady)
    {
        const auto& settings = chunkSettings[0];
        if (lowCutOn)  lowCutFilter.design (settings.lowCutFrequency, 0.0);
        if (hiCutOn)   hiCutFilter.design (settings.hiCutFrequency, 0.0);
        toneHighPass.setCutoff (settings.toneHighPassCutoff);
        toneLowPass.setCutoff (settings.toneLowPassCutoff);
        lowCutLanes = Section (lowCutFilter.getBellCoefficients());
        hiCutLanes = Section (hiCutFilter.getBellCoefficients());
        voicingLanes = Section (voicingFilter.getBellCoefficients());
    }

    auto lowCut = lowCutFilter.beginRun<V>();
    auto hiCut = hiCutFilter.beginRun<V>();
    auto voicing = voicingFilter.beginRun<V>();
    auto lowCutOnePoleRun = lowCutOnePole.beginRun<V>();
    auto toneHighPassRun = toneHighPass.beginRun<V>();
    auto toneLowPassRun = toneLowPass.beginRun<V>();
    auto voicingToneRun = voicingTone.beginRun<V>();
    auto gainStage = envelopeGainStage.beginRun();
    const V biasCoefficientV = Lanes::get<V> (biasCoefficient);
    V envelope = Lanes::get<V> (biasState);

    // Stage by stage: one loop through every stage would chain too many dependent operations per
    // step for the processor to overlap the steps. Neighbouring stages share a loop instead, the
    // cut filters a step ahead of the bias and gain stages.
    runSkewed<V> (numSteps, [&] (int k) __attribute__ ((always_inline))
    {
        const auto& settings = settingsOf (k);
        V x = w[k];
        if (lowCutOn)
        {
            if constexpr (! steady)
                lowCutFilter.design (settings.lowCutFrequency, 0.0);
            x = lowCutFilter.runStep<steady, StateVariableFilter::highPass> (lowCut, x, lowCutLanes);
            x = lowCutOnePole.highPass (lowCutOnePoleRun, x);
        }
        if (hiCutOn)
        {
            if constexpr (! steady)
                hiCutFilter.design (settings.hiCutFrequency, 0.0);
            x = hiCutFilter.runStep<steady, StateVariableFilter::lowPass> (hiCut, x, hiCutLanes);
        }
        return x;
    },
    [&] (int k, V x) __attribute__ ((always_inline))
    {
        const auto& settings = settingsOf (k);
        x = x * V (4.0);
        const V m = Lanes::maxZero (x);
        envelope = m - (m - envelope) * biasCoefficientV;
        x = x + envelope * V (biasDepth) * V (settings.bias);

        x = envelopeGainStage.step (gainStage, x);

        x = x * V (settings.preampGain) * V (settings.drive) * V (driveScale);
        probe = probe + SamplePair (x - x);
        w[k] = x;
    });

    saturate (w, numSteps);

    for (int k = 0; k < numSteps; ++k)
    {
        const auto& settings = settingsOf (k);
        const V x = w[k] * V (settings.compensationGain);
        if constexpr (! steady)
        {
            toneHighPass.setCutoff (settings.toneHighPassCutoff);
            toneLowPass.setCutoff (settings.toneLowPassCutoff);
        }
        const V h = toneHighPass.highPass (toneHighPassRun, x);
        const V l = toneLowPass.lowPass (toneLowPassRun, x);
        V y = (l - h) * V (settings.tone) + h;
        if (lowCutOn)
        {
            y = voicingFilter.runStep<steady, StateVariableFilter::highPass> (voicing, voicingTone.process (voicingToneRun, y), voicingLanes);
        }
        w[k] = y;
    }

    lowCutFilter.endRun (lowCut);
    hiCutFilter.endRun (hiCut);
    voicingFilter.endRun (voicing);
    lowCutOnePole.endRun (lowCutOnePoleRun);
    toneHighPass.endRun (toneHighPassRun);
    toneLowPass.endRun (toneLowPassRun);
    voicingTone.endRun (voicingToneRun);
    envelopeGainStage.endRun (gainStage);
    Lanes::store (biasState, envelope);
}

template <typename V>
forcedinline void ValtruneCore::runChain (int numActive, bool steadySettings) noexcept
{
    constexpr bool stereo = std::is_same_v<V, SamplePair>;

    // Every active host sample makes two doubled-rate steps (the sample, then a stuffed zero).
    // They go through the chain stage by stage: each stage still sees its own inputs in order, so
    // the output is that of running each step through the whole chain in turn, but the steps'
    // independent work (the compressor's log10 and pow above all) overlaps in the processor.
    const int numSteps = 2 * numActive;
    V w[2 * chunkSize], dry[2 * chunkSize];
    auto settingsOf = [this] (int step) -> const HostSampleSettings& { return chunkSettings[settingsOfSample[step / 2]]; };
    SamplePair probe = nonFiniteProbe;

    {
        auto up = upFilter.lanes<V>();
        for (int i = 0; i < numActive; ++i)
        {
            V v0, v1;
            up.processStuffed (Lanes::get<V> (chunkInput[i]), v0, v1);
            w[2 * i] = dry[2 * i] = v0 * V (0.5);
            w[2 * i + 1] = dry[2 * i + 1] = v1 * V (0.5);
        }
        upFilter.setLanes (up);
    }

    const bool steady = steadySettings && lowCutFilter.isSteadySection() && hiCutFilter.isSteadySection()
                          && voicingFilter.isSteadySection();
    if (steady) runStages<true> (w, numSteps, probe);
    else        runStages<false> (w, numSteps, probe);

    if constexpr (stereo) equaliser.processSmoothedBlock (w, numSteps);
    else                  equaliserMono.processSmoothedBlock (w, numSteps);

    const bool volumeHere = ! compressor.isOn();
    for (int k = 0; k < numSteps; ++k)
    {
        const auto& settings = settingsOf (k);
        w[k] = (w[k] - dry[k]) * V (settings.mix) + dry[k];
        if (volumeHere)
            w[k] = w[k] * V (settings.volume);
    }

    compressor.processBlock (w, numSteps);

    for (int k = 0; k < numSteps; ++k)
        Lanes::store (chunkOutput[k], w[k]);
    nonFiniteProbe = probe;
}

//==============================================================================
forcedinline bool ValtruneCore::stepSmoothers() noexcept
{
    const bool toneMoved = toneSmoother.step();
    const bool gainMoved = gainSmoother.step();
    return cutSmoother.step() || toneMoved || gainMoved;
}

template <typename V>
forcedinline int ValtruneCore::processChunk (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept
{
    constexpr bool stereo = std::is_same_v<V, SamplePair>;

    // Only a chunk that may reach the last 10 ms before the silent path takes over carries the
    // fade; every other one runs as if there were none.
    const bool fading = silenceFade.mayFade (detectorLevel<V> (silenceDetector));
    double levelOfActive[chunkSize];   // the detector's loudest level after each active sample

    // Read, test for silence and take the settings of every host sample first. The detector
    // works on a local copy, which stays in registers.
    auto detector = silenceDetector;
    bool current = settingsCurrent;
    bool tookOver = false;   // the silent path took over at the chunk's last sample
    int numActive = 0, numSettings = 0;
    int newGainsAt[chunkSize], numNewGains = 0;   // the sets whose preamp value moved
    int numTaken = 0;
    auto read = [&] (auto withFade) __attribute__ ((always_inline))
    {
        while (numTaken < numSamples && ! tookOver)
        {
            const int i = numTaken++;
            current = ! stepSmoothers() && current;

            // Infinities, NaNs and absurd levels are taken as silence.
            const float xl = usableInput (inL[i]), xr = stereo ? usableInput (inR[i]) : 0.0f;

            detector.test (0, xl);
            if constexpr (stereo)
                detector.test (1, xr);

            chunkActive[i] = stereo ? detector.anyActive() : detector.isActive (0);
            if (chunkActive[i])
            {
                detector.update();
                if constexpr (decltype (withFade)::value)
                    levelOfActive[numActive] = detectorLevel<V> (detector);
                if (! current || numSettings == 0)
                {
                    if (! current && takeSettings (lastSettings))
                    {
                        preampOfSet[numSettings] = gainsPreamp;
                        newGainsAt[numNewGains++] = numSettings;
                    }
                    current = cacheDesigns;
                    chunkSettings[numSettings++] = lastSettings;
                }
                settingsOfSample[numActive] = static_cast<unsigned char> (numSettings - 1);
                chunkInput[numActive][0] = static_cast<double> (xl);
                chunkInput[numActive][1] = static_cast<double> (xr);
                ++numActive;
            }
            else
            {
                // The chunk ends here, and the chain is brought to rest before the next one.
                tookOver = chainRunning || numActive > 0;
            }
        }
    };
    if (fading) read (std::true_type {});
    else        read (std::false_type {});
    silenceDetector = detector;
    settingsCurrent = current;
    if (numNewGains > 0)
        takePreampGains (numSettings, newGainsAt, numNewGains);

    // ...then run the chain over the active ones...
    if (numActive > 0)
        runChain<V> (numActive, numSettings == 1);

    // ...and bring the active ones down to the host's rate in the same loop that feeds the
    // declick followers and meters in host-sample order, so the down-sampler's recursion and the
    // followers' overlap. While silent, the output is the followers' tail; while active they
    // follow both doubled-rate outputs unheard, but for the fade into their tail.
    V declick1 = declickFollower1.getState<V>(), declick2 = declickFollower2.getState<V>();
    auto down = downFilter.lanes<V>();
    SamplePair probe = nonFiniteProbe;
    auto write = [&] (auto withFade) __attribute__ ((always_inline))
    {
        int active = 0;
        for (int i = 0; i < numTaken; ++i)
        {
            V y;
            if (chunkActive[i])
            {
                V slow;
                for (int phase = 0; phase < 2; ++phase)
                {
                    y = down.process (Lanes::get<V> (chunkOutput[2 * active + phase]));
                    probe = probe + SamplePair (y - y);
                    slow = declickFollower2.process (declick2, declickFollower1.process (declick1, y));
                }
                if constexpr (decltype (withFade)::value)
                    y = SilenceFade::drawToward (y, slow, silenceFade.nextKept (levelOfActive[active]));
                ++active;
            }
            else
            {
                y = declickFollower2.process (declick2, declickFollower1.process (declick1, V (0.0)));
            }

            y = Lanes::finiteOrZero (y);
            if constexpr (stereo)
            {
                updateMeters (y.left(), y.right());
                outL[i] = static_cast<float> (y.left());
                outR[i] = static_cast<float> (y.right());
            }
            else
            {
                updateMeters (y, y);
                outL[i] = static_cast<float> (y);
            }
        }
    };
    if (fading) write (std::true_type {});
    else        write (std::false_type {});
    declickFollower1.setState (declick1);
    declickFollower2.setState (declick2);
    downFilter.setLanes (down);
    nonFiniteProbe = probe;

    if (tookOver)
        bringChainToRest();
    else
        chainRunning = chainRunning || numActive > 0;
    return numTaken;
}

template <typename V>
forcedinline void ValtruneCore::processChunks (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept
{
    constexpr bool stereo = std::is_same_v<V, SamplePair>;
    for (int start = 0; start < numSamples;)
        start += processChunk<V> (inL + start, stereo ? inR + start : nullptr, outL + start, stereo ? outR + start : nullptr,
                                  std::min (chunkSize, numSamples - start));
}

// The whole chain is compiled twice (everything above is inlined into both): once for processors
// with AVX2, whose three-operand instructions run it in fewer of them, and once for any x86-64.
// Both do the same IEEE operations on the same values in the same order (no fused multiply-add),
// so the output is the same bit for bit.
template <typename V>
__attribute__ ((target ("avx2"))) void ValtruneCore::processChunksWithAvx2 (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept
{
    processChunks<V> (inL, inR, outL, outR, numSamples);
}

template <typename V>
void ValtruneCore::processChunksPortably (const float* inL, const float* inR, float* outL, float* outR, int numSamples) noexcept
{
    processChunks<V> (inL, inR, outL, outR, numSamples);
}

void ValtruneCore::processStereo (const float* inL, const float* inR, float* outL, float* outR,
                                  int numSamples, bool bypass)
{
    if (bypass)
    {
        // Meters and smoothers keep moving; every other state holds still.
        for (int i = 0; i < numSamples; ++i)
        {
            const float l = inL[i], r = inR[i];
            outL[i] = l;
            outR[i] = r;
            updateMeters (static_cast<double> (l), static_cast<double> (r));
            settingsCurrent = ! stepSmoothers() && settingsCurrent;
        }
    }
    else if (WideVectors::inUse())
    {
        processChunksWithAvx2<SamplePair> (inL, inR, outL, outR, numSamples);
    }
    else
    {
        processChunksPortably<SamplePair> (inL, inR, outL, outR, numSamples);
    }

    setMeterLevels (static_cast<float> (meterHold[0]), static_cast<float> (meterHold[1]));
    recoverNonFiniteStages();
}

void ValtruneCore::processMono (float* data, int numSamples, bool bypass)
{
    if (bypass)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = static_cast<double> (data[i]);
            updateMeters (x, x);
            settingsCurrent = ! stepSmoothers() && settingsCurrent;
        }
    }
    else if (WideVectors::inUse())
    {
        processChunksWithAvx2<double> (data, nullptr, data, nullptr, numSamples);
    }
    else
    {
        processChunksPortably<double> (data, nullptr, data, nullptr, numSamples);
    }

    setMeterLevels (static_cast<float> (meterHold[0]), static_cast<float> (meterHold[1]));
    recoverNonFiniteStages();
}

//==============================================================================
void ValtruneCore::recoverNonFiniteStages() noexcept
{
    // A stage whose state went non-finite is reset alone; the probe has seen every driven sample
    // and every output, so a clean probe means there is nothing to look at.
    if (Lanes::allFinite (nonFiniteProbe))
        return;

    nonFiniteProbe = SamplePair (0.0);

    for (auto* s : { &toneSmoother, &gainSmoother, &cutSmoother })
        s->resetNonFiniteLanes();
    settingsCurrent = false;

    if (! upFilter.isFinite())    upFilter.reset();
    if (! downFilter.isFinite())  downFilter.reset();

    auto resetTube = [] (auto& tube) { if (! tube.filtersAreFinite()) tube.resetFilters(); };
    resetTube (tube4x);  resetTube (tube8x);  resetTube (tube16x);
    resetTube (tube4xM); resetTube (tube8xM); resetTube (tube16xM);

    for (auto* f : { &lowCutFilter, &hiCutFilter })
        if (! f->isFinite())
            f->reset();

    // Its design is fixed and set only at prepare, so a reset must put it back.
    if (! voicingFilter.isFinite())
    {
        voicingFilter.reset();
        voicingFilter.designBandwidth (155.0, 5.5);
    }

    for (auto* f : { &lowCutOnePole, &toneHighPass, &toneLowPass })
        if (! f->isFinite())
            f->reset();

    if (! std::isfinite (biasState[0] + biasState[1]))
        biasState[0] = biasState[1] = 0.0;

    if (! voicingTone.isFinite())        voicingTone.reset();
    if (! equaliser.isFinite())          { equaliser.reset(); equaliser.resetFilters(); }
    if (! equaliserMono.isFinite())      { equaliserMono.reset(); equaliserMono.resetFilters(); }
    if (! envelopeGainStage.isFinite())  envelopeGainStage.reset();
    if (! compressor.isFinite())         compressor.reset();
    if (! declickFollower1.isFinite())   declickFollower1.reset();
    if (! declickFollower2.isFinite())   declickFollower2.reset();
}
