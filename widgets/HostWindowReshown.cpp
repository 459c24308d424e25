#if defined (__linux__)
 // The framework's own X connection and its Xlib entry points, published for plug-ins that
 // need them.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "widgets/HostWindowReshown.h"

namespace
{
// A window shown again is looked at for a moment anyway; one round trip to the X server each
// time costs nothing measurable.
constexpr int checkIntervalMs = 100;
}

HostWindowReshown::HostWindowReshown (juce::Component& componentToWatch, std::function<void()> onReshown)
    : component (componentToWatch), callback (std::move (onReshown))
{
   #if defined (__linux__)
    startTimer (checkIntervalMs);
   #endif
}

HostWindowReshown::~HostWindowReshown()
{
    stopTimer();
}

void HostWindowReshown::timerCallback()
{
   #if defined (__linux__)
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    XWindowAttributes attributes {};
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (juce::X11Symbols::getInstance()->xGetWindowAttributes (windowSystem->getDisplay(), (::Window) peer->getNativeHandle(),
                                                                  &attributes) == 0)
            return;
    }

    // Our window stays mapped; a host that hides its own makes ours unviewable, not unmapped.
    if (attributes.map_state != IsViewable)
    {
        hidden = seenViewable;
        return;
    }

    seenViewable = true;
    if (std::exchange (hidden, false) && callback != nullptr)
        callback();
   #endif
}
