#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include <emmintrin.h>

/** Four single-precision parameter lanes, each moving one step towards its target per call:
    v = v - k (v - target). The four lanes step together in one SSE register (plain float
    arithmetic per lane, so the values are those of four scalar smoothers).
*/
class ParameterSmoother
{
public:
    static constexpr int numLanes = 4;

    /** Takes its base coefficient k0 from the record's 0.002 a as it is now, and k = k0 a. */
    explicit ParameterSmoother (const SampleRateInfo& rate) noexcept;

    void setTarget (int lane, float target) noexcept   { targets[lane] = target; settled = false; }
    float getTarget (int lane) const noexcept          { return targets[lane]; }
    float getValue (int lane) const noexcept           { return values[lane]; }

    /** Moves every lane one step towards its target; true when a lane's value changed. */
    bool step() noexcept
    {
        // A step that moved nothing found the fixed point: every later one would repeat it.
        if (settled)
            return false;

        const __m128 v = _mm_load_ps (values);
        const __m128 next = _mm_sub_ps (v, _mm_mul_ps (_mm_set1_ps (k), _mm_sub_ps (v, _mm_load_ps (targets))));
        _mm_store_ps (values, next);
        // Compared as bit patterns, so a NaN lane counts as moving.
        const bool moved = _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_castps_si128 (v), _mm_castps_si128 (next))) != 0xffff;
        settled = ! moved;
        return moved;
    }

    /** True once a step moved nothing, until a target is set: every step until then is a no-op. */
    bool isSettled() const noexcept  { return settled; }

    /** For a new rate: k = k0 a of the record now, and every lane jumps to its target. */
    void reset() noexcept;

    /** Lanes whose value is not finite jump to their target (or 0 when that is not finite). */
    void resetNonFiniteLanes() noexcept;

    float getCoefficient() const noexcept  { return k; }

private:
    const SampleRateInfo* rateInfo;
    alignas (16) float values[numLanes] {};
    alignas (16) float targets[numLanes] {};
    float k0, k;
    bool settled = false;
};
