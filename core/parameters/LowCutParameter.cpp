/*
 * Square curve: value = 300·n². Position 0.5 gives 75 Hz, and the square root inverts it.
 */
#include "core/parameters/LowCutParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::LowCutParameter;

float Curve::curveToValue (float n)
{
    return 300.0f * (n * n);
}

float Curve::curveToNormalised (float v)
{
    return std::sqrt (v / 300.0f);
}
