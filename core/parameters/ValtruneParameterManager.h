#pragma once

#include "core/parameters/ParameterManager.h"

/** Valtrune 2's parameter manager. Its frequency, gain, bandwidth and volume controls follow
    curves chosen so that the middle of a knob's travel lands on a musically useful value; every
    other float parameter stays linear. */
class ValtruneParameterManager : public ParameterManager
{
public:
    class PreampGainParameter;
    class LowCutParameter;
    class HiCutParameter;
    class BassFrqParameter;
    class MiddleFrqParameter;
    class TrebleFrqParameter;
    class PresenceFrqParameter;
    class EQBandwidthParameter;
    class EQGainParameter;
    class OutputVolumeParameter;

    /** The curved kind for the product's curved indices, a plain FloatParameter otherwise. */
    std::unique_ptr<FloatParameter> createFloatParameter (int index, const juce::String& name,
                                                          float minimum, float maximum, float defaultValue) override;

    /** Every parameter's text comes from here: switches read "On" and "Off" wherever a value is
        shown to a person (host, status bar, pop-up); their stored value text stays "true"/"false". */
    Parameter::TextProvider* getTextProvider (int index) override;
    juce::String getParameterText (Parameter* parameter) override;
};
