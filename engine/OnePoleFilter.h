#pragma once

#include "core/pluginbase/SampleRateInfo.h"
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
        auto r = beginRun<V>();
        const V y = highPass (r, x);
        endRun (r);
        return y;
    }

    /** s = x - b (x - s). */
    template <typename V>
    forcedinline V lowPass (V x) noexcept
    {
        auto r = beginRun<V>();
        const V y = lowPass (r, x);
        endRun (r);
        return y;
    }

    /** The states, held by a caller's loop (in registers) from beginRun to endRun while the
        cutoff stays put. */
    template <typename V>
    struct Running { V state, lastInput; };

    template <typename V>
    Running<V> beginRun() const noexcept  { return { Lanes::get<V> (state), Lanes::get<V> (lastInput) }; }

    template <typename V>
    void endRun (const Running<V>& r) noexcept
    {
        Lanes::store (state, r.state);
        Lanes::store (lastInput, r.lastInput);
    }

    /** highPass and lowPass on the states of a run. */
    template <typename V>
    forcedinline V highPass (Running<V>& r, V x) const noexcept
    {
        r.state = V (b) * r.state + V (c) * (x - r.lastInput);
        r.lastInput = x;
        return r.state;
    }

    template <typename V>
    forcedinline V lowPass (Running<V>& r, V x) const noexcept
    {
        r.state = x - V (b) * (x - r.state);
        return r.state;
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
