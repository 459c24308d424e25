/*
 * Maps the presence frequency between normalised position and Hz: 0 gives 5000, and 1 gives 5000 +
 * 25000 × 0.44 = 16000. curveToNormalised inverts this, and 5000 maps back to log(1) = 0.
 */
#include "core/parameters/PresenceFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::PresenceFrqParameter;

float Curve::curveToValue (float n)
{
    // 0.3646... is the natural log of 1.44.
    return (float) (5000.000000000001 + 25000.000000000062 * (std::exp (0.3646431135879085 * n) - 1.0));
}

float Curve::curveToNormalised (float v)
{
    return (float) (std::log ((double) v / 25000.000000000062 - 0.19999999999999954 + 1.0) / 0.3646431135879085);
}
