#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include "engine/TwoChannelSteps.h"
#include <juce_core/juce_core.h>
#include <algorithm>
#include <cmath>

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

    /** reset, and the next step takes its type up as a change from low-pass, the glide a filter
        just built starts with. */
    void resetAsBuilt() noexcept   { reset(); previousType = lowPass; }

    /** False once a state value has become infinite or NaN. */
    bool isFinite() const noexcept;

    /** What one step of a single bell section reads besides its states: the last design's g,
        k + g and D, and the bell's k (A^2 - 1) at the present gain. */
    struct BellCoefficients { double g, kPlusG, D, bellGain; };

    BellCoefficients getBellCoefficients() const noexcept  { return getBellCoefficients (gain); }

    /** The same for the present design with a bell of gain A. */
    BellCoefficients getBellCoefficients (double a) const noexcept  { return bellCoefficients (g, k, D, a); }

    /** True from a change of type until its glide has decayed to nothing. */
    bool isGliding() const noexcept  { return type != previousType || offsetMayBeNonZero; }

    /** True while a step is exactly one bell section with no change of type to take up. Then
        `bellStep` on the states given by loadBellStates, with the glide's offset subtracted while
        isGliding, gives what `process` gives. */
    bool canRunBell() const noexcept  { return type == bell && sections != 1 && type == previousType; }

    /** canRunBell with no glide under way: the bell's output needs no offset. */
    bool isSteadyBell() const noexcept  { return canRunBell() && ! offsetMayBeNonZero; }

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

    /** One bell section's step on states held by the caller (see canRunBell). */
    template <typename V>
    static forcedinline V bellStep (V x, V& s1, V& s2, const BellLanes<V>& c) noexcept
    {
        const auto r = sectionStep (x, s1, s2, c.g, c.kPlusG, c.D);
        return x + c.bellGain * r.bp;
    }

    /** A gliding bell's step: the raw output, which the last raw output takes, and the output with
        the glide's offset taken off. Once the offset has decayed to +0 taking it off changes
        nothing, so a run may go on doing so; storeBellStates notices the glide's end. */
    template <typename V>
    static forcedinline V bellStepGliding (V x, V& s1, V& s2, V& glideOffset, V decay, const BellLanes<V>& c, V& raw) noexcept
    {
        raw = bellStep (x, s1, s2, c);
        const V off = glideOffset;
        glideOffset = off * decay;
        return raw - off;
    }

    /** Hands a bell's states to a caller's loop (see canRunBell). */
    template <typename V>
    void loadBellStates (V& s1, V& s2, V& glideOffset) const noexcept
    {
        s1 = Lanes::get<V> (s1a);
        s2 = Lanes::get<V> (s2a);
        glideOffset = Lanes::get<V> (offset);
    }

    /** Takes them back with the last raw output of the loop. */
    template <typename V>
    void storeBellStates (V s1, V s2, V glideOffset, V lastOutput) noexcept
    {
        Lanes::store (s1a, s1);
        Lanes::store (s2a, s2);
        Lanes::store (offset, glideOffset);
        Lanes::store (lastRaw, lastOutput);
        offsetMayBeNonZero = offsetMayBeNonZero && ! bothPositiveZero (glideOffset, offset[1]);
    }

    double getOffsetDecay() const noexcept  { return offsetDecay; }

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

    /** steadyStep for a caller's steady run, step otherwise: one call site for both kinds of run. */
    template <bool steady, int responseType, typename V>
    forcedinline V runStep (Running<V>& r, V x, const BellLanes<V>& c) const noexcept
    {
        if constexpr (steady) return steadyStep<responseType> (r, x, c);
        else                  return step (r, x);
    }

    /** The bandwidth designs of four one-section bells over one rate, factor and damping offset,
        for a run of steps, with exactly the results designBandwidth gives each bell on each step:
        the maths-library calls of each step as it is added, then the divisions and square roots
        of all steps at once, two bells to an SSE2 register, free of each other's latency. */
    class BellDesigns
    {
    public:
        static constexpr int numBells = 4, maxSteps = 64;

        /** Starts from the bells' present designs. */
        explicit BellDesigns (const StateVariableFilter* bells) noexcept;

        /** Designs the bells for a run of steps: on step i, what designBandwidth (hz[i][b],
            octaves[i][b]) does for bell b at gain a[i][b]. A bell whose settings and gain are
            those of its last design keeps that design. */
        void design (int numSteps, const float (*hz)[numBells], const float (*octaves)[numBells],
                     const double (*a)[numBells]) noexcept;

        /** Step i's coefficients for bells of gains a. */
        template <typename V>
        void getCoefficients (int i, const double* a, BellLanes<V>* out) const noexcept
        {
            for (int b = 0; b < numBells; ++b)
                out[b] = BellLanes<V> (bellCoefficients (g[i][b], k[i][b], D[i][b], a[b]));
        }

        /** Gives the bells their last designs. */
        void store (StateVariableFilter* bells) const noexcept;

    private:
        double period, bilinear, dampingOffset, maxFrequency;
        bool caching;
        int numSteps = 0;

        // Per bell: the settings and gain of its last design, and its coefficients before the
        // first one here.
        alignas (16) double frequency[numBells], octaves[numBells], designGain[numBells];
        double firstG[numBells], firstK[numBells], firstD[numBells];

        // Per step and bell: the library's results and the design; and per step a bit for each
        // bell designed so far.
        alignas (16) double tangent[maxSteps][numBells];
        alignas (16) double up[maxSteps][numBells], down[maxSteps][numBells];
        alignas (16) double g[maxSteps][numBells], k[maxSteps][numBells], D[maxSteps][numBells];
        int designedSoFar[maxSteps];
    };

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

    static BellCoefficients bellCoefficients (double g, double k, double D, double a) noexcept
    {
        return { g, k + g, D, k * (a * a - 1.0) };
    }

    template <typename V>
    struct Design { V g, k, D; };

    /** g, k and D from the prewarped frequency and the damping term: the one place of this
        arithmetic, for single designs (V double) and two at a time (V SamplePair). */
    template <typename V>
    static Design<V> designOf (V warped, V d, V period, V dampingOffset) noexcept
    {
        const V g = period * warped / V (2.0);
        const V k = V (1.0) / (d + dampingOffset);
        return { g, k, V (1.0) / (V (1.0) + k * g + g * g) };
    }

    /** The bandwidth's damping term, before the bell's own factor A, from 2^h, 2^-h and A. */
    template <typename V>
    static V bandwidthDamping (V up, V down, V a) noexcept
    {
        // 2^h - 2^-h, or -2^h - 2^-h where that is negative.
        const V e = up - down;
        return choose (isBelow (e, V (0.0)), negated (up) - down, e) / (V (2.0) * squareRoot (a + V (1.0)));
    }

    /** Half the bandwidth in octaves; cuts get a narrower bell than boosts of the same bandwidth. */
    template <typename V>
    static V halfOctaves (V bandwidth, V a) noexcept
    {
        return choose (isBelow (a, V (1.0)), V (0.6) * bandwidth / V (2.0), bandwidth / V (2.0));
    }

    /** The angular frequency a design takes, for a frequency clamped below Nyquist and above 1e-5 Hz. */
    template <typename V>
    static V clampedOmega (V frequency, V maxFrequency) noexcept
    {
        return choose (isBelow (frequency, V (1e-5)), V (6.283185482025147e-05),
                       V (twoPiSingle) * smaller (frequency, maxFrequency));
    }

    static constexpr double twoPiSingle = 6.2831854820251465;   // 2 pi as a float

    // The same operations on one design (double) and on two at a time (SamplePair).
    static bool isBelow (double a, double b) noexcept                      { return a < b; }
    static __m128d isBelow (SamplePair a, SamplePair b) noexcept           { return _mm_cmplt_pd (a.v, b.v); }
    static double choose (bool c, double a, double b) noexcept             { return c ? a : b; }
    static SamplePair choose (__m128d c, SamplePair a, SamplePair b) noexcept
    {
        return SamplePair (_mm_or_pd (_mm_and_pd (c, a.v), _mm_andnot_pd (c, b.v)));
    }
    // std::min's answers, the frequency itself where it is NaN.
    static double smaller (double f, double limit) noexcept                { return std::min (f, limit); }
    static SamplePair smaller (SamplePair f, SamplePair limit) noexcept    { return SamplePair (_mm_min_pd (limit.v, f.v)); }
    static double negated (double x) noexcept                              { return -x; }
    static SamplePair negated (SamplePair x) noexcept                      { return SamplePair (_mm_xor_pd (x.v, _mm_set1_pd (-0.0))); }
    static double squareRoot (double x) noexcept                           { return std::sqrt (x); }
    static SamplePair squareRoot (SamplePair x) noexcept                   { return SamplePair (_mm_sqrt_pd (x.v)); }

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
    void takeDesign (double omegaWarped, const Design<double>& design) noexcept;
    double clampedOmega (double frequency) const noexcept;
    double maxFrequency() const noexcept;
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
