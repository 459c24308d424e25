#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Low-cut frequency in Hz on a square curve: 0, 75, 300. */
class ValtruneParameterManager::LowCutParameter : public CurveParameter<ValtruneParameterManager::LowCutParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (LowCutParameter)
};
