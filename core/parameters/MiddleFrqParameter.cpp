/*
 * Shifted exponential. Position 0 gives 261.29 − 161.29 = 100 Hz, and position 1 gives
 * 261.29·(160000/8100) − 161.29 = 5000 Hz.
 */
#include "core/parameters/MiddleFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::MiddleFrqParameter;

float Curve::curveToValue (float n)
{
    // 8100/31 and 5000/31; 2.9833... is the natural log of 160000/8100.
    return (float) (std::exp (2.9833097535554334 * n) * 261.29032258064524 - 161.2903225806453);
}

float Curve::curveToNormalised (float v)
{
    // The offset 161.29 is added back as 5000/8100 before the log.
    return (float) (std::log ((double) v / 261.29032258064524 + 0.6172839506172842) / 2.9833097535554334);
}
