#pragma once

#include "engine/HalfBandFilter.h"
#include <algorithm>
#include <array>
#include <type_traits>

/** Integer-factor oversampling built from cascaded 2x half-band stages. */
namespace OversampleIIR
{

/** Runs work at 2^STAGES times the caller's rate: every stage zero-stuffs, filters up, hands the
    two samples to the next stage (or to the work at the top rate) and filters them down, keeping
    the second output.

    No gain correction is applied: each stage doubles the in-band level, so callers multiply the
    result by `inverseFactor`. Two-channel instances filter both channels together in a
    `SamplePair`; T must then be double.
*/
template <typename T, int CH, int STAGES>
class Base
{
public:
    static_assert (CH == 1 || CH == 2, "one or two channels");
    static_assert (STAGES >= 1, "at least one stage");
    static_assert (CH == 1 || std::is_same_v<T, double>, "stereo lanes are doubles");

    /** The sample type one step of every stage works on: one channel, or both together. */
    using Lane = std::conditional_t<CH == 2, SamplePair, T>;

    static constexpr int factor = 1 << STAGES;   // top-rate samples an input makes
    const T inverseFactor = T (1) / T (factor);

    Base() = default;
    virtual ~Base() = default;

    /** The work done at the highest rate on one channel; nothing in the base. */
    virtual void processOversampledMono (T&) {}
    /** The work done at the highest rate on two channels; nothing in the base. */
    virtual void processOversampledStereo (T&, T&) {}

    /** One sample in, one sample out, through every stage (one-channel instances). */
    virtual void processMono (T& sample)
    {
        if constexpr (CH == 1)
            sample = run (sample, [this] (T& x) { processOversampledMono (x); });
    }

    /** The same for a left and a right sample (two-channel instances). */
    virtual void processStereo (T& left, T& right)
    {
        if constexpr (CH == 2)
        {
            auto out = run (SamplePair (left, right), [this] (SamplePair& x)
            {
                double l = x.left(), r = x.right();
                processOversampledStereo (l, r);
                x = SamplePair (l, r);
            });
            left = out.left();
            right = out.right();
        }
    }

    /** Runs one input through every stage with `atTopRate` (called on a Lane&) as the work at the
        highest rate; returns the last stage's kept output. Not virtual, so the work inlines. */
    template <typename Work>
    forcedinline Lane run (Lane input, Work&& atTopRate) noexcept
    {
        return runStage<0> (input, atTopRate);
    }

    /** The most inputs `runBlock` takes at once. */
    static constexpr int maxBlockSize = 64;

    /** Runs up to maxBlockSize inputs through every stage, in place, with `atTopRate` as the work
        at the highest rate, called with each input's top-rate samples in turn (Lane* samples,
        int count). Each input goes up and through the work while the one before it comes down:
        every filter still sees its own inputs in the same order, so the outputs are exactly those
        of `run` on each input in turn, while the recursions of the way up, the work and the way
        down overlap. */
    template <typename SpanWork>
    forcedinline void runBlock (Lane* data, int numInputs, SpanWork&& atTopRate) noexcept
    {
        runBlock<0> (data, numInputs, atTopRate, [] {});
    }

    /** The same for work that may finish a span's last `heldBack` top-rate samples only with
        the spans after it: the way down waits for them, and once every input is up, `finish ()`
        completes the samples still held. The spans lie one after another in one array. */
    template <int heldBack, typename SpanWork, typename Finish>
    forcedinline void runBlock (Lane* data, int numInputs, SpanWork&& atTopRate, Finish&& finish) noexcept
    {
        jassert (numInputs <= maxBlockSize);
        Lane top[maxBlockSize << STAGES];

        // One input goes up and through the work while one before it comes down, so the up and
        // down filters' recursions overlap. The filters work on local copies (see below).
        constexpr int lag = std::max (1, (heldBack + factor - 1) / factor);   // in inputs
        Filters upFilters = up, downFilters = down;
        Lane* write = top;
        const Lane* read = top;
        for (int i = 0; i < numInputs + lag; ++i)
        {
            if (i < numInputs)
            {
                Lane* const first = write;
                upFrom<0> (upFilters, data[i], write);
                atTopRate (first, factor);
            }
            if (i == numInputs)
                finish();
            if (i >= lag)
                data[i - lag] = downTo<0> (downFilters, read);
        }
        up = upFilters;
        down = downFilters;
    }

    /** Stage s's up- and down-sampling filters, stage 0 being the one at the caller's rate; for
        block paths that run the stages themselves. */
    HalfBandFilter<Lane>& upFilter (int s) noexcept    { return up[(size_t) s]; }
    HalfBandFilter<Lane>& downFilter (int s) noexcept  { return down[(size_t) s]; }

    /** Zeroes every filter state. */
    void resetFilters() noexcept
    {
        for (auto& f : up)   f.reset();
        for (auto& f : down) f.reset();
    }

    /** False once any filter state has become infinite or NaN. */
    bool filtersAreFinite() const noexcept
    {
        for (auto& f : up)   if (! f.isFinite()) return false;
        for (auto& f : down) if (! f.isFinite()) return false;
        return true;
    }

private:
    template <int stage, typename Work>
    forcedinline Lane runStage (Lane u, Work& atTopRate) noexcept
    {
        Lane v0, v1;
        up[stage].processStuffed (u, v0, v1);
        runAbove<stage> (v0, atTopRate);
        runAbove<stage> (v1, atTopRate);
        return down[stage].processDecimating (v0, v1);
    }

    template <int stage, typename Work>
    forcedinline void runAbove (Lane& v, Work& atTopRate) noexcept
    {
        if constexpr (stage + 1 < STAGES)
            v = runStage<stage + 1> (v, atTopRate);
        else
            atTopRate (v);
    }

    using Filters = std::array<HalfBandFilter<Lane>, size_t (STAGES)>;

    template <int stage>
    static forcedinline void upFrom (Filters& filters, Lane u, Lane*& out) noexcept
    {
        Lane v[2];
        filters[stage].processStuffed (u, v[0], v[1]);
        for (auto x : v)
        {
            if constexpr (stage + 1 < STAGES) upFrom<stage + 1> (filters, x, out);
            else                              *out++ = x;
        }
    }

    template <int stage>
    static forcedinline Lane downTo (Filters& filters, const Lane*& in) noexcept
    {
        Lane v[2];
        for (auto& x : v)
        {
            if constexpr (stage + 1 < STAGES) x = downTo<stage + 1> (filters, in);
            else                              x = *in++;
        }
        return filters[stage].processDecimating (v[0], v[1]);
    }

    Filters up, down;
};

template <typename T> using x2Stereo  = Base<T, 2, 1>;
template <typename T> using x4Stereo  = Base<T, 2, 2>;
template <typename T> using x8Stereo  = Base<T, 2, 3>;
template <typename T> using x16Stereo = Base<T, 2, 4>;
template <typename T> using x2Mono    = Base<T, 1, 1>;
template <typename T> using x4Mono    = Base<T, 1, 2>;
template <typename T> using x8Mono    = Base<T, 1, 3>;
template <typename T> using x16Mono   = Base<T, 1, 4>;

} // namespace OversampleIIR
