#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gets the window events that the framework's X connection has already read dispatched.

    On Linux the framework dispatches X events when its connection's socket has data. Any call
    that waits for the X server's answer outside that dispatch (taking the focus, reading a
    window's size) also reads the events that came meanwhile into Xlib's queue, where nothing
    looks at them until the server sends something more: a hosted editor then misses the expose
    of its grown window, a click or its own "focus in" until the mouse moves. While an editor is
    open this checks that queue on the message thread and, when events wait in it, has the
    server send the window a message the framework ignores, so the socket wakes the dispatch.
    Does nothing on other systems or without a display.
*/
class StrandedWindowEvents : private juce::Timer
{
public:
    /** Watches for as long as the component is on a window. */
    explicit StrandedWindowEvents (juce::Component& editorToWatch);
    ~StrandedWindowEvents() override;

private:
    void timerCallback() override;

    juce::Component& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StrandedWindowEvents)
};
