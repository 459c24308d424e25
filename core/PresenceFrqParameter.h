#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Presence band frequency in Hz on an exponential: 5000, 10000, 16000. */
class ValtruneParameterManager::PresenceFrqParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    PresenceFrqParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    PresenceFrqParameter (const PresenceFrqParameter& source, int newIndex, const juce::String& newName);

    ~PresenceFrqParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (PresenceFrqParameter)
};
