#include <gtest/gtest.h>
#include "core/parameters/ValtruneParameterIndex.h"
#include "core/parameters/ValtruneParameterManager.h"
#include "engine/WideVectors.h"
#include "tests/engine/EngineHarness.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

// The engine runs host samples in chunks, stage by stage, both channels in one register. This
// reference runs the chain the plain way, one host sample and one channel at a time through every
// step in order, and must give the same output bit for bit: it checks the order of the steps, what
// each step reads, and that no state crossing the stages (smoothers, silence, switches, gain
// stages, meters) is read at the wrong moment.
using valtrune::test::EngineHarness;

namespace
{
constexpr double driveScale = 2551.617880881472;
constexpr double biasDepth = 0.20000000298023224;

/** The four-band equaliser: smoothers stepped, bands designed with the amplitude they had, then
    the new amplitude set; the bands run at twice the step rate. */
struct ReferenceEqualiser
{
    explicit ReferenceEqualiser (const SampleRateInfo& rate)
        : frequency (rate), gain (rate), bandwidth (rate),
          bands { StateVariableFilter (rate), StateVariableFilter (rate), StateVariableFilter (rate), StateVariableFilter (rate) }
    {
        for (auto& b : bands)
        {
            b.setFactor (2.0);
            b.setType (StateVariableFilter::bell);
            b.setDesignCaching (false);
        }
    }

    void reset()
    {
        for (auto& b : bands)
            b.reset();
        frequency.reset();
        gain.reset();
        bandwidth.reset();
    }

    /** As a fresh one after reset: filters cleared, amplitude 1, each band's type taken up anew. */
    void resetAsBuilt()
    {
        reset();
        for (auto& b : bands)
        {
            b.resetAsBuilt();
            b.setGain (1.0);
        }
        for (auto* f : { &up[0], &up[1], &down[0], &down[1] })
            f->reset();
    }

    void process (double* x, int numChannels)
    {
        frequency.step();
        gain.step();
        bandwidth.step();
        for (int b = 0; b < 4; ++b)
        {
            bands[b].designBandwidth (frequency.getValue (b), bandwidth.getValue (b));
            bands[b].setGain (std::pow (10.0, (double) gain.getValue (b) / 40.0));
        }

        double out[2] {};
        for (int phase = 0; phase < 2; ++phase)
        {
            double v[2] { 0.0, 0.0 };
            for (int ch = 0; ch < numChannels; ++ch)
                v[ch] = up[ch].process (phase == 0 ? x[ch] : 0.0);

            for (auto& band : bands)
            {
                if (numChannels == 2) band.processStereo (v[0], v[1]);
                else                  band.processMono (v[0]);
            }

            for (int ch = 0; ch < numChannels; ++ch)
                out[ch] = down[ch].process (v[ch]);
        }
        for (int ch = 0; ch < numChannels; ++ch)
            x[ch] = out[ch] * 0.5;
    }

    ParameterSmoother frequency, gain, bandwidth;
    StateVariableFilter bands[4];
    OversampleIIR::HalfBandFilter<double> up[2], down[2];
};

/** The chain of one host sample after another, as the text lays it out. */
struct ReferenceChain
{
    // 10:1, the single-precision 0.1 that gives the stated full-drive makeup 9.97215860189288.
    static constexpr double ratio = (double) 0.1f;

    explicit ReferenceChain (double rate)
    {
        for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
        {
            f->setFactor (2.0);
            f->setDesignCaching (false);
        }
        lowCutFilter.setType (StateVariableFilter::highPass);
        lowCutFilter.setDampingOffset (0.1f);
        hiCutFilter.setType (StateVariableFilter::lowPass);
        hiCutFilter.setDampingOffset (0.1f);
        voicingFilter.setType (StateVariableFilter::highPass);

        envelope.setRatio (ratio);
        envelope.setAttackMs (1.0);
        envelope.setReleaseMs (150.0);
        envelope.setMakeupOn (true);
        envelope.reset();
        compressor.setThresholdTarget (-12.0);
        compressor.setMakeupTarget (12.0);
        compressor.setDesignCaching (false);

        host.setSampleRate (rate);
    }

    void parameterChanged (Parameter& p)
    {
        const float value = p.getValue(), n = p.getNormalisedValue();
        namespace P = ValtruneParameter;

        switch (const int index = p.getIndex())
        {
            case P::lowCut:            lowCutOn = p.getBoolValue(); break;
            case P::lowCutFrequency:   cut.setTarget (0, value + 1.0f); break;
            case P::hiCut:             hiCutOn = p.getBoolValue(); break;
            case P::hiCutFrequency:    cut.setTarget (1, value); break;
            case P::preampGain:        gains.setTarget (0, value); break;
            case P::drive:
            {
                const double depth = -40.0 * (double) n;
                envelope.setThresholdTarget (depth);
                envelope.setMakeupTarget (std::pow (10.0, (87.3846206665039 * std::exp (67.96981048583984 / (depth - 7.620356257120875e-08))
                                                             - ratio * depth) / 20.0));
                gains.setTarget (3, (float) std::pow (10.0, 6.0 * (double) n / 20.0));
                break;
            }
            case P::bias:              tone.setTarget (0, n); break;
            case P::toneHighPass:      tone.setTarget (2, n * 2000.0f + 622.0f); break;
            case P::tone:              tone.setTarget (1, n); break;
            case P::toneLowPass:       tone.setTarget (3, n * 2000.0f + 369.0f); break;
            case P::bassGain: case P::middleGain: case P::trebleGain: case P::presenceGain:
                for (auto* eq : { &equaliser, &equaliserMono }) eq->gain.setTarget ((index - P::bassGain) / P::bandStride, value);
                break;
            case P::bassFrequency: case P::middleFrequency: case P::trebleFrequency: case P::presenceFrequency:
                for (auto* eq : { &equaliser, &equaliserMono }) eq->frequency.setTarget ((index - P::bassFrequency) / P::bandStride, value);
                break;
            case P::bassQ: case P::middleQ: case P::trebleQ: case P::presenceQ:
                for (auto* eq : { &equaliser, &equaliserMono })
                    eq->bandwidth.setTarget ((index - P::bassQ) / P::bandStride, (4.5f - juce::jlimit (0.5f, 4.0f, value)) * 2.0f);
                break;
            case P::compressor:        compressor.setOn (p.getBoolValue()); break;
            case P::compressorThreshold:
            {
                const double threshold = (double) ((1.0f - n) * -60.0f);
                compressor.setThresholdTarget (threshold);
                compressor.setMakeupTarget (-threshold);
                break;
            }
            case P::mix:               gains.setTarget (1, n); break;
            case P::outputVolume:
            {
                const double g = 4.0 * (double) n * (double) n;
                gains.setTarget (2, (float) g);
                compressor.setOutputGainTarget (g * 0.8912509381337456);
                break;
            }
            case P::processingQuality: tubeChoice = p.getIntValue(); break;
            default: break;
        }
    }

    void prepare()
    {
        oversampled.setSampleRate (2.0 * host.rate);
        silence.prepare();
        fade.prepare (host.rate, silence.getDecayFactor(), 1);
        for (auto* s : { &tone, &gains, &cut })
            s->reset();
        for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
            f->reset();
        voicingFilter.designBandwidth (155.0, 5.5);
        for (int ch = 0; ch < 2; ++ch)
        {
            toneLowPass[ch].reset();
            toneHighPass[ch].reset();
            lowCutOnePole[ch].reset();
            lowCutOnePole[ch].setCutoff (311.0);
            voicingTone[ch].reset();
            biasCoefficient[ch] = (double) std::exp (-6.2831854820251465f / (2.0f * (float) host.rate));
            biasState[ch] = 0.0;
            declick1[ch].reset();
            declick2[ch].reset();
        }
        envelope.reset();
        compressor.reset();
        equaliser.reset();
        equaliserMono.reset();
    }

    double shape (double w, bool mono) const
    {
        if (mono)
        {
            const int i = (int) std::trunc (w + 32767.0);
            return table[std::min (std::max (i, 0), 65534)];
        }
        return table.lookup (w);
    }

    void saturate (double* w, int numChannels)
    {
        const bool mono = numChannels == 1;
        switch (tubeChoice)
        {
            case 0:
                for (int ch = 0; ch < numChannels; ++ch)
                    w[ch] = shape (w[ch], mono);
                break;
            case 1: if (mono) tube4xM.processMono (w[0]);  else tube4x.processStereo (w[0], w[1]);  w[0] *= 0.25;   w[1] *= 0.25;   break;
            case 2: if (mono) tube8xM.processMono (w[0]);  else tube8x.processStereo (w[0], w[1]);  w[0] *= 0.125;  w[1] *= 0.125;  break;
            case 3: if (mono) tube16xM.processMono (w[0]); else tube16x.processStereo (w[0], w[1]); w[0] *= 0.0625; w[1] *= 0.0625; break;
            default: break;
        }
    }

    /** In place; numChannels 1 runs the mono chain on left only. */
    void process (float* left, float* right, int numSamples, bool bypass)
    {
        const int numChannels = right != nullptr ? 2 : 1;
        for (int i = 0; i < numSamples; ++i)
        {
            const float in[2] { left[i], right != nullptr ? right[i] : left[i] };
            if (bypass)
            {
                meters (in[0], in[1]);
                stepSmoothers();
                continue;
            }

            stepSmoothers();
            for (int ch = 0; ch < numChannels; ++ch)
                silence.test (ch, in[ch]);

            double y[2] {}, slow[2] {};
            const bool active = numChannels == 2 ? silence.anyActive() : silence.isActive (0);
            if (! active && running)
                bringChainToRest();
            running = active;
            if (! active)
            {
                for (int ch = 0; ch < numChannels; ++ch)
                    y[ch] = declick2[ch].process (declick1[ch].process (0.0));
            }
            else
            {
                silence.update();
                const double P = (double) gains.getValue (0);
                const double g1 = std::pow (10.0, P / 20.0);
                const double c = (std::exp (-0.08876594319559286 * P) - 1.0) * -0.9949742095455633 / -0.08876594319559286;
                const double g2 = std::pow (10.0, c * 1.5 / 20.0);
                for (int ch = 0; ch < numChannels; ++ch)
                {
                    toneHighPass[ch].setCutoff ((double) tone.getValue (2));
                    toneLowPass[ch].setCutoff ((double) tone.getValue (3));
                }

                for (int phase = 0; phase < 2; ++phase)
                {
                    double w[2] {}, dry[2] {};
                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        w[ch] = up[ch].process (phase == 0 ? (double) in[ch] : 0.0) * 0.5;
                        dry[ch] = w[ch];
                    }

                    if (lowCutOn)
                    {
                        lowCutFilter.design ((double) cut.getValue (0), 0.0);
                        if (numChannels == 2) lowCutFilter.processStereo (w[0], w[1]);
                        else                  lowCutFilter.processMono (w[0]);
                        for (int ch = 0; ch < numChannels; ++ch)
                            w[ch] = lowCutOnePole[ch].highPass (w[ch]);
                    }
                    if (hiCutOn)
                    {
                        hiCutFilter.design ((double) cut.getValue (1), 0.0);
                        if (numChannels == 2) hiCutFilter.processStereo (w[0], w[1]);
                        else                  hiCutFilter.processMono (w[0]);
                    }

                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        w[ch] = w[ch] * 4.0;
                        const double m = std::max (w[ch], 0.0);
                        biasState[ch] = m - (m - biasState[ch]) * biasCoefficient[ch];
                        w[ch] = w[ch] + biasState[ch] * biasDepth * (double) tone.getValue (0);
                    }

                    if (numChannels == 2) envelope.processStereo (w[0], w[1]);
                    else                  envelope.processMono (w[0]);

                    for (int ch = 0; ch < numChannels; ++ch)
                        w[ch] = w[ch] * g1 * (double) gains.getValue (3) * driveScale;

                    saturate (w, numChannels);

                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        w[ch] = w[ch] * g2;
                        const double h = toneHighPass[ch].highPass (w[ch]);
                        const double l = toneLowPass[ch].lowPass (w[ch]);
                        w[ch] = (l - h) * (double) tone.getValue (1) + h;
                    }

                    if (lowCutOn)
                    {
                        for (int ch = 0; ch < numChannels; ++ch)
                            w[ch] = voicingTone[ch].process (w[ch]);
                        if (numChannels == 2) voicingFilter.processStereo (w[0], w[1]);
                        else                  voicingFilter.processMono (w[0]);
                    }

                    (numChannels == 2 ? equaliser : equaliserMono).process (w, numChannels);

                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        w[ch] = (w[ch] - dry[ch]) * (double) gains.getValue (1) + dry[ch];
                        if (! compressor.isOn())
                            w[ch] = w[ch] * (double) gains.getValue (2);
                    }

                    if (numChannels == 2) compressor.processStereo (w[0], w[1]);
                    else                  compressor.processMono (w[0]);

                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        y[ch] = down[ch].process (w[ch]);
                        slow[ch] = declick2[ch].process (declick1[ch].process (y[ch]));
                    }
                }

                // The last 10 ms before the silent path fade into the followers' output.
                if (fadeIntoSilence)
                {
                    const double level = numChannels == 2 ? std::max (silence.getLevel (0), silence.getLevel (1)) : silence.getLevel (0);
                    const double kept = fade.nextKept (level);
                    for (int ch = 0; ch < numChannels; ++ch)
                        y[ch] = SilenceFade::drawToward (y[ch], slow[ch], kept);
                }
            }

            if (numChannels == 1)
                y[1] = y[0];
            meters (y[0], y[1]);
            left[i] = (float) y[0];
            if (right != nullptr)
                right[i] = (float) y[1];
        }
    }

    /** Where the silent path takes over: every stage it skips as a fresh chain has it; the
        smoothers, the detector and the declick followers go on. */
    void bringChainToRest()
    {
        for (auto* f : { &lowCutFilter, &hiCutFilter, &voicingFilter })
            f->resetAsBuilt();
        voicingFilter.designBandwidth (155.0, 5.5);
        for (int ch = 0; ch < 2; ++ch)
        {
            up[ch].reset();
            down[ch].reset();
            toneLowPass[ch].reset();
            toneHighPass[ch].reset();
            lowCutOnePole[ch].reset();
            voicingTone[ch].reset();
            biasState[ch] = 0.0;
        }
        tube4x.resetFilters();  tube8x.resetFilters();  tube16x.resetFilters();
        tube4xM.resetFilters(); tube8xM.resetFilters(); tube16xM.resetFilters();
        envelope.reset();
        compressor.reset();
        equaliser.resetAsBuilt();
        equaliserMono.resetAsBuilt();
        fade.reset();
    }

    void stepSmoothers()
    {
        tone.step();
        gains.step();
        cut.step();
    }

    void meters (double l, double r)
    {
        const double y[2] { l, r };
        for (int ch = 0; ch < 2; ++ch)
        {
            const int index = std::min (std::max ((int) (y[ch] * 100.0 + 200.0), 0), 399);
            const double x = (index - 200) / 100.0;
            const double level = x == 0.0 ? -320.0 : 20.0 * std::log10 (std::abs (x));
            const double p = std::min (std::max (level / 30.0 + 0.8, 0.0), 1.0);
            meterLast[ch] = p;
            if (p > meterHold[ch])
                meterHold[ch] = p;
            meterHold[ch] = meterHold[ch] * (double) host.decayF;
        }
    }

    SampleRateInfo host { 44100.0 }, oversampled { 44100.0 };
    int tubeChoice = 4;
    SilenceDetector silence { host };
    SilenceFade fade;
    bool fadeIntoSilence = true;   // false: the chain as it was before the fade
    bool running = false;   // the last host sample went through the chain
    OversampleIIR::HalfBandFilter<double> up[2], down[2];
    ArctangentTable table;
    ValtruneTube4x tube4x { table };
    ValtruneTube8x tube8x { table };
    ValtruneTube16x tube16x { table };
    ValtruneTube4xM tube4xM { table };
    ValtruneTube8xM tube8xM { table };
    ValtruneTube16xM tube16xM { table };
    ParameterSmoother tone { host }, gains { host }, cut { host };
    bool lowCutOn = false, hiCutOn = false;
    double meterHold[2] {}, meterLast[2] {};
    StateVariableFilter lowCutFilter { host }, hiCutFilter { host }, voicingFilter { host };
    OnePoleFilter lowCutOnePole[2] { { host, 2.0 }, { host, 2.0 } };
    double biasState[2] {}, biasCoefficient[2] {};
    OnePoleFilter toneHighPass[2] { { host, 2.0 }, { host, 2.0 } }, toneLowPass[2] { { host, 2.0 }, { host, 2.0 } };
    ToneFilter voicingTone[2] { { host, 207.0, 2.0 }, { host, 207.0, 2.0 } };
    ReferenceEqualiser equaliser { oversampled }, equaliserMono { oversampled };
    EnvelopeGainStage envelope { oversampled };
    Compressor compressor { oversampled };
    OnePoleTPT declick1[2] { { host, 1.0, 2.5 }, { host, 1.0, 2.5 } }, declick2[2] { { host, 1.0, 2.5 }, { host, 1.0, 2.5 } };
};

/** Notes on both sides (the right one quieter and later), a silence long enough for the chain
    to stop, then a short burst. */
void makeSignal (std::vector<float>& left, std::vector<float>& right)
{
    const int length = 60000;
    left.assign ((size_t) length, 0.0f);
    right.assign ((size_t) length, 0.0f);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / 48000.0;
        if (i < 12000)
        {
            left[(size_t) i]  = (float) (0.6 * std::exp (-4.0 * t) * (std::sin (2 * M_PI * 110.0 * t) + 0.4 * std::sin (2 * M_PI * 330.0 * t)));
            right[(size_t) i] = (float) (i < 2000 ? 0.0 : 0.1 * std::sin (2 * M_PI * 523.0 * t));
        }
        else if (i >= 52000 && i < 56000)
        {
            left[(size_t) i]  = (float) (0.9 * std::sin (2 * M_PI * 220.0 * t));
            right[(size_t) i] = (float) (-0.9 * std::sin (2 * M_PI * 97.0 * t));
        }
    }
    left[45000] = 0.3f;   // one loud sample in the silence
}

namespace P = ValtruneParameter;

struct Change { int index; float value; };

/** The settings changed before each of a run's blocks, in turn (plain values of the harness). */
const std::vector<std::vector<Change>> automation {
    {},
    { { P::preampGain, 35.0f }, { P::tone, 0.9f } },
    { { P::drive, 0.9f }, { P::bias, 1.0f }, { P::lowCutFrequency, 200.0f } },
    { { P::bassGain, -9.0f }, { P::middleFrequency, 2500.0f }, { P::middleQ, 0.7f } },
    { { P::lowCut, 0.0f }, { P::compressorThreshold, 0.1f } },
    { { P::hiCut, 0.0f }, { P::toneHighPass, 0.9f }, { P::toneLowPass, 0.1f } },
    { { P::compressor, 0.0f }, { P::mix, 0.3f } },
    { { P::lowCut, 1.0f }, { P::outputVolume, 0.9f }, { P::hiCutFrequency, 2000.0f } },
    { { P::compressor, 1.0f }, { P::trebleGain, 12.0f }, { P::preampGain, 0.0f } },
    { { P::hiCut, 1.0f }, { P::presenceGain, -20.0f }, { P::presenceQ, 3.9f } },
};

struct Run
{
    std::vector<float> left, right;
    double meterHold[2] {}, meterLast[2] {};
};

/** Blocks of changing sizes, a parameter change before most, one bypassed block. */
template <typename Process, typename Set>
void drive (std::vector<float>& left, std::vector<float>* right, Process&& process, Set&& set)
{
    const int sizes[] { 1, 333, 16, 17, 1024, 5, 4096, 64, 31, 2048 };
    size_t start = 0;
    for (int block = 0; start < left.size(); ++block)
    {
        for (const auto& c : automation[(size_t) block % automation.size()])
            set (c.index, c.value);

        const int n = (int) std::min ((size_t) sizes[block % 10], left.size() - start);
        process (left.data() + start, right != nullptr ? right->data() + start : nullptr, n, block == 6);
        start += (size_t) n;
    }
}

/** Drives the engine and the reference through the same blocks and changes; their outputs must
    be the same bit for bit. */
void expectEngineEqualsReference (EngineHarness& engine, ReferenceChain& reference,
                                  const std::vector<float>& left, const std::vector<float>& right, bool stereo)
{
    auto l1 = left, r1 = right, l2 = left, r2 = right;
    drive (l1, stereo ? &r1 : nullptr,
           [&] (float* l, float* r, int n, bool bypass)
           {
               if (r != nullptr) engine.core->processStereo (l, r, l, r, n, bypass);
               else              engine.core->processMono (l, n, bypass);
           },
           [&] (int index, float value) { engine.set (index, value); });

    drive (l2, stereo ? &r2 : nullptr,
           [&] (float* l, float* r, int n, bool bypass) { reference.process (l, r, n, bypass); },
           [&] (int index, float value)
           {
               engine.params[(size_t) index]->setValue (value, false);
               reference.parameterChanged (*engine.params[(size_t) index]);
           });

    size_t firstDifference = l1.size();
    for (size_t i = 0; i < l1.size() && firstDifference == l1.size(); ++i)
        if (l1[i] != l2[i] || (stereo && r1[i] != r2[i]))
            firstDifference = i;
    EXPECT_EQ (firstDifference, l1.size())
        << "first difference at " << firstDifference << ": " << l1[firstDifference] << " vs " << l2[firstDifference];
}
}

TEST (ChainReference, EngineEqualsTheChainRunOneSampleAtATime)
{
    juce::ScopedNoDenormals noDenormals;
    std::vector<float> left, right;
    makeSignal (left, right);

    for (int quality : { 0, 1, 2, 3, 4 })
        for (bool stereo : { true, false })
        {
            SCOPED_TRACE (juce::String (stereo ? "stereo" : "mono") + " quality " + juce::String (quality));

            EngineHarness engine;
            engine.switchEverythingOn();
            engine.set (26, (float) quality);
            engine.prepare();

            auto referencePtr = std::make_unique<ReferenceChain> (48000.0);
            auto& reference = *referencePtr;
            for (auto& p : engine.params)
                reference.parameterChanged (*p);
            reference.prepare();

            // Once as prepared, then again after a change of rate mid-stream.
            for (double rate : { 48000.0, 96000.0 })
            {
                SCOPED_TRACE (rate);
                if (engine.host.setSampleRate (rate))
                {
                    engine.prepare();
                    reference.host.setSampleRate (rate);
                    reference.prepare();
                }

                expectEngineEqualsReference (engine, reference, left, right, stereo);

                EXPECT_EQ (engine.core->getMeterLeft(), (float) reference.meterHold[0]);
                EXPECT_EQ (engine.core->getMeterRight(), (float) reference.meterHold[1]);
                // The engine's meter curve may be folded by the compiler, exact where the maths library
                // can be an ulp off: the position is compared to a few ulps.
                EXPECT_DOUBLE_EQ (engine.core->getLastMeterPosition (0), reference.meterLast[0]);
            }
        }
}

TEST (ChainReference, EngineEqualsTheChainOnceTheFiltersHaveSettled)
{
    // The filters glide in from their type change for several seconds (the equaliser's glide is
    // flushed to zero after some 1.3 million steps at 96 kHz); after that the engine runs its
    // faster steady paths, which must give the same output too.
    juce::ScopedNoDenormals noDenormals;
    const int length = 9 * 48000;
    std::vector<float> left ((size_t) length), right ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i]  = (float) (0.5 * std::sin (i * 0.0123) + 0.2 * std::sin (i * 0.171));
        right[(size_t) i] = (float) (0.4 * std::sin (i * 0.0311 + 1.0));
    }

    for (auto [quality, stereo] : { std::pair (0, true), std::pair (0, false), std::pair (3, true) })
    {
        SCOPED_TRACE (juce::String (stereo ? "stereo" : "mono") + " quality " + juce::String (quality));

        EngineHarness engine;
        engine.switchEverythingOn();
        engine.set (26, (float) quality);
        engine.prepare();

        auto reference = std::make_unique<ReferenceChain> (48000.0);
        for (auto& p : engine.params)
            reference->parameterChanged (*p);
        reference->prepare();

        expectEngineEqualsReference (engine, *reference, left, right, stereo);
    }
}

namespace
{
/** The engine and the chain as it was before the fade into the silent path, at the shipped
    settings with some of them changed, both prepared for 48 kHz. */
struct WithAndWithoutTheFade
{
    explicit WithAndWithoutTheFade (std::initializer_list<std::pair<int, float>> normalisedChanges)
    {
        manager.loadFromResource ("parameters.xml");
        for (auto [index, normalised] : normalisedChanges)
            manager.getParameter (index)->setNormalisedValue (normalised, false);

        host.setSampleRate (48000.0);
        for (int i = 0; i < manager.getNumParameters(); ++i)
        {
            core.parameterChanged (manager.getParameterAt (i));
            reference->parameterChanged (*manager.getParameterAt (i));
        }
        core.prepare (true, false);
        reference->fadeIntoSilence = false;
        reference->prepare();
    }

    /** Both sides through both, in blocks of 512: the engine's left and right, then the chain's. */
    std::pair<std::vector<float>, std::vector<float>> render (const std::vector<float>& input, bool stereo)
    {
        auto l1 = input, r1 = input, l2 = input, r2 = input;
        for (auto* r : { &r1, &r2 })
            for (auto& x : *r)
                x *= -0.7f;
        for (size_t start = 0; start < input.size(); start += 512)
        {
            const int n = (int) std::min ((size_t) 512, input.size() - start);
            if (stereo) core.processStereo (&l1[start], &r1[start], &l1[start], &r1[start], n, false);
            else        core.processMono (&l1[start], n, false);
            reference->process (&l2[start], stereo ? &r2[start] : nullptr, n, false);
        }
        if (stereo)
        {
            l1.insert (l1.end(), r1.begin(), r1.end());
            l2.insert (l2.end(), r2.begin(), r2.end());
        }
        return { l1, l2 };
    }

    juce::ScopedNoDenormals noDenormals;
    ValtruneParameterManager manager;
    SampleRateInfo host { 44100.0 };
    ValtruneCore core { nullptr, &host };
    std::unique_ptr<ReferenceChain> reference = std::make_unique<ReferenceChain> (48000.0);
};

/** A 110 Hz note from -6 dBFS decaying 60 dB a second. */
std::vector<float> decayingNote (int length, int from = 0)
{
    std::vector<float> x ((size_t) length);
    for (int i = from; i < length; ++i)
    {
        const double t = (i - from) / 48000.0;
        x[(size_t) i] = (float) (0.5 * std::pow (10.0, -3.0 * t) * std::sin (2.0 * M_PI * 110.0 * t));
    }
    return x;
}

// Preamp Gain 100 dB, Drive 90 %, Output Volume at its top: still loud when the chain stops.
constexpr std::initializer_list<std::pair<int, float>> highGain { { P::preampGain, 1.0f }, { P::drive, 0.9f }, { P::outputVolume, 1.0f } };

/** Where two renders of one side differ: the first and the last sample, or -1, -1. */
std::pair<int, int> differingSpan (const std::vector<float>& a, const std::vector<float>& b, size_t from, size_t to)
{
    int first = -1, last = -1;
    for (size_t i = from; i < to; ++i)
        if (a[i] != b[i])
        {
            if (first < 0)
                first = (int) i;
            last = (int) i;
        }
    return { first, last };
}
}

TEST (ChainReference, OnlyTheLastTenMillisecondsBeforeTheSilentPathFade)
{
    // An output within 2^-16 of the followers' tail when the chain stops is left as it was: the
    // shipped settings in stereo end at about -150 dBFS. Where the cut was louder, only the last
    // 10 ms before the silent path change (481 samples at 48 kHz, the last drawn to the tail), and
    // the tail after them is as before. In mono the direct table without interpolation leaves a floor of about
    // -81 dBFS, so the shipped settings' note fades there too. On the AVX2 and the portable
    // paths alike.
    struct Case { const char* name; std::initializer_list<std::pair<int, float>> settings; bool stereo, fades; };
    const Case cases[] {
        { "shipped, stereo",   {},       true,  false },
        { "shipped, mono",     {},       false, true },
        { "high gain, stereo", highGain, true,  true },
        { "high gain, mono",   highGain, false, true },
    };

    const int length = 3 * 48000;
    for (bool wide : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (wide ? "" : " (SSE2)"));
            WideVectors::setAllowed (wide);
            WithAndWithoutTheFade engines (c.settings);
            const auto [engine, before] = engines.render (decayingNote (length), c.stereo);
            if (! c.fades)
            {
                EXPECT_EQ (engine, before);
                continue;
            }

            for (int side = 0; side < (c.stereo ? 2 : 1); ++side)
            {
                const size_t from = (size_t) (side * length);
                const auto [first, last] = differingSpan (engine, before, from, from + (size_t) length);
                EXPECT_GE (first, 0) << "no fade";
                if (first < 0)
                    continue;
                EXPECT_LE (last - first + 1, 481);
                EXPECT_GE (last - first + 1, 400);

                // Where the silent path takes over: the cut was a step, and is now within 2^-15.
                const auto step = [last = (size_t) last] (const std::vector<float>& x) { return std::abs (x[last + 1] - x[last]); };
                EXPECT_GT (step (before), 5e-5f);
                EXPECT_LT (step (engine), 3.1e-5f);
            }
        }
    }
    WideVectors::setAllowed (true);
}

TEST (ChainReference, ANoteThatComesBackDuringTheFadeGoesOn)
{
    // A note that comes back 4 ms into the fade meets a chain that never stopped: the fade turns
    // back up over at most 10 ms, and from then on the output is what it would have been.
    const int length = 3 * 48000;
    int fadeStart = 0;
    {
        WithAndWithoutTheFade loud (highGain);
        const auto [engine, before] = loud.render (decayingNote (length), false);
        fadeStart = differingSpan (engine, before, 0, (size_t) length).first;
    }
    ASSERT_GT (fadeStart, 0);

    const int comesBack = fadeStart + 192;
    auto input = decayingNote (length);
    const auto again = decayingNote (length, comesBack);
    for (int i = comesBack; i < length; ++i)
        input[(size_t) i] += again[(size_t) i];

    for (bool stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        WithAndWithoutTheFade loud (highGain);
        const auto [engine, before] = loud.render (input, stereo);
        for (int side = 0; side < (stereo ? 2 : 1); ++side)
        {
            const size_t from = (size_t) (side * length);
            const auto [first, last] = differingSpan (engine, before, from, from + (size_t) length);
            EXPECT_EQ (first - (int) from, fadeStart);
            EXPECT_GE (last - (int) from, comesBack + 96) << "the fade turns back gradually";
            EXPECT_LT (last - (int) from, comesBack + 480);
        }
    }
}
