/*
 * Writes a WindowPicture to disk as an 8-bit RGB PNG through libpng, one row at a time. Each
 * 0xAARRGGBB pixel loses its alpha byte and keeps its three colour bytes. An empty picture or a
 * file that cannot be opened gives false before libpng is touched.
 */
#include "tests/plugin/WindowPicture.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace valtrune::test
{
bool writePng (const WindowPicture& picture, const std::string& path)
{
    if (picture.isEmpty())
        return false;

    // The deleter closes the file on every return, including the one after libpng's error jump.
    std::unique_ptr<FILE, int (*) (FILE*)> file (std::fopen (path.c_str(), "wb"), &std::fclose);
    if (file == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only when the write struct exists, so one null check of info covers
    // both failures.
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }

    // One row buffer of three bytes per pixel is reused for every row, e.g. 12 bytes for a picture
    // 4 pixels wide.
    std::vector<png_byte> row ((size_t) picture.width * 3);
    // libpng reports failures by jumping here.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, file.get());
    png_set_IHDR (png, info, (png_uint_32) picture.width, (png_uint_32) picture.height, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            // Splits 0xAARRGGBB into bytes, e.g. 0xFF102030 gives 0x10, 0x20, 0x30. at() gives 0
            // when the pixel count does not match width times height, so such a picture writes
            // black rows.
            const auto p = picture.at (x, y);
            row[(size_t) x * 3] = (png_byte) (p >> 16);
            row[(size_t) x * 3 + 1] = (png_byte) (p >> 8);
            row[(size_t) x * 3 + 2] = (png_byte) p;
        }
        png_write_row (png, row.data());
    }

    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}
}
