#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Hi-cut frequency in Hz on a hyperbola: 1500, 3000, 8000. */
class ValtruneParameterManager::HiCutParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    HiCutParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    HiCutParameter (const HiCutParameter& source, int newIndex, const juce::String& newName);

    ~HiCutParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (HiCutParameter)
};
