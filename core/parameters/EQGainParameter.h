#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Equaliser band gain in dB, linear from -24 to +24. */
class ValtruneParameterManager::EQGainParameter : public CurveParameter<ValtruneParameterManager::EQGainParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (EQGainParameter)
};
