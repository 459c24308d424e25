#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Equaliser band gain in dB, linear from -24 to +24. */
class ValtruneParameterManager::EQGainParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    EQGainParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    EQGainParameter (const EQGainParameter& source, int newIndex, const juce::String& newName);

    ~EQGainParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (EQGainParameter)
};
