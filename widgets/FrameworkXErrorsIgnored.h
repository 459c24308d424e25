#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** While any of these lives, an X error on the framework's own X connection is ignored; errors on
    the host's connections still go to the handler the host set.

    The framework sets no X error handler inside a plug-in: its errors go to the host's, and the
    Xlib default ends the process. They come without any fault of ours: on its window's "focus
    out" the framework walks up from the window that has the focus now, which a window manager
    may destroy meanwhile (openbox's frame around a host window that was just hidden), and the
    walk's question gets a BadWindow.

    Does nothing on other systems or without a display. Message thread only.
*/
class FrameworkXErrorsIgnored
{
public:
    FrameworkXErrorsIgnored();
    ~FrameworkXErrorsIgnored();

private:
    JUCE_DECLARE_NON_COPYABLE (FrameworkXErrorsIgnored)
};
