/*
 * A downward parabola from position to bandwidth and its inverse root: 0 gives 4, 0.5 gives 2 and
 * 1 gives 0.5.
 */
#include "core/parameters/EQBandwidthParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::EQBandwidthParameter;

float Curve::curveToValue (float n)
{
    return n * n - 4.5f * n + 4.0f;
}

float Curve::curveToNormalised (float v)
{
    const float radicand = 16.0f * v + 17.0f;
    return (float) ((std::sqrt ((double) radicand) - 9.0) * -0.25);
}
