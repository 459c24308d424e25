#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

/*  The host's side of an embedded plug-in window on Linux, for tests that need a real X server
    (they run under Xvfb and skip without a display): the host's own connection, a top-level
    window the plug-in's editor goes into, and clicks and keys synthesised through XTest.
    Xlib only, so the host tests that load the module without the framework can use it too.
*/
namespace valtrune::test
{
/** Hosts run under a window manager, which has made the window-manager atoms that the framework
    only looks up (and then uses unchecked). Xvfb has none, so a test makes them before the
    framework opens its own connection: call it from a static initialiser. The connection stays
    open, because an X server forgets its atoms when its last client goes. */
inline bool makeWindowManagerAtoms()
{
    // Closed at the program's exit, when the framework is long done with the server.
    struct Connection
    {
        ~Connection() { if (display != nullptr) XCloseDisplay (display); }
        Display* display = nullptr;
    };
    static Connection keeper;
    // Every test file calls this; one connection serves them all.
    if (keeper.display != nullptr)
        return true;

    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    auto* display = XOpenDisplay (name);
    if (display == nullptr)
        return false;

    for (auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS",
                        "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (display, atom, False);

    XSync (display, False);
    keeper.display = display;
    return true;
}

/** A host's top-level window on its own connection to the X server. */
class X11HostWindow
{
public:
    /** `background` is the pixel the X server fills the window with where nothing paints over it
        (0xRRGGBB on the usual true-colour screen); black when not given. */
    X11HostWindow (int width = 1200, int height = 700, unsigned long background = 0)
    {
        display = sharedConnection();
        if (display == nullptr)
            return;

        int event = 0, error = 0, major = 0, minor = 0;
        if (! XTestQueryExtension (display, &event, &error, &major, &minor))
        {
            display = nullptr;
            return;
        }

        const int screen = DefaultScreen (display);
        if (DisplayWidth (display, screen) < width || DisplayHeight (display, screen) < height)
        {
            // What the screen does not show cannot be read back, and reading it stops the program.
            refusal = "the X screen (" + std::to_string (DisplayWidth (display, screen)) + " x "
                    + std::to_string (DisplayHeight (display, screen)) + ") cannot hold the host's window ("
                    + std::to_string (width) + " x " + std::to_string (height)
                    + "): run under a larger one, e.g. xvfb-run -a --server-args=\"-screen 0 1600x1000x24\"";
            display = nullptr;
            return;
        }

        window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned) width, (unsigned) height, 0,
                                      BlackPixel (display, screen), background != 0 ? background : BlackPixel (display, screen));
        XSelectInput (display, window, StructureNotifyMask);

        // A window manager frames the window and would place the frame where the screen has
        // room, pushing the window's bottom or right edge off the screen, where nothing can be
        // read back. Its own top left at the screen's instead, title bar and border beyond it.
        XSizeHints placement {};
        placement.flags = USPosition | PPosition | PWinGravity;
        placement.win_gravity = StaticGravity;
        XSetWMNormalHints (display, window, &placement);

        XMapRaised (display, window);
        XEvent mapped;
        XIfEvent (display, &mapped, isMapNotifyOf, (XPointer) &window);
    }

    ~X11HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        // What the window heard is of no use to the next one.
        XSync (display, True);
    }

    X11HostWindow (const X11HostWindow&) = delete;
    X11HostWindow& operator= (const X11HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    /** Why the window is not open although there is a display; empty otherwise. */
    const std::string& whyNotOpen() const noexcept { return refusal; }
    void* handle() const noexcept { return (void*) (uintptr_t) window; }
    Display* getDisplay() const noexcept { return display; }
    ::Window getWindow() const noexcept { return window; }

    /** What a host that keeps the plug-in's editor when the user closes its window does (Ardour):
        the window is taken off the screen and put back, the editor inside it stays. */
    void hide()
    {
        XUnmapWindow (display, window);
        XSync (display, False);
    }

    /** Back on the screen, above the other windows: a window manager maps it in its own time,
        and a window not yet mapped cannot take the focus. */
    void show()
    {
        XWindowAttributes attributes {};
        const bool wasUnmapped = XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsUnmapped;
        XMapRaised (display, window);
        XEvent mapped;
        if (wasUnmapped)
            XIfEvent (display, &mapped, isMapNotifyOf, (XPointer) &window);
        XSync (display, False);
    }

    /** What a host does: it keeps the keyboard for itself. */
    void takeFocus()
    {
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XFlush (display);
    }

    /** Whether the X focus is on a window inside this one (the plug-in's), where keys reach it:
        after a click that took the focus to this window, once the plug-in has taken it back. */
    bool focusIsInside()
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);

        for (auto w = focused; w != None && w != PointerRoot && w != window;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            if (parent == window)
                return true;
            if (parent == root)
                return false;
            w = parent;
        }
        return false;
    }

    /** A click at a point of the window: button 1 is the left button, 3 the right. */
    void click (int x, int y, unsigned int button = 1)
    {
        moveMouseTo (x, y);
        if (focusOnEveryClick)
            // As the window manager does it: the focus moves first, and the plug-in reads it,
            // the press and the release in one go, with no idle call between them.
            takeFocus();

        // A person's button comes up a few tens of milliseconds after it went down; a press and
        // a release at the same instant, which no pointer sends, at times left the plug-in
        // without the click.
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XTestFakeButtonEvent (display, button, False, releaseAfterMs);
        XFlush (display);
    }

    /** Acts as a window manager that gives this top-level window the X focus on every click,
        even when the focus is already inside it (openbox does). */
    void giveFocusOnEveryClick (bool shouldGive) noexcept { focusOnEveryClick = shouldGive; }

    /** The pointer to a point of the window, without a click. */
    void moveMouseTo (int x, int y)
    {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XFlush (display);
    }

    /** The left button pressed at a point of the window, and held until release. */
    void pressButton (int x, int y)
    {
        moveMouseTo (x, y);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
    }

    void releaseButton()
    {
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    /** What the X server shows of the window's area from its top left, as 0xAARRGGBB pixels row
        by row (opaque), or nothing when the area cannot be read. */
    std::vector<uint32_t> grab (int width, int height)
    {
        std::vector<uint32_t> pixels;
        XSync (display, False);
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &rootX, &rootY, &child);
        if (! onScreen (display, rootX, rootY, width, height))
            return pixels;
        // The screen, not the window: the plug-in's own windows inside it are what a user sees.
        auto* image = XGetImage (display, DefaultRootWindow (display), rootX, rootY, (unsigned) width, (unsigned) height,
                                 AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;

        pixels.reserve ((size_t) width * (size_t) height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto p = XGetPixel (image, x, y);
                pixels.push_back (0xff000000u | (uint32_t) ((p & image->red_mask) >> shiftOf (image->red_mask) << 16)
                                  | (uint32_t) ((p & image->green_mask) >> shiftOf (image->green_mask) << 8)
                                  | (uint32_t) ((p & image->blue_mask) >> shiftOf (image->blue_mask)));
            }

        XDestroyImage (image);
        return pixels;
    }

    /** Key presses of the text (letters, digits and spaces), then Return. */
    void type (const std::string& text)
    {
        typeWithoutReturn (text);
        tap (XKeysymToKeycode (display, XK_Return), 0);
        XFlush (display);
    }

    /** Key presses of the text (letters, digits and spaces). */
    void typeWithoutReturn (const std::string& text)
    {
        const auto shift = XKeysymToKeycode (display, XK_Shift_L);

        for (const char c : text)
        {
            const bool upper = std::isupper ((unsigned char) c) != 0;
            const auto keysym = c == ' ' ? (KeySym) XK_space : (KeySym) std::tolower ((unsigned char) c);
            tap (XKeysymToKeycode (display, keysym), upper ? shift : 0);
        }

        XFlush (display);
    }

    /** The size of the plug-in's window inside this one (the first child), or 0 x 0 when none. */
    std::pair<int, int> embeddedSize()
    {
        XSync (display, False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::pair<int, int> size { 0, 0 };
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && count > 0)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[0], &attributes) != 0)
                size = { attributes.width, attributes.height };
        }
        if (children != nullptr)
            XFree (children);
        return size;
    }

    /** One key press, with Control held when asked (Control-A selects a field's text). */
    void press (KeySym key, bool withControl = false)
    {
        tap (XKeysymToKeycode (display, key), withControl ? XKeysymToKeycode (display, XK_Control_L) : 0);
        XFlush (display);
    }

    /** Whether an area of the root window lies on the screen, the only part the server reads. */
    static bool onScreen (Display* d, int x, int y, int w, int h)
    {
        const int screen = DefaultScreen (d);
        return w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= DisplayWidth (d, screen) && y + h <= DisplayHeight (d, screen);
    }

private:
    /** One connection for every host window of the program, open until its exit. A window of a
        connection that has closed leaves its id to the next connection's first window, and a
        window manager still busy with the old window (a probe's, opened and closed at once)
        would frame and size the new one as the old. */
    static Display* sharedConnection()
    {
        struct Connection
        {
            Connection()
            {
                const char* name = std::getenv ("DISPLAY");
                if (name != nullptr && *name != 0)
                    display = XOpenDisplay (name);
            }
            ~Connection() { if (display != nullptr) XCloseDisplay (display); }
            Display* display = nullptr;
        };
        static Connection connection;
        return connection.display;
    }

    static Bool isMapNotifyOf (Display*, XEvent* event, XPointer window)
    {
        return event->type == MapNotify && event->xmap.window == *(::Window*) window;
    }

    static int shiftOf (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    /** A key down and up, inside a modifier held for it (0 for none). */
    void tap (KeyCode key, KeyCode modifier)
    {
        if (modifier != 0)
            XTestFakeKeyEvent (display, modifier, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        if (modifier != 0)
            XTestFakeKeyEvent (display, modifier, False, CurrentTime);
    }

    static constexpr unsigned long releaseAfterMs = 30;

    Display* display = nullptr;
    ::Window window = 0;
    bool focusOnEveryClick = false;
    std::string refusal;
};
}
