#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Treble band frequency in Hz on a hyperbola: 1000, 5000, 10000. */
class ValtruneParameterManager::TrebleFrqParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    TrebleFrqParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    TrebleFrqParameter (const TrebleFrqParameter& source, int newIndex, const juce::String& newName);

    ~TrebleFrqParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (TrebleFrqParameter)
};
