#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include "engine/SamplePair.h"
#include <juce_core/juce_core.h>

/** Zero-delay (topology-preserving) one-pole low-pass, on one channel or two. The engine's
    declick followers are two of these in series.
*/
class OnePoleTPT
{
public:
    OnePoleTPT (const SampleRateInfo& rate, double factor, double cutoff) noexcept;

    /** Recomputes the coefficients only when the cutoff changed. */
    void setCutoff (double newCutoff) noexcept;

    /** v = (x - s) G, y = v + s, s = y + v. */
    template <typename V>
    forcedinline V process (V x) noexcept
    {
        V s = Lanes::get<V> (state);
        const V y = process (s, x);
        Lanes::store (state, s);
        return y;
    }

    /** The same on a state held by a caller's loop (in registers): getState, then setState. */
    template <typename V>
    forcedinline V process (V& s, V x) const noexcept
    {
        const V v = (x - s) * V (G);
        const V y = v + s;
        s = y + v;
        return y;
    }

    template <typename V>
    V getState() const noexcept           { return Lanes::get<V> (state); }
    template <typename V>
    void setState (V s) noexcept          { Lanes::store (state, s); }

    /** Recomputes the period and coefficients from the record, and zeroes the states. */
    void reset() noexcept;

    bool isFinite() const noexcept;

    double getG() const noexcept  { return G; }

private:
    void updateCoefficients() noexcept;

    const SampleRateInfo* rateInfo;
    double cutoff, factor;
    double period = 0.0, twoOverPeriod = 0.0, halfPeriod = 0.0, G = 0.0, g = 0.0;
    alignas (16) double state[2] {};
};
