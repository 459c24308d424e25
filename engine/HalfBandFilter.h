#pragma once

#include "engine/SamplePair.h"
#include <type_traits>
#include <juce_core/juce_core.h>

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
    forcedinline Sample process (Sample x) noexcept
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
    forcedinline void advance (Sample x) noexcept
    {
        const Sample a0 = Sample (coefficientA) * (x - a2) + x2;
        const Sample b0 = Sample (coefficientB) * (x - b2) + x2;
        x2 = x1;  x1 = x;
        a2 = a1;  a1 = a0;
        b2 = b1;  b1 = b0;
    }

    /** Two steps of an up-sampler, the input u then a stuffed zero; the same outputs and states
        as process (u) and process (0) in turn.

        Both branches run in z^-2, so each splits into an even and an odd sub-chain. Fed a zero at
        every odd step from reset on, the odd sub-chains only ever hold +0 and are not computed;
        adding their +0 to the outputs is kept, as it turns a -0 into +0 just as the full step does.
    */
    forcedinline void processStuffed (Sample u, Sample& first, Sample& second) noexcept
    {
        const Sample zero (0.0);
        const Sample a0 = Sample (coefficientA) * (u - a2) + x2;
        const Sample b0 = Sample (coefficientB) * (u - b2) + x2;
        first = a0 + b1;
        second = zero + b0;
        x2 = u;   x1 = zero;
        a2 = a0;  a1 = zero;
        b2 = b0;  b1 = zero;
    }

    /** Two steps of a down-sampler that keeps only the second output: the same output as
        advance (first) then process (second).

        The kept outputs read only branch A's odd and branch B's even sub-chain; the other two
        feed only the dropped outputs, so they are not computed and their states are held at 0.
    */
    forcedinline Sample processDecimating (Sample first, Sample second) noexcept
    {
        const Sample zero (0.0);
        const Sample b0 = Sample (coefficientB) * (first - b2) + x2;
        const Sample a0 = Sample (coefficientA) * (second - a1) + x1;
        x2 = first;  x1 = second;
        a2 = zero;   a1 = a0;
        b2 = b0;     b1 = zero;
        return a0 + b0;
    }

    /** What processStuffed carries from one call to the next: the last input and the last
        outputs of branches A and B. Everything else stays +0 while only that step runs. */
    struct StuffedState { Sample input, a, b; };

    StuffedState stuffedState() const noexcept  { return { x2, a2, b2 }; }

    void setStuffedState (const StuffedState& s) noexcept
    {
        x2 = s.input;  a2 = s.a;  b2 = s.b;
        x1 = a1 = b1 = Sample (0.0);
    }

    /** What processDecimating carries: its last two inputs, branch B's output at the first and
        branch A's at the second. Everything else stays +0 while only that step runs. */
    struct DecimatingState { Sample first, second, b, a; };

    DecimatingState decimatingState() const noexcept  { return { x2, x1, b2, a1 }; }

    void setDecimatingState (const DecimatingState& s) noexcept
    {
        x2 = s.first;  x1 = s.second;  b2 = s.b;  a1 = s.a;
        a2 = b1 = Sample (0.0);
    }

    /** A copy of the lanes V of a two-channel filter: both channels for a SamplePair, the left
        channel alone for a double (the mono chain runs on the left lanes of the stereo chain's
        filters). A caller's loop on such a local copy can keep the states in registers. */
    template <typename V>
    HalfBandFilter<V> lanes() const noexcept
    {
        static_assert (std::is_same_v<Sample, SamplePair>, "two-channel filters only");
        if constexpr (std::is_same_v<V, SamplePair>)
            return *this;
        else
        {
            HalfBandFilter<double> f;
            f.x1 = x1.left();  f.x2 = x2.left();
            f.a1 = a1.left();  f.a2 = a2.left();
            f.b1 = b1.left();  f.b2 = b2.left();
            return f;
        }
    }

    /** Takes back the lanes of a copy made by lanes (); a left-channel copy leaves the right
        lanes untouched. */
    template <typename V>
    void setLanes (const HalfBandFilter<V>& f) noexcept
    {
        static_assert (std::is_same_v<Sample, SamplePair>, "two-channel filters only");
        if constexpr (std::is_same_v<V, SamplePair>)
            *this = f;
        else
        {
            setLeft (x1, f.x1);  setLeft (x2, f.x2);
            setLeft (a1, f.a1);  setLeft (a2, f.a2);
            setLeft (b1, f.b1);  setLeft (b2, f.b2);
        }
    }

    void reset() noexcept  { x1 = x2 = a1 = a2 = b1 = b2 = Sample (0.0); }

    /** False once any state value has become infinite or NaN. */
    bool isFinite() const noexcept
    {
        return Lanes::allFinite (x1 + x2 + a1 + a2 + b1 + b2);
    }

private:
    template <typename> friend class HalfBandFilter;

    static void setLeft (SamplePair& p, double left) noexcept  { p.v = _mm_move_sd (p.v, _mm_set_sd (left)); }

    Sample x1 { 0.0 }, x2 { 0.0 };   // last two inputs (shared by both branches)
    Sample a1 { 0.0 }, a2 { 0.0 };   // branch A's last two outputs
    Sample b1 { 0.0 }, b2 { 0.0 };   // branch B's last two outputs; b1 is the delayed term
};

} // namespace OversampleIIR
