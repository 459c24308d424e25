#if defined (__linux__)
 // The framework's own X connection and its Xlib entry points, published for plug-ins that
 // need them.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "widgets/HostWindowWatch.h"

namespace
{
// Often enough that a user sees no delay in what the queue held back; the check itself reads
// Xlib's queue only, some 50 ns.
constexpr int tickMs = 15;
// A window shown again is looked at for a moment before anyone types into it. A look waits for
// the server's answer, 20 to 70 us on a local server (bench/HostWindowWatchBench.cpp), so ten a
// second keep the message thread under a thousandth busy; it may read events into the queue,
// which the check after it in the same tick hands on.
constexpr int ticksPerLook = 7;
}

HostWindowWatch::HostWindowWatch (juce::Component& componentToWatch, std::function<void()> onReshown)
    : component (componentToWatch), callback (std::move (onReshown))
{
   #if defined (__linux__)
    startTimer (tickMs);
   #endif
}

HostWindowWatch::~HostWindowWatch()
{
    stopTimer();
}

void HostWindowWatch::timerCallback()
{
   #if defined (__linux__)
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    const auto window = (::Window) peer->getNativeHandle();
    bool reshown = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        if (--ticksToNextLook < 0)
        {
            ticksToNextLook = ticksPerLook - 1;
            XWindowAttributes attributes {};
            if (x11.xGetWindowAttributes (display, window, &attributes) != 0)
            {
                // Our window stays mapped; a host that hides its own makes ours unviewable.
                if (attributes.map_state != IsViewable)
                    hidden = seenViewable;
                else
                {
                    seenViewable = true;
                    reshown = std::exchange (hidden, false);
                }
            }
        }

        // Only what is already queued: asking the socket would read more into the queue.
        if (x11.xEventsQueued (display, QueuedAlready) != 0)
        {
            static const Atom wake = x11.xInternAtom (display, "VALTRUNE_WAKE", False);
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = wake;
            event.xclient.format = 32;
            x11.xSendEvent (display, window, False, NoEventMask, &event);
            x11.xFlush (display);
        }
    }

    if (reshown && callback != nullptr)
        callback();
   #endif
}
