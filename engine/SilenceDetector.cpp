/*
 * Derives the per-sample level decay factor from the host-rate record it points to, and returns
 * both channels to silence with no level or hold time.
 */
#include "engine/SilenceDetector.h"

SilenceDetector::SilenceDetector (const SampleRateInfo& hostRate) noexcept
    : rateInfo (&hostRate)
{
    prepare();
}

void SilenceDetector::prepare() noexcept
{
    decayFactor = static_cast<double> (1.0f - decayConstant * rateInfo->smoothingF);
}

void SilenceDetector::clear() noexcept
{
    active[0] = active[1] = 0;
    level[0] = level[1] = 0.0;
    timer = 0.0;
}
