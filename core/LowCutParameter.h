#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Low-cut frequency in Hz on a square curve: 0, 75, 300. */
class ValtruneParameterManager::LowCutParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    LowCutParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    LowCutParameter (const LowCutParameter& source, int newIndex, const juce::String& newName);

    ~LowCutParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (LowCutParameter)
};
