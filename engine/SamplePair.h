#pragma once

#include <emmintrin.h>
#include <cmath>

/** The left and right samples of a stereo chain held together in one SSE2 register.

    Every operation is the same IEEE double operation on each lane as on a plain double (no fused
    multiply-add), so a stereo stage computes, lane for lane, exactly what its mono twin computes on
    one channel. The stages are written once as templates over `double` (mono) and `SamplePair`.
*/
struct SamplePair
{
    __m128d v;

    SamplePair() noexcept = default;
    explicit SamplePair (__m128d x) noexcept : v (x) {}
    /** Both lanes set to the same value; lets constants mix with pairs in expressions. */
    SamplePair (double both) noexcept : v (_mm_set1_pd (both)) {}
    SamplePair (double left, double right) noexcept : v (_mm_set_pd (right, left)) {}

    double left() const noexcept   { return _mm_cvtsd_f64 (v); }
    double right() const noexcept  { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    static SamplePair load (const double* p) noexcept    { return SamplePair (_mm_load_pd (p)); }
    void store (double* p) const noexcept                 { _mm_store_pd (p, v); }
};

inline SamplePair operator+ (SamplePair a, SamplePair b) noexcept { return SamplePair (_mm_add_pd (a.v, b.v)); }
inline SamplePair operator- (SamplePair a, SamplePair b) noexcept { return SamplePair (_mm_sub_pd (a.v, b.v)); }
inline SamplePair operator* (SamplePair a, SamplePair b) noexcept { return SamplePair (_mm_mul_pd (a.v, b.v)); }
inline SamplePair operator/ (SamplePair a, SamplePair b) noexcept { return SamplePair (_mm_div_pd (a.v, b.v)); }

/** Loads and stores the lanes a stage works on from its two-channel state: both channels for a
    pair, the left channel for a mono run (the mono chain uses the left lanes of every stage). */
namespace Lanes
{
    inline double load (const double* p, double) noexcept          { return p[0]; }
    inline SamplePair load (const double* p, SamplePair) noexcept  { return SamplePair::load (p); }
    inline void store (double* p, double x) noexcept               { p[0] = x; }
    inline void store (double* p, SamplePair x) noexcept           { x.store (p); }

    template <typename V> V get (const double* p) noexcept { return load (p, V{}); }

    /** max (x, 0) with std::max's answers for -0 and NaN (x itself), on every lane. */
    inline double maxZero (double x) noexcept           { return x < 0.0 ? 0.0 : x; }
    inline SamplePair maxZero (SamplePair x) noexcept   { return SamplePair (_mm_max_pd (_mm_setzero_pd(), x.v)); }

    inline double abs (double x) noexcept               { return std::abs (x); }
    inline SamplePair abs (SamplePair x) noexcept       { return SamplePair (_mm_andnot_pd (_mm_set1_pd (-0.0), x.v)); }

    /** x limited to -limit..limit on every lane (a NaN lane gives -limit, as SSE's max does). */
    inline double clamp (double x, double limit) noexcept
    {
        const double low = x > -limit ? x : -limit;
        return low < limit ? low : limit;
    }
    inline SamplePair clamp (SamplePair x, double limit) noexcept
    {
        return SamplePair (_mm_min_pd (_mm_max_pd (x.v, _mm_set1_pd (-limit)), _mm_set1_pd (limit)));
    }

    /** a > b ? whenGreater : otherwise, without a branch: the comparison follows the signal and
        would be mispredicted often. */
    inline double ifGreater (double a, double b, double whenGreater, double otherwise) noexcept
    {
        const __m128d greater = _mm_cmpgt_sd (_mm_set_sd (a), _mm_set_sd (b));
        return _mm_cvtsd_f64 (_mm_or_pd (_mm_and_pd (greater, _mm_set_sd (whenGreater)),
                                         _mm_andnot_pd (greater, _mm_set_sd (otherwise))));
    }

    /** The same on every lane. A recursion held in a register's lanes this way needs none of the
        moves between scalars and registers that the double form puts on its path. */
    inline SamplePair ifGreater (SamplePair a, SamplePair b, SamplePair whenGreater, SamplePair otherwise) noexcept
    {
        const __m128d greater = _mm_cmpgt_pd (a.v, b.v);
        return SamplePair (_mm_or_pd (_mm_and_pd (greater, whenGreater.v), _mm_andnot_pd (greater, otherwise.v)));
    }

    /** Zero in every lane that is not finite; finite lanes pass unchanged. */
    inline double finiteOrZero (double x) noexcept      { return std::isfinite (x) ? x : 0.0; }
    inline SamplePair finiteOrZero (SamplePair x) noexcept
    {
        // x - x is 0 for finite lanes and NaN for infinities and NaNs.
        auto finite = _mm_cmpord_pd (_mm_sub_pd (x.v, x.v), _mm_setzero_pd());
        return SamplePair (_mm_and_pd (finite, x.v));
    }

    inline bool allFinite (double x) noexcept           { return std::isfinite (x); }
    inline bool allFinite (SamplePair x) noexcept       { return std::isfinite (x.left()) && std::isfinite (x.right()); }
}
