#pragma once

#include "core/plugin/SampleRateInfo.h"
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
        const V bv (b);
        const V lp = x - (x - Lanes::get<V> (states[0])) * bv;
        Lanes::store (states[0], lp);

        V v = lp - x;
        for (int i = 1; i < 4; ++i)
        {
            v = v - (v - Lanes::get<V> (states[i])) * bv;
            Lanes::store (states[i], v);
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
