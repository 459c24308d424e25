#pragma once

#include "engine/ArctangentTable.h"
#include "engine/OversampleIIR.h"
#include "engine/ValtruneTubeWide.h"
#include "engine/WideVectors.h"

/** The arctangent saturation run at 2^STAGES times the chain's rate (4x, 8x or 16x), on one or two
    channels. The output carries the oversampler's gain of 2^STAGES: the caller scales it by
    `inverseFactor`. All instances read one shared table.
*/
template <int CH, int STAGES>
class ValtruneTube final : public OversampleIIR::Base<double, CH, STAGES>
{
public:
    using Oversampler = OversampleIIR::Base<double, CH, STAGES>;
    using Lane = typename Oversampler::Lane;

    explicit ValtruneTube (const ArctangentTable& sharedTable) noexcept : table (sharedTable) {}

    void processOversampledMono (double& sample) override      { sample = table.lookup (sample); }

    void processOversampledStereo (double& left, double& right) override
    {
        left = table.lookup (left);
        right = table.lookup (right);
    }

    void processMono (double& sample) override
    {
        if constexpr (CH == 1)
            sample = process (sample);
        else
            Oversampler::processMono (sample);
    }

    void processStereo (double& left, double& right) override
    {
        if constexpr (CH == 2)
        {
            const auto out = process (SamplePair (left, right));
            left = out.left();
            right = out.right();
        }
        else
        {
            Oversampler::processStereo (left, right);
        }
    }

    /** The chain's entry: the same as processMono or processStereo, on the lane type directly. */
    Lane process (Lane input) noexcept
    {
        return this->run (input, [this] (Lane& x) { x = table.lookup (x); });
    }

    /** The same on up to maxBlockSize inputs at once, in place; with AVX2 where the processor
        has it and the table allows it, with the same results either way. */
    void processBlock (Lane* data, int numInputs) noexcept
    {
        if (WideVectors::inUse())
            ValtruneTubeWide::processBlock<CH, STAGES> (*this, table, data, numInputs);
        else
            this->runBlock (data, numInputs, [this] (Lane* x, int count) { table.lookup (x, count); });
    }

private:
    const ArctangentTable& table;
};

using ValtruneTube4x   = ValtruneTube<2, 2>;
using ValtruneTube8x   = ValtruneTube<2, 3>;
using ValtruneTube16x  = ValtruneTube<2, 4>;
using ValtruneTube4xM  = ValtruneTube<1, 2>;
using ValtruneTube8xM  = ValtruneTube<1, 3>;
using ValtruneTube16xM = ValtruneTube<1, 4>;
