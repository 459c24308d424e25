#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include <juce_core/juce_core.h>

/** The voicing tone stage: a one-pole low-pass split, its low part smeared through three more
    one-pole followers and mixed back with the high part. On one channel or two.
*/
class ToneFilter
{
public:
    ToneFilter (const SampleRateInfo& rate, double cutoff, double factor) noexcept;

    template <typename V>
    forcedinline V process (V x) noexcept
    {
        auto r = beginRun<V>();
        const V y = process (r, x);
        endRun (r);
        return y;
    }

    /** The four states, held by a caller's loop (in registers) from beginRun to endRun. */
    template <typename V>
    struct Running { V s[4]; };

    template <typename V>
    Running<V> beginRun() const noexcept
    {
        return { { Lanes::get<V> (states[0]), Lanes::get<V> (states[1]), Lanes::get<V> (states[2]), Lanes::get<V> (states[3]) } };
    }

    template <typename V>
    void endRun (const Running<V>& r) noexcept
    {
        for (int i = 0; i < 4; ++i)
            Lanes::store (states[i], r.s[i]);
    }

    /** process on the states of a run. */
    template <typename V>
    forcedinline V process (Running<V>& r, V x) const noexcept
    {
        const V bv (b);
        const V lp = x - (x - r.s[0]) * bv;
        r.s[0] = lp;

        V v = lp - x;
        for (int i = 1; i < 4; ++i)
        {
            v = v - (v - r.s[i]) * bv;
            r.s[i] = v;
        }
        return ((x - lp) * V (0.472) + v) * V (1.174897555);
    }

    /** For a new rate: coefficient b = exp (-2 pi fc T / factor), states cleared. */
    void reset() noexcept;

    bool isFinite() const noexcept;

    double getB() const noexcept  { return b; }

private:
    const SampleRateInfo* rateInfo;
    double cutoff, b = 1.0, factor;
    alignas (16) double states[4][2] {};
};
