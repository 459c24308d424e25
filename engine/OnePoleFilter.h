#pragma once

#include "core/plugin/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include <juce_core/juce_core.h>

/** Exponential one-pole filter with a low-pass and a high-pass step, on one channel or two.
    b = exp (-2 pi fc T / factor) with the record's double-precision period; c = (1 + b) / 2.
*/
class OnePoleFilter
{
public:
    OnePoleFilter (const SampleRateInfo& rate, double factor, double cutoff = 0.0) noexcept;

    /** Recomputes the coefficients only when the cutoff differs from the stored one. */
    void setCutoff (double newCutoff) noexcept
    {
        if (newCutoff != cutoff)
        {
            cutoff = newCutoff;
            updateCoefficients();
        }
    }

    double getCutoff() const noexcept  { return cutoff; }

    /** y = b y + c (x - x1), x1 = x. */
    template <typename V>
    forcedinline V highPass (V x) noexcept
    {
        const V y = V (b) * Lanes::get<V> (state) + V (c) * (x - Lanes::get<V> (lastInput));
        Lanes::store (lastInput, x);
        Lanes::store (state, y);
        return y;
    }

    /** s = x - b (x - s). */
    template <typename V>
    forcedinline V lowPass (V x) noexcept
    {
        const V s = x - V (b) * (x - Lanes::get<V> (state));
        Lanes::store (state, s);
        return s;
    }

    /** For a new rate: coefficients at the stored cutoff, states cleared. */
    void reset() noexcept;

    bool isFinite() const noexcept;

    double getB() const noexcept  { return b; }

private:
    void updateCoefficients() noexcept;

    const SampleRateInfo* rateInfo;
    double cutoff, factor, b = 1.0, c = 1.0;
    alignas (16) double state[2] {}, lastInput[2] {};
};
