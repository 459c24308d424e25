#pragma once

#include "core/plugin/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include "engine/TwoChannelSteps.h"
#include <juce_core/juce_core.h>

/** Topology-preserving (trapezoidal) state-variable filter with ten response types, one section or
    two equal sections in series, on one channel or two.

    A change of response type is heard as a glide: at the step where the type differs from the one
    last run, each channel's output is offset by its jump, and the offset decays per sample.

    Designs are cached: `design` and `designBandwidth` skip their maths when frequency, damping or
    bandwidth and the gain A are those of the last design, which yields exactly the coefficients a
    fresh design would.
*/
class StateVariableFilter : public TwoChannelSteps<StateVariableFilter>
{
public:
    enum Type
    {
        lowPass = 1, bandPass = 2, highPass = 3, notch = 4, peak = 5,
        bell = 7, lowShelf = 8, highShelf = 9, allPass = 10
    };

    /** Set up over a rate record: low-pass, one section, factor 1, gain 1, damping offset 0.53. */
    explicit StateVariableFilter (const SampleRateInfo& rate) noexcept;

    void setType (int newType) noexcept            { type = newType; invalidateDesign(); }
    int getType() const noexcept                   { return type; }

    /** 1 runs two equal sections in series; any other value one section. */
    void setSections (int newSections) noexcept    { sections = newSections; invalidateDesign(); }

    /** The factor the filter runs at above its record's rate; recomputes the period and 2/T. */
    void setFactor (double newFactor) noexcept;

    /** The damping offset q, given as the single-precision value it is stored as. */
    void setDampingOffset (float q) noexcept       { dampingOffset = q; invalidateDesign(); }

    /** The gain A of the bell and shelf types (linear). */
    void setGain (double a) noexcept               { gain = a; }
    double getGain() const noexcept                { return gain; }

    /** Computes g, k and D from a frequency in Hz and a damping term. */
    void design (double frequency, double damping) noexcept
    {
        if (! isDesigned (dampingDesign, frequency, damping))
            computeDesign (frequency, damping);
    }

    /** The same with the damping term taken from a bandwidth in octaves. */
    void designBandwidth (double frequency, double bandwidth) noexcept
    {
        if (! isDesigned (bandwidthDesign, frequency, bandwidth))
            computeDesignBandwidth (frequency, bandwidth);
    }

    /** Forgets the cached design, so the next design call recomputes. */
    void invalidateDesign() noexcept               { designKind = noDesign; }

    /** With caching off every design call recomputes (to show that caching changes nothing). */
    void setDesignCaching (bool shouldCache) noexcept  { cacheDesigns = shouldCache; invalidateDesign(); }

    /** One step on both channels (SamplePair) or on the left channel (double). */
    template <typename V>
    forcedinline V process (V x) noexcept;

    /** For a new rate: clears states, last outputs and offsets; recomputes the period and 2/T; the
        type-change offset now decays by 1 - 0.001 a per sample. */
    void reset() noexcept;

    /** False once a state value has become infinite or NaN. */
    bool isFinite() const noexcept;

    /** What one step of a single bell section reads besides its states: the last design's g,
        k + g and D, and the bell's k (A^2 - 1) at the present gain. */
    struct BellCoefficients { double g, kPlusG, D, bellGain; };

    BellCoefficients getBellCoefficients() const noexcept  { return { g, k + g, D, k * (gain * gain - 1.0) }; }

    /** True from a change of type until its glide has decayed to nothing. */
    bool isGliding() const noexcept  { return type != previousType || offsetMayBeNonZero; }

    /** True while a step is exactly one bell section: the type is the bell, one section, and no
        type-change glide is under way. Then `bellStep` on the states gives what `process` gives. */
    bool isSteadyBell() const noexcept  { return type == bell && sections != 1 && ! isGliding(); }

    /** True while a step is one section with no change of type waiting: then steadyStep, with
        the coefficients taken once, does what step does. */
    bool isSteadySection() const noexcept  { return sections != 1 && type == previousType; }

    /** The same coefficients held ready in the lanes of V. */
    template <typename V>
    struct BellLanes
    {
        V g, kPlusG, D, bellGain;
        BellLanes() noexcept = default;
        explicit BellLanes (const BellCoefficients& c) noexcept : g (c.g), kPlusG (c.kPlusG), D (c.D), bellGain (c.bellGain) {}
    };

    /** The steady bell's step on states held by the caller (see isSteadyBell). */
    template <typename V>
    static forcedinline V bellStep (V x, V& s1, V& s2, const BellLanes<V>& c) noexcept
    {
        const auto r = sectionStep (x, s1, s2, c.g, c.kPlusG, c.D);
        return x + c.bellGain * r.bp;
    }

    /** Every state a step moves, held by a caller over a run of steps (in registers, where
        the caller's loop allows), taken with beginRun and given back with endRun. Designs and
        settings stay in the filter and may change between steps. */
    template <typename V>
    struct Running
    {
        V s1a, s2a, s1b, s2b, lastRaw, offset;
        int previousType;
        bool offsetMayBeNonZero;
        double otherOffset;   // a mono run's untouched right lane, which the glide test also reads
    };

    template <typename V>
    Running<V> beginRun() const noexcept
    {
        return { Lanes::get<V> (s1a), Lanes::get<V> (s2a), Lanes::get<V> (s1b), Lanes::get<V> (s2b),
                 Lanes::get<V> (lastRaw), Lanes::get<V> (offset), previousType, offsetMayBeNonZero, offset[1] };
    }

    template <typename V>
    void endRun (const Running<V>& r) noexcept
    {
        Lanes::store (s1a, r.s1a);
        Lanes::store (s2a, r.s2a);
        Lanes::store (s1b, r.s1b);
        Lanes::store (s2b, r.s2b);
        Lanes::store (lastRaw, r.lastRaw);
        Lanes::store (offset, r.offset);
        previousType = r.previousType;
        offsetMayBeNonZero = r.offsetMayBeNonZero;
    }

    /** One step (as process) on the states of a run. */
    template <typename V>
    forcedinline V step (Running<V>& r, V x) const noexcept;

    /** The same step for a steady section (see isSteadySection) of the high- or low-pass type,
        with the last design's coefficients taken once by the caller (the bell gain is not read). */
    template <int responseType, typename V>
    forcedinline V steadyStep (Running<V>& r, V x, const BellLanes<V>& c) const noexcept
    {
        static_assert (responseType == highPass || responseType == lowPass);
        jassert (isSteadySection() && type == responseType);
        const auto outputs = sectionStep (x, r.s1a, r.s2a, c.g, c.kPlusG, c.D);
        const V out = responseType == highPass ? outputs.hp : outputs.lp;
        return glide (r, out);
    }

    /** Hands the section states to a caller's loop and takes them back with its last output. */
    template <typename V>
    void loadStates (V& s1, V& s2) const noexcept    { s1 = Lanes::get<V> (s1a); s2 = Lanes::get<V> (s2a); }
    template <typename V>
    void storeStates (V s1, V s2, V lastOutput) noexcept
    {
        Lanes::store (s1a, s1);
        Lanes::store (s2a, s2);
        Lanes::store (lastRaw, lastOutput);
    }

    double getG() const noexcept  { return g; }
    double getK() const noexcept  { return k; }
    double getD() const noexcept  { return D; }

private:
    enum { noDesign, dampingDesign, bandwidthDesign };

    bool isDesigned (int kind, double frequency, double parameter) const noexcept
    {
        return cacheDesigns && designKind == kind && frequency == designFrequency
                 && parameter == designParameter && gain == designGain;
    }

    void computeDesign (double frequency, double damping) noexcept;
    void computeDesignBandwidth (double frequency, double bandwidth) noexcept;

    template <typename V>
    struct SectionOutputs { V hp, bp, lp; };

    /** One section's step on its states: the high-, band- and low-pass outputs. */
    template <typename V>
    static forcedinline SectionOutputs<V> sectionStep (V x, V& s1, V& s2, V gv, V kPlusG, V D) noexcept
    {
        const V hp = (x - kPlusG * s1 - s2) * D;
        const V bp = gv * hp + s1;
        const V lp = gv * bp + s2;
        s1 = gv * hp + bp;
        s2 = gv * bp + lp;
        return { hp, bp, lp };
    }

    /** The type-change glide on a step's output, which is also kept as the last output. */
    template <typename V>
    forcedinline V glide (Running<V>& r, V out) const noexcept;

    /** One section's step with the present design, output by type. */
    template <typename V>
    forcedinline V sectionOutput (V x, V& s1, V& s2) const noexcept;

    static bool bothPositiveZero (SamplePair x, double) noexcept
    {
        const __m128i bits = _mm_castpd_si128 (x.v);
        return _mm_movemask_epi8 (_mm_cmpeq_epi32 (bits, _mm_setzero_si128())) == 0xffff;
    }

    static bool bothPositiveZero (double left, double right) noexcept
    {
        return bothPositiveZero (SamplePair (left, right), 0.0);
    }

    void updatePeriod() noexcept;
    void finishDesign (double omegaWarped, double d) noexcept;
    double warpedFrequency (double frequency) noexcept;
    double startDesign (int kind, double frequency, double parameter) noexcept;

    const SampleRateInfo* rateInfo;
    int type = lowPass, previousType = lowPass, sections = 0;
    double factor = 1.0, inverseFactor = 1.0, bilinear, gain = 1.0;

    alignas (16) double s1a[2] {}, s2a[2] {}, s1b[2] {}, s2b[2] {};   // section 1 and 2 states
    alignas (16) double lastRaw[2] {}, offset[2] {};
    bool offsetMayBeNonZero = false;

    double period, g = 0.0, D = 1.0;
    double offsetDecay;
    double dampingOffset = 0.5299999713897705;   // 0.53 as a float
    double omega = 0.0, omegaWarped = 0.0, R = 0.0, k = 0.0;

    int designKind = noDesign;
    bool cacheDesigns = true;
    double designFrequency = 0.0, designParameter = 0.0, designGain = 0.0;
};

template <typename V>
forcedinline V StateVariableFilter::sectionOutput (V x, V& s1, V& s2) const noexcept
{
    const auto [hp, bp, lp] = sectionStep (x, s1, s2, V (g), V (k + g), V (D));

    switch (type)
    {
        case bandPass:   return bp;
        case highPass:   return hp;
        case notch:      return x - V (k) * bp;
        case peak:       return lp - hp;
        case bell:       return x + V (k * (gain * gain - 1.0)) * bp;
        case lowShelf:   return x + V (k * (gain - 1.0)) * bp + V (gain * gain - 1.0) * lp;
        case highShelf:  return V (gain * gain) * x + V (k * (1.0 - gain) * gain) * bp + V (1.0 - gain * gain) * lp;
        case allPass:    return x - V (2.0 * k) * bp;
        default:         return lp;
    }
}

template <typename V>
forcedinline V StateVariableFilter::step (Running<V>& r, V x) const noexcept
{
    V out = sectionOutput (x, r.s1a, r.s2a);
    if (sections == 1)
        out = sectionOutput (out, r.s1b, r.s2b);

    if (type != r.previousType)
    {
        r.previousType = type;
        r.offset = out - r.lastRaw;
        r.offsetMayBeNonZero = true;
    }

    return glide (r, out);
}

template <typename V>
forcedinline V StateVariableFilter::glide (Running<V>& r, V out) const noexcept
{
    r.lastRaw = out;

    // Once the glide has decayed to +0 in both lanes, out - offset is out itself.
    if (! r.offsetMayBeNonZero)
        return out;

    const V off = r.offset;
    r.offset = off * V (offsetDecay);
    r.offsetMayBeNonZero = ! bothPositiveZero (r.offset, r.otherOffset);
    return out - off;
}

template <typename V>
forcedinline V StateVariableFilter::process (V x) noexcept
{
    auto r = beginRun<V>();
    const V y = step (r, x);
    endRun (r);
    return y;
}
