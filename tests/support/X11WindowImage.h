#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

/*  What an X window shows on the screen, read back from the X server: the pixels a user sees,
    painted or not. Xlib only, like X11HostWindow, so the host tests that load the module without
    the framework can use it.
*/
namespace valtrune::test
{
struct X11WindowImage
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB, row by row

    /** What `at` answers outside the image (or for an image that could not be read): no colour
        the screen shows, so a test reading it fails instead of reading past the pixels. */
    static constexpr uint32_t noPixel = 0xff000000u;

    bool isValid() const noexcept { return width > 0 && height > 0; }
    uint32_t at (int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return noPixel;
        return pixels[(size_t) y * (size_t) width + (size_t) x];
    }

    /** How many pixels of the rectangle have exactly this colour. */
    int count (int x, int y, int w, int h, uint32_t colour) const
    {
        int n = 0;
        for (int row = y; row < y + h && row < height; ++row)
            for (int col = x; col < x + w && col < width; ++col)
                n += at (col, row) == colour ? 1 : 0;
        return n;
    }

    /** A binary PPM, which any picture viewer (or ImageMagick's convert) opens. */
    bool writePpm (const std::string& path) const
    {
        std::ofstream out (path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (auto p : pixels)
        {
            const char rgb[] = { (char) ((p >> 16) & 0xff), (char) ((p >> 8) & 0xff), (char) (p & 0xff) };
            out.write (rgb, 3);
        }
        return out.good();
    }

    /** The window as the screen shows it now (children included), or a part of it (w and h 0
        for all of it); an empty image when it is not on screen. */
    static X11WindowImage grab (Display* display, ::Window window, int x = 0, int y = 0, int w = 0, int h = 0)
    {
        X11WindowImage image;
        XSync (display, False);
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return image;

        if (w <= 0 || h <= 0)
        {
            x = y = 0;
            w = attributes.width;
            h = attributes.height;
        }

        // Read from the root, so what the plug-in's child windows show is in it too.
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        // Off the screen there is nothing to read, and asking stops the program.
        const int screen = DefaultScreen (display);
        if (rootX < 0 || rootY < 0 || rootX + w > DisplayWidth (display, screen) || rootY + h > DisplayHeight (display, screen))
            return image;
        auto* pixels = XGetImage (display, DefaultRootWindow (display), rootX, rootY, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
        if (pixels == nullptr)
            return image;

        image.width = w;
        image.height = h;
        image.pixels.resize ((size_t) image.width * (size_t) image.height);
        for (int row = 0; row < image.height; ++row)
            for (int col = 0; col < image.width; ++col)
                image.pixels[(size_t) row * (size_t) image.width + (size_t) col] = (uint32_t) XGetPixel (pixels, col, row) & 0xffffffu;

        XDestroyImage (pixels);
        return image;
    }
};
}
