#if defined (__linux__)
 // The framework's own X connection and its Xlib entry points, published for plug-ins that
 // need them.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "widgets/FrameworkXErrorsIgnored.h"

#if defined (__linux__)
namespace
{
int holders = 0;
bool installed = false;
XErrorHandler hostHandler = nullptr;

int handleXError (::Display* display, XErrorEvent* error)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem != nullptr && display == windowSystem->getDisplay())
        return 0;

    return hostHandler != nullptr ? hostHandler (display, error) : 0;
}
}
#endif

FrameworkXErrorsIgnored::FrameworkXErrorsIgnored()
{
   #if defined (__linux__)
    // The framework's desktop, which every editor has by now, made its window system.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (holders++ == 0 && windowSystem != nullptr && windowSystem->getDisplay() != nullptr)
    {
        hostHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (handleXError);
        installed = true;
    }
   #endif
}

FrameworkXErrorsIgnored::~FrameworkXErrorsIgnored()
{
   #if defined (__linux__)
    // The framework's Xlib entry points go with its window system.
    if (--holders > 0 || ! std::exchange (installed, false) || juce::XWindowSystem::getInstanceWithoutCreating() == nullptr)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    // A handler the host set since, over ours, stays.
    if (const auto current = x11.xSetErrorHandler (hostHandler); current != handleXError)
        x11.xSetErrorHandler (current);
    hostHandler = nullptr;
   #endif
}
