#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Equaliser bandwidth on a parabola running downwards: 4 at the bottom, 2 in the middle, 0.5 at the top. */
class ValtruneParameterManager::EQBandwidthParameter : public CurveParameter<ValtruneParameterManager::EQBandwidthParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (EQBandwidthParameter)
};
