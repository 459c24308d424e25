#pragma once

namespace valtrune::test
{
/** An X window that is never mapped, on the framework's own X connection, or nothing without a
    display. A stand-in peer hands it out as its window: the framework calls the X server with a
    peer's window (the mouse cursor over a text field), and without a window the server answers
    with an error that ends the program when a display is there (a desktop, Xvfb). */
class UnseenXWindow
{
public:
    UnseenXWindow();
    ~UnseenXWindow();

    UnseenXWindow (const UnseenXWindow&) = delete;
    UnseenXWindow& operator= (const UnseenXWindow&) = delete;

    /** The window as a native handle, or null without a display. */
    void* handle() const noexcept { return reinterpret_cast<void*> (window); }

private:
    unsigned long window = 0;
};
}
