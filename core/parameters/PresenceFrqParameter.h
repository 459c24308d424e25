#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Presence band frequency in Hz on an exponential: 5000, 10000, 16000. */
class ValtruneParameterManager::PresenceFrqParameter : public CurveParameter<ValtruneParameterManager::PresenceFrqParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (PresenceFrqParameter)
};
