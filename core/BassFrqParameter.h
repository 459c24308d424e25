#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Bass band frequency in Hz on an exponential: 20, 100, 1000. */
class ValtruneParameterManager::BassFrqParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    BassFrqParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    BassFrqParameter (const BassFrqParameter& source, int newIndex, const juce::String& newName);

    ~BassFrqParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (BassFrqParameter)
};
