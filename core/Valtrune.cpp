#include "core/Valtrune.h"

#include "core/ValtruneParameterManager.h"
#include "engine/CorvaneEffectCore.h"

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
    // The product's own chain takes over here once it exists; until then the family's frame.
    return CorvaneEffect::createCore();
}

BasePlugin* createPluginObject()
{
    return new Valtrune();
}
