#include "engine/ArctangentTable.h"

#include <atomic>
#include <cmath>
#include <immintrin.h>

namespace
{
// Asked once; the processor's feature table may not be filled in yet while statics are built.
const bool processorHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
std::atomic<bool> avx2Allowed { true };

/** The pair shaper on two pairs per step, operation for operation the SSE2 one (the blend picks
    the same lanes as its and/andnot/or); returns how many pairs it did. No FMA: not enabled here. */
__attribute__ ((target ("avx2")))
int lookupTwoPairsAtATime (const double* entries, SamplePair* x, int count) noexcept
{
    const __m256d centre = _mm256_set1_pd (ArctangentTable::centre);
    const __m256d highest = _mm256_set1_pd (ArctangentTable::lastIndex - 1);
    const __m256d zero = _mm256_setzero_pd();

    int k = 0;
    for (; k + 1 < count; k += 2)
    {
        auto* p = reinterpret_cast<double*> (x + k);
        __m256d u = _mm256_add_pd (_mm256_loadu_pd (p), centre);
        u = _mm256_blendv_pd (centre, u, _mm256_cmp_pd (u, u, _CMP_ORD_Q));
        u = _mm256_min_pd (u, highest);
        u = _mm256_max_pd (u, zero);
        const __m128i i = _mm256_cvttpd_epi32 (u);
        const __m256d f = _mm256_sub_pd (u, _mm256_cvtepi32_pd (i));
        const __m256d lo = _mm256_i32gather_pd (entries, i, 8);
        const __m256d hi = _mm256_i32gather_pd (entries + 1, i, 8);
        _mm256_storeu_pd (p, _mm256_add_pd (lo, _mm256_mul_pd (_mm256_sub_pd (hi, lo), f)));
    }
    return k;
}
}

ArctangentTable::ArctangentTable()
{
    for (int i = 0; i < size; ++i)
        entries[i] = std::atan (static_cast<double> (i) / lastIndex * 40.0 - 20.0);
}

void ArctangentTable::setWideVectorsAllowed (bool allowed) noexcept
{
    avx2Allowed.store (allowed, std::memory_order_relaxed);
}

bool ArctangentTable::usesWideVectors() noexcept
{
    return processorHasAvx2 && avx2Allowed.load (std::memory_order_relaxed);
}

void ArctangentTable::lookup (SamplePair* x, int count) const noexcept
{
    const int done = usesWideVectors() ? lookupTwoPairsAtATime (entries, x, count) : 0;
    for (int k = done; k < count; ++k)
        x[k] = lookup (x[k]);
}
