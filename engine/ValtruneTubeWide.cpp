#include "engine/ValtruneTubeWide.h"

// Everything here is compiled for AVX2 and reached only behind the run-time check.
#define WIDE __attribute__ ((target ("avx2"), always_inline)) inline

namespace
{
/** One filter step's two branches (or its two outputs) in the two halves of a register: both
    channels' values in each 128-bit half for two channels, one value per half for one. */
template <int CH> struct Halves;

template <>
struct Halves<2>
{
    using V = __m256d;
    using Lane = SamplePair;

    WIDE static V set (Lane low, Lane high)  { return _mm256_set_m128d (high.v, low.v); }
    WIDE static V both (Lane x)              { return set (x, x); }
    WIDE static Lane low (V x)               { return SamplePair (_mm256_castpd256_pd128 (x)); }
    WIDE static Lane high (V x)              { return SamplePair (_mm256_extractf128_pd (x, 1)); }
    WIDE static V lowTwice (V x)             { return _mm256_permute2f128_pd (x, x, 0x00); }
    WIDE static V highTwice (V x)            { return _mm256_permute2f128_pd (x, x, 0x11); }
    WIDE static V lows (V x, V y)            { return _mm256_permute2f128_pd (x, y, 0x20); }
    WIDE static V highs (V x, V y)           { return _mm256_permute2f128_pd (x, y, 0x31); }
};

template <>
struct Halves<1>
{
    using V = __m128d;
    using Lane = double;

    WIDE static V set (Lane low, Lane high)  { return _mm_set_pd (high, low); }
    WIDE static V both (Lane x)              { return _mm_set1_pd (x); }
    WIDE static Lane low (V x)               { return _mm_cvtsd_f64 (x); }
    WIDE static Lane high (V x)              { return _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x)); }
    WIDE static V lowTwice (V x)             { return _mm_unpacklo_pd (x, x); }
    WIDE static V highTwice (V x)            { return _mm_unpackhi_pd (x, x); }
    WIDE static V lows (V x, V y)            { return _mm_unpacklo_pd (x, y); }
    WIDE static V highs (V x, V y)           { return _mm_unpackhi_pd (x, y); }
};

/** The stages of one oversampler as register values, for one block.

    An up-sampler's pair step (processStuffed) is s = c * (u - s) + x over the branches
    [A | B] with both halves fed the input u and x the input before it; its outputs are s + 0,
    taken here as s: the + 0 only turns a -0 into +0, such a zero's sign changes nothing on the
    way up but other zeros' signs, and the shaper's first step (adding the centre index) gives
    the same sum for both zeros. So the outputs are the same bits (the states may hold -0 where
    the other path holds +0, which again makes no difference).
    A down-sampler's (processDecimating) is s = c * (v - s) + x over [B | A] with v its two
    inputs [first | second] and x the two before; its output is A's half plus B's.

    The inputs run through in turns, skewed so that no recursion waits on another: in the turn
    of input i, input i - 1 comes down from the shaper, input i goes through the top stage and
    the shaper, and input i + 1 goes up through the stages below the top one, all interleaved.
    The arrays are indexed by constants only, so the compiler keeps them in registers.
*/
template <int CH, int STAGES>
class Cascade
{
public:
    using H = Halves<CH>;
    using V = typename H::V;
    using Lane = typename H::Lane;
    using Oversampler = ValtruneTubeWide::Oversampler<CH, STAGES>;
    using Filter = OversampleIIR::HalfBandFilter<Lane>;

    WIDE Cascade (Oversampler& o, const ArctangentTable& t) : table (t)  { load (o); }

    /** One turn; each of its three parts may be left out at the ends of a block. The previous
        input's result is left in `output`. */
    template <bool goesDown, bool goesUp, bool feedsNext, int j = 0>
    WIDE void turn (Lane next)
    {
        if constexpr (goesDown)  downFromTop<2 * j>();
        if constexpr (goesUp)    upThroughTop<2 * j>();
        if constexpr (goesDown)  downFromTop<2 * j + 1>();
        if constexpr (goesUp)    upThroughTop<2 * j + 1>();
        if constexpr (feedsNext) upToTop<j> (next);
        if constexpr (j + 1 < topInputs)
            turn<goesDown, goesUp, feedsNext, j + 1> (next);
    }

    template <int s = 0>
    WIDE void load (Oversampler& o)
    {
        const auto u = o.upFilter (s).stuffedState();
        upState[s] = H::set (u.a, u.b);
        upInput[s] = H::both (u.input);
        const auto d = o.downFilter (s).decimatingState();
        downState[s] = H::set (d.b, d.a);
        downInput[s] = H::set (d.first, d.second);
        if constexpr (s + 1 < STAGES)
            load<s + 1> (o);
    }

    template <int s = 0>
    WIDE void store (Oversampler& o)
    {
        o.upFilter (s).setStuffedState ({ H::low (upInput[s]), H::low (upState[s]), H::high (upState[s]) });
        o.downFilter (s).setDecimatingState ({ H::low (downInput[s]), H::high (downInput[s]),
                                               H::low (downState[s]), H::high (downState[s]) });
        if constexpr (s + 1 < STAGES)
            store<s + 1> (o);
    }

    Lane output;

private:
    static constexpr int top = STAGES - 1;
    static constexpr int topInputs = 1 << (STAGES - 2);   // pair steps below the top per input

    template <int s>
    WIDE void upStep (V u)
    {
        upState[s] = upCoefficients * (u - upState[s]) + upInput[s];
        upInput[s] = u;
    }

    /** The stages below the top for the top stage's j-th input pair: a stage steps when the
        stage above it needs its next input. */
    template <int j, int s = 0>
    WIDE void upToTop (Lane in)
    {
        constexpr int period = 1 << (top - 1 - s);
        if constexpr (j % period == 0)
        {
            constexpr int m = j / period;
            if constexpr (s == 0)          upStep<0> (H::both (in));
            else if constexpr (m % 2 == 0) upStep<s> (H::lowTwice (upState[s - 1]));
            else                           upStep<s> (H::highTwice (upState[s - 1]));
        }
        if constexpr (s + 1 < top)
            upToTop<j, s + 1> (in);
        else
            topInput[j] = upState[top - 1];
    }

    /** The top stage's pair step k and the shaper; four values at a time go to the shaper. */
    template <int k>
    WIDE void upThroughTop()
    {
        upStep<top> (k % 2 == 0 ? H::lowTwice (topInput[k / 2]) : H::highTwice (topInput[k / 2]));
        if constexpr (CH == 2)
            shaped[k] = table.lookupFour (upState[top]);
        else if constexpr (k % 2 == 0)
            topFirst = upState[top];
        else
            shaped[k / 2] = table.lookupFour (_mm256_set_m128d (upState[top], topFirst));
    }

    template <int k>
    WIDE void downFromTop()
    {
        if constexpr (CH == 2)          down<top, k> (shaped[k]);
        else if constexpr (k % 2 == 0)  down<top, k> (_mm256_castpd256_pd128 (shaped[k / 2]));
        else                            down<top, k> (_mm256_extractf128_pd (shaped[k / 2], 1));
    }

    /** Stage s's pair step j of an input on the way down; every second one feeds the stage below. */
    template <int s, int j>
    WIDE void down (V v)
    {
        downState[s] = downCoefficients * (v - downState[s]) + downInput[s];
        downInput[s] = v;
        if constexpr (s == 0)
            output = H::high (downState[0]) + H::low (downState[0]);
        else if constexpr (j % 2 == 0)
            downHeld[s] = downState[s];
        else
            down<s - 1, j / 2> (H::highs (downHeld[s], downState[s]) + H::lows (downHeld[s], downState[s]));
    }

    const ArctangentTable& table;
    const V upCoefficients = H::set (Lane (Filter::coefficientA), Lane (Filter::coefficientB));
    const V downCoefficients = H::set (Lane (Filter::coefficientB), Lane (Filter::coefficientA));

    static constexpr size_t numStages = STAGES;
    V upState[numStages], upInput[numStages];   // a stage's state is also its output pair
    V downState[numStages], downInput[numStages], downHeld[numStages];
    V topInput[size_t (topInputs)], topFirst;
    __m256d shaped[size_t (CH == 2 ? 2 * topInputs : topInputs)];
};
}

template <int CH, int STAGES>
__attribute__ ((target ("avx2")))
void ValtruneTubeWide::processBlock (Oversampler<CH, STAGES>& oversampler, const ArctangentTable& table,
                                     typename Oversampler<CH, STAGES>::Lane* data, int numInputs) noexcept
{
    jassert ((numInputs <= Oversampler<CH, STAGES>::maxBlockSize));
    if (numInputs <= 0)
        return;

    Cascade<CH, STAGES> cascade (oversampler, table);
    cascade.template turn<false, false, true> (data[0]);
    if (numInputs == 1)
    {
        cascade.template turn<false, true, false> (data[0]);
    }
    else
    {
        cascade.template turn<false, true, true> (data[1]);
        for (int i = 1; i + 1 < numInputs; ++i)
        {
            cascade.template turn<true, true, true> (data[i + 1]);
            data[i - 1] = cascade.output;
        }
        cascade.template turn<true, true, false> (data[0]);
        data[numInputs - 2] = cascade.output;
    }
    cascade.template turn<true, false, false> (data[0]);
    data[numInputs - 1] = cascade.output;
    cascade.store (oversampler);
}

#undef WIDE

template void ValtruneTubeWide::processBlock<2, 2> (Oversampler<2, 2>&, const ArctangentTable&, SamplePair*, int) noexcept;
template void ValtruneTubeWide::processBlock<2, 3> (Oversampler<2, 3>&, const ArctangentTable&, SamplePair*, int) noexcept;
template void ValtruneTubeWide::processBlock<2, 4> (Oversampler<2, 4>&, const ArctangentTable&, SamplePair*, int) noexcept;
template void ValtruneTubeWide::processBlock<1, 2> (Oversampler<1, 2>&, const ArctangentTable&, double*, int) noexcept;
template void ValtruneTubeWide::processBlock<1, 3> (Oversampler<1, 3>&, const ArctangentTable&, double*, int) noexcept;
template void ValtruneTubeWide::processBlock<1, 4> (Oversampler<1, 4>&, const ArctangentTable&, double*, int) noexcept;
