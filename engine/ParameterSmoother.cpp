/*
 * Rescales the step coefficient for a new rate, and either snaps every lane to its target or
 * repairs lanes that are not finite.
 */
#include "engine/ParameterSmoother.h"

#include <cmath>

ParameterSmoother::ParameterSmoother (const SampleRateInfo& rate) noexcept
    : rateInfo (&rate),
      k0 (rate.smoothing002F),
      k (rate.smoothing002F * rate.smoothingF)
{
}

void ParameterSmoother::reset() noexcept
{
    // k0 stays at its construction value; only smoothingF is read again.
    k = k0 * rateInfo->smoothingF;
    settled = false;
    for (int i = 0; i < numLanes; ++i)
        values[i] = targets[i];
}

void ParameterSmoother::resetNonFiniteLanes() noexcept
{
    settled = false;
    for (int i = 0; i < numLanes; ++i)
    {
        // The target is made finite first, so a value reset below copies a finite target.
        if (! std::isfinite (targets[i]))
            targets[i] = 0.0f;
        if (! std::isfinite (values[i]))
            values[i] = targets[i];
    }
}
