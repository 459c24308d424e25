/*
 * An exponential map from position to Hz and its inverse: 0 gives 20, 0.5 gives 100 and 1 gives
 * 1000.
 */
#include "core/parameters/BassFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::BassFrqParameter;

float Curve::curveToValue (float n)
{
    // 500/41 and 320/41; 4.8407... is the natural log of 126.5625.
    return (float) ((std::pow (126.56250000000011, (double) n) * 0.6399999999999989 + 1.0) * 12.195121951219523);
}

float Curve::curveToNormalised (float v)
{
    return (float) (std::log ((double) v / 7.804878048780481 - 1.5625000000000027) / 4.840736257300859);
}
