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
