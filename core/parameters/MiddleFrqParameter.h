#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Middle band frequency in Hz on an exponential: 100, 1000, 5000. */
class ValtruneParameterManager::MiddleFrqParameter : public CurveParameter<ValtruneParameterManager::MiddleFrqParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (MiddleFrqParameter)
};
