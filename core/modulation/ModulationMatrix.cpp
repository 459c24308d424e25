/*
 * Keeps an owned, ordered list of routes behind one critical section. Add, remove and any source
 * or destination change call regroup under that lock, which rebuilds the per-source and
 * per-destination tables of pointers into the owned routes. Listeners are then called while the
 * lock is still held. The getters return copies of those pointer arrays, and a pointer dangles
 * once its route is removed.
 */
#include "core/modulation/ModulationMatrix.h"

ModulationMatrix::~ModulationMatrix() = default;

void ModulationMatrix::addListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.add (listener);
}

void ModulationMatrix::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.remove (listener);
}

int ModulationMatrix::getNumRoutes() const
{
    const juce::ScopedLock sl (lock);
    return routes.size();
}

const ModulationMatrix::Route& ModulationMatrix::getRoute (int position) const
{
    // The shared fallback is a default Route with source -1, destination -1 and amount 0.
    static const Route emptyRoute;
    const juce::ScopedLock sl (lock);
    // OwnedArray's operator[] gives nullptr for any out-of-range index, which selects the
    // fallback.
    if (auto* route = routes[position])
        return *route;
    return emptyRoute;
}

void ModulationMatrix::addRoute (const Route& route, int insertPosition, bool notify)
{
    const juce::ScopedLock sl (lock);
    // Regrouping must follow the insert, or the new route would be missing from every lookup
    // table.
    auto* stored = routes.insert (insertPosition, new Route (route));
    regroup();
    if (notify)
        listeners.call ([this, stored] (Listener& l) { l.routeAdded (*this, *stored); });
}

void ModulationMatrix::removeRoute (int position)
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (position, routes.size()))
        return;

    // The copy is taken before remove, because remove deletes the stored Route; listeners receive
    // this copy.
    const auto removed = *routes[position];
    routes.remove (position);
    regroup();
    listeners.call ([this, &removed] (Listener& l) { l.routeRemoved (*this, removed); });
}

void ModulationMatrix::moveRoute (int from, int to)
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (from, routes.size()))
        return;
    // The groupings are not rebuilt, so their lists keep the previous route order until the next
    // structural change. Their pointers stay valid because moving does not delete any Route.
    routes.move (from, to);
}

void ModulationMatrix::setRoute (int position, const Route& route)
{
    const juce::ScopedLock sl (lock);
    auto* stored = routes[position];
    if (stored == nullptr || *stored == route)
        return;

    // The old route is kept for the routeChanged call before the stored one is overwritten.
    const auto oldRoute = *stored;
    *stored = route;
    // An amount-only edit skips regrouping: the tables point at the same Route object, so they
    // already see the new amount through it.
    if (oldRoute.source != route.source || oldRoute.destination != route.destination)
        regroup();
    listeners.call ([this, &oldRoute, stored] (Listener& l) { l.routeChanged (*this, oldRoute, *stored); });
}

float ModulationMatrix::getSourceValue (int source) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (source, numSources) ? sourceValues[(size_t) source] : 0.0f;
}

juce::String ModulationMatrix::getModulationSourceName (int source)
{
    static const char* const names[numSources] = { "Modulation", "Expression", "Pitch Bend", "Velocity", "Pitch",
                                                    "Channel Pressure", "Sustain", "Arpe Gate", "Arpe Tie" };
    // The entries are indexed by source number: 3 gives "Velocity" and 4 gives "Pitch", matching
    // velocitySource and pitchSource.
    return juce::isPositiveAndBelow (source, numSources) ? juce::String (names[source]) : juce::String();
}

juce::Array<const ModulationMatrix::Route*> ModulationMatrix::getRoutesOfSource (int source) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (source, numSources) ? routesBySource[(size_t) source] : RouteList();
}

juce::Array<int> ModulationMatrix::getDestinationsOfSource (int source) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (source, numSources) ? destinationsBySource[(size_t) source] : juce::Array<int>();
}

juce::Array<int> ModulationMatrix::getDestinations (bool velocityOrPitch) const
{
    const juce::ScopedLock sl (lock);
    return (velocityOrPitch ? velocityAndPitch : otherSources).destinations;
}

juce::Array<const ModulationMatrix::Route*> ModulationMatrix::getRoutesToDestination (int destination,
                                                                                     bool velocityOrPitch) const
{
    const juce::ScopedLock sl (lock);
    const auto& grouping = velocityOrPitch ? velocityAndPitch : otherSources;
    // find is used rather than operator[], which would insert an empty entry and cannot be called
    // on a const map.
    const auto found = grouping.routes.find (destination);
    return found != grouping.routes.end() ? found->second : RouteList();
}

// Callers hold the lock. Every table is emptied and rebuilt in the current route order; clearQuick
// keeps the arrays' storage.
void ModulationMatrix::regroup()
{
    for (auto& list : routesBySource)
        list.clearQuick();
    for (auto& set : destinationsBySource)
        set.clearQuick();
    for (auto* grouping : { &otherSources, &velocityAndPitch })
    {
        grouping->destinations.clearQuick();
        grouping->routes.clear();
    }

    for (const auto* route : routes)
    {
        // Routes with an unknown source or an unchosen destination stay in the list but appear in
        // no table.
        if (! juce::isPositiveAndBelow (route->source, numSources) || route->destination < 0)
            continue;

        const auto source = (size_t) route->source;
        routesBySource[source].add (route);
        // A destination is listed once per source, in order of first appearance, while the route
        // lists keep every route.
        destinationsBySource[source].addIfNotAlreadyThere (route->destination);

        // Example: routes 0→5 and 3→5 put destination 5 once in otherSources and once in
        // velocityAndPitch, with one route each.
        auto& grouping = (route->source == velocitySource || route->source == pitchSource) ? velocityAndPitch
                                                                                            : otherSources;
        grouping.destinations.addIfNotAlreadyThere (route->destination);
        grouping.routes[route->destination].add (route);
    }
}
