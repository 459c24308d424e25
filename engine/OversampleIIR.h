#pragma once

#include "engine/HalfBandFilter.h"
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

    const int factor = 1 << STAGES;
    const T inverseFactor = T (1) / T (1 << STAGES);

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
    static constexpr int maxBlockSize = 32;

    /** Runs up to maxBlockSize inputs through every stage, in place, with `atTopRate` (called on a
        Lane&) as the work at the highest rate. Stage by stage rather than sample by sample: every
        filter still sees its own inputs in the same order, so the outputs are exactly those of
        `run` on each input in turn, while the work at the top rate runs free of the filters. */
    template <typename Work>
    void runBlock (Lane* data, int numInputs, Work&& atTopRate) noexcept
    {
        jassert (numInputs <= maxBlockSize);
        Lane buffers[2][maxBlockSize << STAGES];

        const Lane* in = data;
        int length = numInputs;
        for (int stage = 0; stage < STAGES; ++stage)
        {
            Lane* out = buffers[stage % 2];
            for (int i = 0; i < length; ++i)
            {
                out[2 * i] = up[stage].process (in[i]);
                out[2 * i + 1] = up[stage].process (Lane (0.0));
            }
            in = out;
            length *= 2;
        }

        Lane* top = buffers[(STAGES - 1) % 2];
        for (int i = 0; i < length; ++i)
            atTopRate (top[i]);

        for (int stage = STAGES - 1; stage >= 0; --stage)
        {
            const Lane* from = buffers[stage % 2];
            Lane* to = stage > 0 ? buffers[(stage - 1) % 2] : data;
            length /= 2;
            for (int i = 0; i < length; ++i)
            {
                down[stage].advance (from[2 * i]);
                to[i] = down[stage].process (from[2 * i + 1]);
            }
        }
    }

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
        Lane v = up[stage].process (u);
        runAbove<stage> (v, atTopRate);
        down[stage].advance (v);

        v = up[stage].process (Lane (0.0));
        runAbove<stage> (v, atTopRate);
        return down[stage].process (v);
    }

    template <int stage, typename Work>
    forcedinline void runAbove (Lane& v, Work& atTopRate) noexcept
    {
        if constexpr (stage + 1 < STAGES)
            v = runStage<stage + 1> (v, atTopRate);
        else
            atTopRate (v);
    }

    HalfBandFilter<Lane> up[size_t (STAGES)], down[size_t (STAGES)];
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
