#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Told when a floating pop-up it opened closes (one pop-up is open at a time in an editor). */
class FloatingComponentOwner
{
public:
    virtual ~FloatingComponentOwner() = default;
    /** `clicked` is the component a click outside the pop-up landed on, or null. */
    virtual void floatingComponentClosed (juce::Component* /*floating*/, juce::Component* /*clicked*/) {}
};

/** The component that shows floating pop-ups for everything inside it: the editor.

    Controls below the editor open pop-ups through the static functions, which find the nearest
    host among their parents, so they need not know the editor's class.
*/
class FloatingComponentHost
{
public:
    virtual ~FloatingComponentHost() = default;

    virtual bool showFloating (juce::Component* floating, juce::Point<int> position,
                               juce::Component* relativeTo, FloatingComponentOwner* owner) = 0;
    virtual bool hideFloating (juce::Component* floating) = 0;

    /** Both return false when no host is among `origin` and its parents. */
    static bool show (juce::Component* origin, juce::Component* floating, juce::Point<int> position,
                      juce::Component* relativeTo, FloatingComponentOwner* owner)
    {
        auto* host = find (origin);
        return host != nullptr && host->showFloating (floating, position, relativeTo, owner);
    }

    static bool hide (juce::Component* origin, juce::Component* floating)
    {
        auto* host = find (origin);
        return host != nullptr && host->hideFloating (floating);
    }

    static FloatingComponentHost* find (juce::Component* origin)
    {
        for (auto* c = origin; c != nullptr; c = c->getParentComponent())
            if (auto* host = dynamic_cast<FloatingComponentHost*> (c))
                return host;
        return nullptr;
    }
};
