/*
 * Keeps two std::maps in step so an id finds its name and a name its id; a miss gives -1 or an
 * empty text.
 */
#include "core/pluginbase/IdNameMap.h"

void IdNameMap::clear()
{
    idsByName.clear();
    namesById.clear();
}

bool IdNameMap::add (int id, const juce::String& name)
{
    // Both maps are checked before either is written, so they always hold the same pairs.
    if (idsByName.count (name) != 0 || namesById.count (id) != 0)
        return false;

    idsByName.emplace (name, id);
    namesById.emplace (id, name);
    return true;
}

int IdNameMap::getId (const juce::String& name) const
{
    const auto found = idsByName.find (name);
    return found != idsByName.end() ? found->second : -1;
}

juce::String IdNameMap::getName (int id) const
{
    const auto found = namesById.find (id);
    return found != namesById.end() ? found->second : juce::String();
}
