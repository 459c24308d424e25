#include "engine/ParameterSmoother.h"

ParameterSmoother::ParameterSmoother (const SampleRateInfo& rate) noexcept
    : rateInfo (&rate),
      k0 (rate.smoothing002F),
      k (rate.smoothing002F * rate.smoothingF)
{
}

void ParameterSmoother::reset() noexcept
{
    k = k0 * rateInfo->smoothingF;
    for (int i = 0; i < numLanes; ++i)
        values[i] = targets[i];
}
