#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace valtrune::test
{
/** FNV-1a over the samples' bit patterns: a stored output compared to the last bit in one number.
    Pass the hash of an earlier part to go on over several buffers in turn. */
inline uint64_t hashOfSampleBits (const std::vector<float>& samples, uint64_t hash = 1469598103934665603ull)
{
    for (float f : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, 4);
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}
}
