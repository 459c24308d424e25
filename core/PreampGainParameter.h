#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Preamp gain in dB: 0 at the bottom, 10 in the middle, 100 at the top. */
class ValtruneParameterManager::PreampGainParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    PreampGainParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    PreampGainParameter (const PreampGainParameter& source, int newIndex, const juce::String& newName);

    ~PreampGainParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (PreampGainParameter)
};
