/*
 * The Valtrune effect: a CorvaneEffect built on a new ValtruneParameterManager, whose cores are
 * ValtruneCore objects reading this plug-in's sample-rate info. createPluginObject makes one.
 */
#include "core/plugin/Valtrune.h"

#include "core/parameters/ValtruneParameterManager.h"
#include "engine/ValtruneCore.h"

Valtrune::Valtrune()
    : Valtrune (new ValtruneParameterManager())
{
}

Valtrune::Valtrune (ValtruneParameterManager* manager)
    : CorvaneEffect (manager),
      valtruneParameterManager (*manager)
{
}

Valtrune::~Valtrune() = default;

CorvaneEffectCore* Valtrune::createCore()
{
    return new ValtruneCore (this, &getSampleRateInfo());
}

BasePlugin* createPluginObject()
{
    return new Valtrune();
}
