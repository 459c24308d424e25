#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The look-and-feel a component last took its colours, fonts or sizes from. The framework announces
    only a look set on a component or its parents, not the one a component inherits when it joins a
    parent; and a host never makes the product's look the default of its process. So a component
    that keeps anything read from its look asks this whenever its parents change.
*/
class InheritedLookAndFeel
{
public:
    /** True when the component's look differs from the one this saw last, which it then remembers. */
    bool changed (const juce::Component& component)
    {
        auto* current = &component.getLookAndFeel();
        if (current == last.get())
            return false;

        last = current;
        return true;
    }

private:
    juce::WeakReference<juce::LookAndFeel> last;
};
