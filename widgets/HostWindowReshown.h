#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tells when a host shows the window a component is on again after hiding it without closing
    the editor, as Ardour does with a plug-in's window: the editor never hears of either, since
    its own window stays mapped inside the host's. On Linux this looks at whether the component's
    window is viewable a few times a second on the message thread; it does nothing on other
    systems or without a display.
*/
class HostWindowReshown : private juce::Timer
{
public:
    /** Watches for as long as the component is on a window; `onReshown` runs on the message
        thread each time the window can be seen again. */
    HostWindowReshown (juce::Component& componentToWatch, std::function<void()> onReshown);
    ~HostWindowReshown() override;

private:
    void timerCallback() override;

    juce::Component& component;
    std::function<void()> callback;
    bool seenViewable = false, hidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostWindowReshown)
};
