#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Output volume in dB on a gain-squared curve: silence (-320) at the bottom, 0 dB in the middle, +12.04 dB at the top. */
class ValtruneParameterManager::OutputVolumeParameter : public CurveParameter<ValtruneParameterManager::OutputVolumeParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (OutputVolumeParameter)
};
