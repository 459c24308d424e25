#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace valtrune::test
{
/** A picture of the editor as the X server shows it in the host's window: opaque 0xAARRGGBB
    pixels, row by row. */
struct WindowPicture
{
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    bool isEmpty() const noexcept { return pixels.empty(); }
    /** The pixel, or 0 (transparent, which the opaque pixels never are) outside the picture. */
    uint32_t at (int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() != (size_t) width * (size_t) height)
            return 0;
        return pixels[(size_t) y * (size_t) width + (size_t) x];
    }
};

/** Writes the picture as an 8-bit RGB PNG file; false when the file cannot be written. */
bool writePng (const WindowPicture& picture, const std::string& path);
}
