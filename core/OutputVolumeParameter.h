#pragma once

#include "core/FloatParameter.h"
#include "core/ValtruneParameterManager.h"

/** Output volume in dB on a gain-squared curve: silence (-320) at the bottom, 0 dB in the middle, +12.04 dB at the top. */
class ValtruneParameterManager::OutputVolumeParameter : public FloatParameter
{
public:
    /** Bounds still come from parameters.xml and still clamp; the curve does not depend on them. */
    OutputVolumeParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** A copy of source's bounds and value under a new index and name. */
    OutputVolumeParameter (const OutputVolumeParameter& source, int newIndex, const juce::String& newName);

    ~OutputVolumeParameter() override;

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_LEAK_DETECTOR (OutputVolumeParameter)
};
