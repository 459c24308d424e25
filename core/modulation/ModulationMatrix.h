#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <map>

/**
    The routes of a modulation matrix: each sends one of nine fixed sources to a parameter with an
    amount. The model keeps the routes in the user's order, derives groupings by source and by
    destination after every structural change, and tells its listeners of each change.

    One lock guards every operation, listener calls included: a listener must not wait for another
    thread that needs the model.
*/
class ModulationMatrix
{
public:
    static constexpr int numSources = 9;
    static constexpr int velocitySource = 3;
    static constexpr int pitchSource = 4;

    struct Route
    {
        int source = -1;
        /** A parameter index; negative while the user has not chosen one. */
        int destination = -1;
        /** The view keeps it in -1..1. */
        float amount = 0.0f;

        bool operator== (const Route& other) const noexcept
        {
            return source == other.source && destination == other.destination && amount == other.amount;
        }
        bool operator!= (const Route& other) const noexcept { return ! operator== (other); }
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void routeAdded (ModulationMatrix&, const Route&) {}
        /** `route` is a copy: the stored route is already gone. */
        virtual void routeRemoved (ModulationMatrix&, const Route&) {}
        virtual void routeChanged (ModulationMatrix&, const Route& /*oldRoute*/, const Route& /*newRoute*/) {}
    };

    ModulationMatrix() = default;
    ~ModulationMatrix();

    void addListener (Listener*);
    void removeListener (Listener*);

    int getNumRoutes() const;
    /** The route at that position, or the shared empty route (source and destination -1) when out of range. */
    const Route& getRoute (int position) const;

    /** Stores a copy; a negative position or one beyond the end appends. */
    void addRoute (const Route& route, int insertPosition, bool notify);
    void removeRoute (int position);
    /** Reorders only: no regrouping and no notification. A target beyond the end means the last place. */
    void moveRoute (int from, int to);
    /** Ignored when out of range or unchanged; an amount-only change keeps the groupings. */
    void setRoute (int position, const Route& route);

    /** 0 for any number outside the sources. */
    float getSourceValue (int source) const;
    static juce::String getModulationSourceName (int source);

    /** The groupings, rebuilt after each structural change. Routes with a source outside 0..8 or a
        negative destination are listed but belong to none of them. */
    juce::Array<const Route*> getRoutesOfSource (int source) const;
    juce::Array<int> getDestinationsOfSource (int source) const;
    /** Destinations reached from velocity or pitch, or (`velocityOrPitch` false) from any other source. */
    juce::Array<int> getDestinations (bool velocityOrPitch) const;
    juce::Array<const Route*> getRoutesToDestination (int destination, bool velocityOrPitch) const;

    /** Whoever replaces the routes or moves the source values outside the operations above tells
        the views through these; the operations themselves tell their listeners instead. */
    juce::ChangeBroadcaster& getRoutesBroadcaster() noexcept        { return routesBroadcaster; }
    juce::ChangeBroadcaster& getSourceValuesBroadcaster() noexcept  { return sourceValuesBroadcaster; }

private:
    using RouteList = juce::Array<const Route*>;

    struct DestinationGrouping
    {
        juce::Array<int> destinations;
        std::map<int, RouteList> routes;
    };

    void regroup();

    juce::ListenerList<Listener> listeners;
    juce::OwnedArray<Route> routes;
    std::array<RouteList, numSources> routesBySource;
    std::array<juce::Array<int>, numSources> destinationsBySource;
    DestinationGrouping otherSources, velocityAndPitch;
    std::array<float, numSources> sourceValues {};
    juce::CriticalSection lock;
    juce::ChangeBroadcaster routesBroadcaster, sourceValuesBroadcaster;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMatrix)
};
