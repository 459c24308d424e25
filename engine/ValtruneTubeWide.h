#pragma once

#include "engine/ArctangentTable.h"
#include "engine/OversampleIIR.h"
#include "engine/WideVectors.h"

/** The tubes' block path for processors with AVX2.

    Each half-band step's two branches run side by side in one register (for two channels, both
    channels of both branches in 256 bits), every filter state stays in a register for the whole
    block, the shaper reads four values per pair of gathers, and one input's way up runs
    interleaved with the previous input's way down so that the stages' recursions overlap.
    Every value goes through the same operations in the same order as in the oversampler's
    runBlock, so the outputs are bit for bit the same, and either path can take over the filter
    states the other leaves.
*/
struct ValtruneTubeWide
{
    template <int CH, int STAGES>
    using Oversampler = OversampleIIR::Base<double, CH, STAGES>;

    /** Runs up to maxBlockSize inputs in place through the oversampler's stages with the table's
        shaper at the top rate, continuing from and leaving the oversampler's filter states.
        Call it only when WideVectors::inUse(). */
    template <int CH, int STAGES>
    static void processBlock (Oversampler<CH, STAGES>& oversampler, const ArctangentTable& table,
                              typename Oversampler<CH, STAGES>::Lane* data, int numInputs) noexcept;
};
