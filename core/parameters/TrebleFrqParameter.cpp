/*
 * Converts the treble frequency between knob position and hertz along a hyperbola, each function
 * inverting the other: position 0.5 gives 0.642857 / 0.000128571 = 5000 Hz.
 */
#include "core/parameters/TrebleFrqParameter.h"

#include <cmath>

using Curve = ValtruneParameterManager::TrebleFrqParameter;

float Curve::curveToValue (float n)
{
    // 1/7, 1/7000 and 1/35000 as written in the stored mapping.
    return (float) ((0.1428571428571428 + n) / (0.00014285714285714281 - 2.8571428571428537e-05 * n));
}

float Curve::curveToNormalised (float v)
{
    return (float) ((0.00014285714285714281 * v - 0.1428571428571428) / (2.8571428571428537e-05 * v + 1.0));
}
