/*
 * Fills the atan table at construction and runs the in-place block shaper on sample pairs. When
 * WideVectors allows it, an AVX2 helper does pairs two at a time, and the scalar pair lookup
 * finishes the rest.
 */
#include "engine/ArctangentTable.h"

#include "engine/WideVectors.h"
#include <cmath>

namespace
{
/** The pair shaper on two pairs per step; returns how many pairs it did. */
__attribute__ ((target ("avx2")))
int lookupTwoPairsAtATime (const ArctangentTable& table, SamplePair* x, int count) noexcept
{
    int k = 0;
    // An odd count leaves the last pair for the scalar loop.
    for (; k + 1 < count; k += 2)
    {
        auto* p = reinterpret_cast<double*> (x + k);
        _mm256_storeu_pd (p, table.lookupFour (_mm256_loadu_pd (p)));
    }
    return k;
}
}

ArctangentTable::ArctangentTable()
{
    for (int i = 0; i < size; ++i)
        entries[i] = std::atan (static_cast<double> (i) / lastIndex * 40.0 - 20.0);
}

void ArctangentTable::lookup (SamplePair* x, int count) const noexcept
{
    // Zero pairs are handled wide when AVX2 is not in use.
    const int done = WideVectors::inUse() ? lookupTwoPairsAtATime (*this, x, count) : 0;
    for (int k = done; k < count; ++k)
        x[k] = lookup (x[k]);
}
