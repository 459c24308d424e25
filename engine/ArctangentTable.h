#pragma once

#include "engine/SamplePair.h"
#include <immintrin.h>
#include <juce_core/juce_core.h>

/** The saturation curve: atan over -20..20 in 65535 steps, entry 32767 being atan (0) = 0.

    Read-only once built; every engine instance shares one (hold it through a
    `juce::SharedResourcePointer<ArctangentTable>`). Indices are clamped in floating point before
    they become integers, and a NaN index reads the neutral centre entry.
*/
class ArctangentTable
{
public:
    static constexpr int size = 65535;
    static constexpr double lastIndex = size - 1;       // 65534
    static constexpr double centre = lastIndex / 2;     // 32767

    ArctangentTable();

    const double* data() const noexcept  { return entries; }
    double operator[] (int i) const noexcept  { return entries[i]; }

    /** The shaper: x steps off the centre, clamped to the table, linearly interpolated. */
    forcedinline double lookup (double x) const noexcept
    {
        double u = x + centre;
        if (u != u) u = centre;
        u = u < lastIndex - 1 ? u : lastIndex - 1;
        u = u < 0.0 ? 0.0 : u;
        const int i = static_cast<int> (u);
        const double f = u - static_cast<double> (i);
        return entries[i] + (entries[i + 1] - entries[i]) * f;
    }

    /** The same shaper on both lanes of a pair. */
    forcedinline SamplePair lookup (SamplePair x) const noexcept
    {
        const __m128d centreV = _mm_set1_pd (centre);
        __m128d u = _mm_add_pd (x.v, centreV);
        const __m128d ordered = _mm_cmpord_pd (u, u);
        u = _mm_or_pd (_mm_and_pd (ordered, u), _mm_andnot_pd (ordered, centreV));
        u = _mm_min_pd (u, _mm_set1_pd (lastIndex - 1));
        u = _mm_max_pd (u, _mm_setzero_pd());
        const __m128i i = _mm_cvttpd_epi32 (u);
        const __m128d f = _mm_sub_pd (u, _mm_cvtepi32_pd (i));
        const int i0 = _mm_cvtsi128_si32 (i);
        const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (i, 1));
        const __m128d p0 = _mm_loadu_pd (entries + i0);    // entry i0, entry i0 + 1
        const __m128d p1 = _mm_loadu_pd (entries + i1);
        const __m128d lo = _mm_unpacklo_pd (p0, p1);
        const __m128d hi = _mm_unpackhi_pd (p0, p1);
        return SamplePair (_mm_add_pd (lo, _mm_mul_pd (_mm_sub_pd (hi, lo), f)));
    }

    /** The shaper on count values or pairs, in place. Pairs go two at a time through AVX2 while
        WideVectors::inUse, with exactly the results of lookup. */
    void lookup (SamplePair* x, int count) const noexcept;
    void lookup (double* x, int count) const noexcept
    {
        for (int i = 0; i < count; ++i)
            x[i] = lookup (x[i]);
    }

    /** The shaper on four values at once, operation for operation lookup (the blend picks the
        same lanes as its NaN test). AVX2: only for code compiled for it, while WideVectors::inUse. */
    __attribute__ ((target ("avx2"))) forcedinline __m256d lookupFour (__m256d x) const noexcept
    {
        const __m256d centreV = _mm256_set1_pd (centre);
        __m256d u = _mm256_add_pd (x, centreV);
        u = _mm256_blendv_pd (centreV, u, _mm256_cmp_pd (u, u, _CMP_ORD_Q));
        u = _mm256_min_pd (u, _mm256_set1_pd (lastIndex - 1));
        u = _mm256_max_pd (u, _mm256_setzero_pd());
        const __m128i i = _mm256_cvttpd_epi32 (u);
        const __m256d f = _mm256_sub_pd (u, _mm256_cvtepi32_pd (i));
        const __m256d lo = _mm256_i32gather_pd (entries, i, 8);
        const __m256d hi = _mm256_i32gather_pd (entries + 1, i, 8);
        return _mm256_add_pd (lo, _mm256_mul_pd (_mm256_sub_pd (hi, lo), f));
    }

    /** The mono chain's direct reading: the entry at the truncated index, no interpolation.
        The index is clamped before truncation, so huge values and NaN cannot index outside. */
    double lookupNearest (double x) const noexcept
    {
        double u = x + centre;
        if (u != u) u = centre;
        u = u < lastIndex ? u : lastIndex;
        u = u < 0.0 ? 0.0 : u;
        return entries[static_cast<int> (u)];
    }

private:
    double entries[size];
};
