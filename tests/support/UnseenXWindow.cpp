#if defined (__linux__)
 // The framework's own X connection and its Xlib entry points.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "tests/support/UnseenXWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace valtrune::test
{
UnseenXWindow::UnseenXWindow()
{
   #if defined (__linux__)
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    // The framework's connection, so the window outlives every request the framework still has
    // queued for it: the server sees them in order.
    auto& x11 = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetWindowAttributes attributes {};
    window = x11.xCreateWindow (display, x11.xRootWindow (display, x11.xDefaultScreen (display)), 0, 0, 1, 1, 0,
                                CopyFromParent, InputOnly, CopyFromParent, 0, &attributes);
   #endif
}

UnseenXWindow::~UnseenXWindow()
{
   #if defined (__linux__)
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (window == 0 || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xDestroyWindow (windowSystem->getDisplay(), window);
   #endif
}
}
