#include "core/parameters/PreampGainParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::PreampGainParameter;

float Curve::curveToValue (float n)
{
    // 100/9 and 8/9 as single-precision constants: stored presets depend on these exact values.
    return 11.111111f * n / (1.0f - 0.8888889f * n);
}

float Curve::curveToNormalised (float v)
{
    return v / (0.8888889f * v + 11.111111f);
}
