#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Hi-cut frequency in Hz on a hyperbola: 1500, 3000, 8000. */
class ValtruneParameterManager::HiCutParameter : public CurveParameter<ValtruneParameterManager::HiCutParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (HiCutParameter)
};
