#pragma once

#include "engine/SamplePair.h"

namespace OversampleIIR
{

/** One polyphase half-band IIR filter: two first-order allpass branches in z^-2, branch B delayed
    by one sample, summed without the usual factor 1/2 (gain 2 at DC, 0 at Nyquist).

    Sample is `double` for one channel or `SamplePair` for two channels filtered together.
    Every up- and down-sampling stage of the engine is one of these.
*/
template <typename Sample = double>
class HalfBandFilter
{
public:
    static constexpr double coefficientA = 0.645731810279208;
    static constexpr double coefficientB = 0.9585032857892308;

    /** Takes one input sample and returns one output sample. */
    Sample process (Sample x) noexcept
    {
        const Sample a0 = Sample (coefficientA) * (x - a2) + x2;
        const Sample b0 = Sample (coefficientB) * (x - b2) + x2;
        const Sample out = a0 + b1;
        x2 = x1;  x1 = x;
        a2 = a1;  a1 = a0;
        b2 = b1;  b1 = b0;
        return out;
    }

    /** Like process, but only advances the state; for the outputs a down-sampler throws away. */
    void advance (Sample x) noexcept
    {
        const Sample a0 = Sample (coefficientA) * (x - a2) + x2;
        const Sample b0 = Sample (coefficientB) * (x - b2) + x2;
        x2 = x1;  x1 = x;
        a2 = a1;  a1 = a0;
        b2 = b1;  b1 = b0;
    }

    void reset() noexcept  { x1 = x2 = a1 = a2 = b1 = b2 = Sample (0.0); }

    /** False once any state value has become infinite or NaN. */
    bool isFinite() const noexcept
    {
        return Lanes::allFinite (x1 + x2 + a1 + a2 + b1 + b2);
    }

private:
    Sample x1 { 0.0 }, x2 { 0.0 };   // last two inputs (shared by both branches)
    Sample a1 { 0.0 }, a2 { 0.0 };   // branch A's last two outputs
    Sample b1 { 0.0 }, b2 { 0.0 };   // branch B's last two outputs; b1 is the delayed term
};

} // namespace OversampleIIR
