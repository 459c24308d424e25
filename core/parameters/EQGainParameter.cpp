/*
 * Linear gain in dB: position 0 gives -24, 0.5 gives 0 and 1 gives +24.
 */
#include "core/parameters/EQGainParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::EQGainParameter;

float Curve::curveToValue (float n)
{
    return 48.0f * n - 24.0f;
}

float Curve::curveToNormalised (float v)
{
    return (v + 24.0f) / 48.0f;
}
