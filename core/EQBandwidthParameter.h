#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Equaliser bandwidth on a parabola running downwards: 4 at the bottom, 2 in the middle, 0.5 at the top. */
class ValtruneParameterManager::EQBandwidthParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    EQBandwidthParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    EQBandwidthParameter (const EQBandwidthParameter& source, int newIndex, const juce::String& newName);

    ~EQBandwidthParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (EQBandwidthParameter)
};
