#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FrameworkXErrorsIgnored.h"

#include <functional>

/** Watches, on the message thread, the X window a hosted editor is on, for what the framework
    misses on Linux. Does nothing on other systems or without a display.

    Events stranded in the queue: the framework dispatches X events when its connection's socket
    has data. Any call that waits for the X server's answer outside that dispatch (taking the
    focus, reading a window's size) also reads the events that came meanwhile into Xlib's queue,
    where nothing looks at them until the server sends something more: a hosted editor then misses
    the expose of its grown window, a click or its own "focus in" until the mouse moves. Every
    tick this checks that queue and, when events wait in it, has the server send the window a
    message the framework ignores, so the socket wakes the dispatch.

    A window shown again: a host that hides its window instead of closing the editor (Ardour)
    leaves the editor's own window mapped but unviewable, and tells the editor of neither. A few
    times a second this asks the server whether the window can be seen, and calls back each time
    it can again. That question is itself a round trip, so it is asked before the queue is
    checked: whatever it read into the queue is woken in the same tick.
*/
class HostWindowWatch : private juce::Timer
{
public:
    /** Watches for as long as the component is on a window; `onReshown` runs on the message
        thread each time the window can be seen again after the host hid it. */
    HostWindowWatch (juce::Component& componentToWatch, std::function<void()> onReshown);
    ~HostWindowWatch() override;

private:
    void timerCallback() override;

    // The framework's own "focus out" of a window the host just hid can raise one.
    FrameworkXErrorsIgnored xErrorsIgnored;
    juce::Component& component;
    std::function<void()> callback;
    int ticksToNextLook = 0;
    bool seenViewable = false, hidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostWindowWatch)
};
