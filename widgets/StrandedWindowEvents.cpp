#if defined (__linux__)
 // The framework's own X connection and its Xlib entry points, published for plug-ins that
 // need them.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "widgets/StrandedWindowEvents.h"

namespace
{
// Often enough that a user sees no delay, rarely enough to cost nothing measurable.
constexpr int checkIntervalMs = 15;
}

StrandedWindowEvents::StrandedWindowEvents (juce::Component& editorToWatch) : editor (editorToWatch)
{
   #if defined (__linux__)
    startTimer (checkIntervalMs);
   #endif
}

StrandedWindowEvents::~StrandedWindowEvents()
{
    stopTimer();
}

void StrandedWindowEvents::timerCallback()
{
   #if defined (__linux__)
    auto* peer = editor.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Only what is already queued: asking the socket would read more into the queue.
    if (x11.xEventsQueued (display, QueuedAlready) == 0)
        return;

    static const Atom wake = x11.xInternAtom (display, "VALTRUNE_WAKE", False);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) peer->getNativeHandle();
    event.xclient.message_type = wake;
    event.xclient.format = 32;
    x11.xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    x11.xFlush (display);
   #endif
}
