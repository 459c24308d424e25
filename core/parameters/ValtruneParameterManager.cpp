#include "core/parameters/ValtruneParameterManager.h"
#include "core/parameters/BassFrqParameter.h"
#include "core/parameters/EQBandwidthParameter.h"
#include "core/parameters/EQGainParameter.h"
#include "core/parameters/HiCutParameter.h"
#include "core/parameters/LowCutParameter.h"
#include "core/parameters/MiddleFrqParameter.h"
#include "core/parameters/OutputVolumeParameter.h"
#include "core/parameters/PreampGainParameter.h"
#include "core/parameters/PresenceFrqParameter.h"
#include "core/parameters/TrebleFrqParameter.h"

std::unique_ptr<FloatParameter> ValtruneParameterManager::createFloatParameter (int index, const juce::String& name,
                                                                                float minimum, float maximum, float defaultValue)
{
    switch (index)
    {
        case 1:     return std::make_unique<LowCutParameter> (index, name, minimum, maximum, defaultValue);
        case 3:     return std::make_unique<HiCutParameter> (index, name, minimum, maximum, defaultValue);
        case 4:     return std::make_unique<PreampGainParameter> (index, name, minimum, maximum, defaultValue);
        case 10:
        case 13:
        case 16:
        case 19:    return std::make_unique<EQGainParameter> (index, name, minimum, maximum, defaultValue);
        case 11:    return std::make_unique<BassFrqParameter> (index, name, minimum, maximum, defaultValue);
        case 12:
        case 15:
        case 18:
        case 21:    return std::make_unique<EQBandwidthParameter> (index, name, minimum, maximum, defaultValue);
        case 14:    return std::make_unique<MiddleFrqParameter> (index, name, minimum, maximum, defaultValue);
        case 17:    return std::make_unique<TrebleFrqParameter> (index, name, minimum, maximum, defaultValue);
        case 20:    return std::make_unique<PresenceFrqParameter> (index, name, minimum, maximum, defaultValue);
        case 25:    return std::make_unique<OutputVolumeParameter> (index, name, minimum, maximum, defaultValue);
        default:    return ParameterManager::createFloatParameter (index, name, minimum, maximum, defaultValue);
    }
}
