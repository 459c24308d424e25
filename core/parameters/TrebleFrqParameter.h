#pragma once

#include "core/parameters/CurveParameter.h"
#include "core/parameters/ValtruneParameterManager.h"

/** Treble band frequency in Hz on a hyperbola: 1000, 5000, 10000. */
class ValtruneParameterManager::TrebleFrqParameter : public CurveParameter<ValtruneParameterManager::TrebleFrqParameter>
{
public:
    using CurveParameter::CurveParameter;

    /** The value at a normalised position. */
    static float curveToValue (float normalised);

    /** The normalised position of a value. */
    static float curveToNormalised (float value);

private:
    JUCE_LEAK_DETECTOR (TrebleFrqParameter)
};
