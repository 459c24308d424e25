/*
 * Picks which curved parameter class the manager builds for each index, and supplies the text
 * every parameter displays. The gains share one class and the Qs share one class, while each
 * frequency and cut index gets its own curve. Any index not listed falls back to the base
 * manager's float parameter. getTextProvider hands back the manager itself, so getParameterText is
 * where all display text is built.
 */
#include "core/parameters/ValtruneParameterManager.h"
#include "core/parameters/BassFrqParameter.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EQBandwidthParameter.h"
#include "core/parameters/EQGainParameter.h"
#include "core/parameters/HiCutParameter.h"
#include "core/parameters/LowCutParameter.h"
#include "core/parameters/MiddleFrqParameter.h"
#include "core/parameters/OutputVolumeParameter.h"
#include "core/parameters/PreampGainParameter.h"
#include "core/parameters/PresenceFrqParameter.h"
#include "core/parameters/TrebleFrqParameter.h"
#include "core/parameters/ValtruneParameterIndex.h"

std::unique_ptr<FloatParameter> ValtruneParameterManager::createFloatParameter (int index, const juce::String& name,
                                                                                float minimum, float maximum, float defaultValue)
{
    namespace P = ValtruneParameter;

    // The switch relies on the index values from ValtruneParameter matching the order the
    // parameters are created in, so the right curve reaches each control.
    switch (index)
    {
        case P::lowCutFrequency:   return std::make_unique<LowCutParameter> (index, name, minimum, maximum, defaultValue);
        case P::hiCutFrequency:    return std::make_unique<HiCutParameter> (index, name, minimum, maximum, defaultValue);
        case P::preampGain:        return std::make_unique<PreampGainParameter> (index, name, minimum, maximum, defaultValue);
        case P::bassGain:
        case P::middleGain:
        case P::trebleGain:
        case P::presenceGain:      return std::make_unique<EQGainParameter> (index, name, minimum, maximum, defaultValue);
        case P::bassFrequency:     return std::make_unique<BassFrqParameter> (index, name, minimum, maximum, defaultValue);
        case P::bassQ:
        case P::middleQ:
        case P::trebleQ:
        case P::presenceQ:         return std::make_unique<EQBandwidthParameter> (index, name, minimum, maximum, defaultValue);
        case P::middleFrequency:   return std::make_unique<MiddleFrqParameter> (index, name, minimum, maximum, defaultValue);
        case P::trebleFrequency:   return std::make_unique<TrebleFrqParameter> (index, name, minimum, maximum, defaultValue);
        case P::presenceFrequency: return std::make_unique<PresenceFrqParameter> (index, name, minimum, maximum, defaultValue);
        case P::outputVolume:      return std::make_unique<OutputVolumeParameter> (index, name, minimum, maximum, defaultValue);
        // Indices outside the curved set, including any added later, get the base class's default.
        default:                   return ParameterManager::createFloatParameter (index, name, minimum, maximum, defaultValue);
    }
}

Parameter::TextProvider* ValtruneParameterManager::getTextProvider (int)
{
    // The index is ignored: one provider serves every parameter, so a change to the text here
    // shows up for all of them at once.
    return this;
}

juce::String ValtruneParameterManager::getParameterText (Parameter* parameter)
{
    // Only the shown text changes; the stored value text of a switch is left to the base class.
    // The unit follows directly, so a unit of " mode" gives "On mode".
    if (auto* toggle = dynamic_cast<BoolParameter*> (parameter))
        return juce::String (toggle->getBoolValue() ? "On" : "Off") + toggle->getUnit();

    // Every parameter that is not a BoolParameter is shown exactly as the base manager formats it.
    return ParameterManager::getParameterText (parameter);
}
