#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Bass band frequency in Hz on an exponential: 20, 100, 1000. */
class ValtruneParameterManager::BassFrqParameter : public CurveParameter<ValtruneParameterManager::BassFrqParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (BassFrqParameter)
};
