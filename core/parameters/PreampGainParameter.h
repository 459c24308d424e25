#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Preamp gain in dB: 0 at the bottom, 10 in the middle, 100 at the top. */
class ValtruneParameterManager::PreampGainParameter : public CurveParameter<ValtruneParameterManager::PreampGainParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (PreampGainParameter)
};
