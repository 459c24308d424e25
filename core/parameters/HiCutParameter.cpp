#include "core/parameters/HiCutParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::HiCutParameter;

float Curve::curveToValue (float n)
{
    // 19500/7 and 9000/7, written as the doubles stored presets were mapped with.
    return (float) (2785.714285714285 / (1.0 - 0.7000000000000001 * n) - 1285.7142857142849);
}

float Curve::curveToNormalised (float v)
{
    return (float) (((double) v + 1285.7142857142849 - 2785.714285714285) / (0.7000000000000001 * v + 899.9999999999995));
}
