/*
 * Gain is 4n², shown in dB. Position 0.5 gives gain 1 and 0 dB; position 1 gives gain 4 and about
 * +12.04 dB.
 */
#include "core/parameters/OutputVolumeParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::OutputVolumeParameter;

float Curve::curveToValue (float n)
{
    const float gain = 4.0f * (n * n);

    // The negated test catches zero and NaN, returning -320 instead of taking the log of zero.
    if (! (gain > 0.0f))
        return -320.0f;

    return (float) (20.0 * std::log10 ((double) gain));
}

float Curve::curveToNormalised (float v)
{
    return (float) std::sqrt (std::pow (10.0, (double) v / 20.0) * 0.25);
}
