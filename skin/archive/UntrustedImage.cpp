/*
 * Decodes PNG, JPEG and GIF bytes from untrusted input into framework images, refusing a picture
 * whose pixel count passes a fixed cap or the caller's remaining budget. decode picks a decoder
 * from the leading signature bytes. Each decoder asks one shared PixelLimit before it allocates
 * pixel buffers, then writes unpremultiplied BGRA rows that makeImage turns into an ARGB or RGB
 * image. PNG and JPEG go through libpng and libjpeg, whose errors longjmp back to a setjmp inside
 * each decoder's run. GIF is decoded here, with bounds-checked LZW.
 */
#include "skin/archive/UntrustedImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <jpeglib.h>

namespace
{
/** The pixels a decode may still allocate, and whether a picture was refused only for the
    budget. Film strips are tall, so a picture is bounded by its pixels, not by a side. */
struct PixelLimit
{
    // Starts at the absolute cap, so decodeUntrustedImage is bounded only by that cap.
    juce::int64 budget = maxUntrustedImagePixels;
    bool overBudget = false;

    bool allows (juce::int64 width, juce::int64 height)
    {
        // A non-positive side, or a size past the absolute cap, is refused without setting
        // overBudget, so the flag marks only pictures a larger budget would have let through.
        if (width <= 0 || height <= 0 || width > maxUntrustedImagePixels || height > maxUntrustedImagePixels
            || width * height > maxUntrustedImagePixels)
            return false;

        // Rewritten on every call that passes the checks above. With a budget of 1,000,000, a 2000
        // x 600 picture needs 1,200,000 pixels, so it sets overBudget and is refused.
        overBudget = width * height > budget;
        return ! overBudget;
    }
};

/** Rows of BGRA bytes (unpremultiplied) into an image in the framework's own pixel formats. */
juce::Image makeImage (const std::vector<juce::uint8>& bgra, int width, int height, bool hasAlpha)
{
    // Left uncleared because the loop below writes every pixel.
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* source = bgra.data() + (size_t) y * (size_t) width * 4;
        auto* line = pixels.getLinePointer (y);

        for (int x = 0; x < width; ++x, source += 4, line += pixels.pixelStride)
        {
            if (hasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (line);
                // The source bytes are in B, G, R, A order, so they are passed reversed to setARGB
                // (alpha, red, green, blue).
                pixel->setARGB (source[3], source[2], source[1], source[0]);
                // ARGB images hold premultiplied pixels, while every decoder here produces
                // straight alpha.
                pixel->premultiply();
            }
            else
            {
                // An RGB image has no alpha channel, so the fourth source byte is ignored.
                reinterpret_cast<juce::PixelRGB*> (line)->setARGB (0xff, source[2], source[1], source[0]);
            }
        }
    }

    return image;
}

//==============================================================================
struct PngDecode
{
    PixelLimit* limit = nullptr;
    std::jmp_buf jump;
    const juce::uint8* data = nullptr;
    size_t size = 0, position = 0;
    std::vector<juce::uint8> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;

    // libpng's read callback pulls from the in-memory buffer. It never reads past its end: a short
    // read raises png_error, which lands in fail.
    static void read (png_structp png, png_bytep out, png_size_t n)
    {
        auto& self = *static_cast<PngDecode*> (png_get_io_ptr (png));

        // position never exceeds size, so the subtraction cannot wrap.
        if (n > self.size - self.position)
            png_error (png, "truncated");

        memcpy (out, self.data + self.position, n);
        self.position += n;
    }

    static void fail (png_structp png, png_const_charp)
    {
        // Jumps back to the setjmp in run. The decode state is on the heap, so its vectors survive
        // the jump.
        std::longjmp (static_cast<PngDecode*> (png_get_error_ptr (png))->jump, 1);
    }

    // Warnings are ignored; only errors stop a decode.
    static void warn (png_structp, png_const_charp) {}

    // Nothing with a destructor lives in this frame: the libraries leave it with longjmp.
    bool run (png_structp png, png_infop info)
    {
        // Returns nonzero only when fail jumps back here. decodePng then destroys the libpng
        // structures.
        if (setjmp (jump) != 0)
            return false;

        png_set_read_fn (png, this, &PngDecode::read);
        // libpng itself refuses a header whose width or height passes the absolute pixel cap.
        png_set_user_limits (png, (png_uint_32) maxUntrustedImagePixels, (png_uint_32) maxUntrustedImagePixels);
        // Bounds the memory libpng may allocate for any one chunk to 8 MB.
        png_set_chunk_malloc_max (png, 8 * 1024 * 1024);
        png_read_info (png, info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        // Checked before any pixel buffer is sized, so a hostile header allocates nothing.
        if (! limit->allows (width, height))
            return false;

        // A tRNS chunk adds transparency even to palette and grey pictures.
        hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid (png, info, PNG_INFO_tRNS) != 0;

        // These transforms bring every colour type and bit depth to 8-bit BGRA: expand palettes,
        // low depths and tRNS; drop 16-bit precision; widen grey to RGB; swap to BGR; and add an
        // opaque 0xff fourth byte where no alpha exists.
        png_set_expand (png);
        png_set_strip_16 (png);
        png_set_gray_to_rgb (png);
        png_set_bgr (png);
        png_set_filler (png, 0xff, PNG_FILLER_AFTER);
        // Lets png_read_image fill all interlace passes into the full rows.
        png_set_interlace_handling (png);
        png_read_update_info (png, info);

        // Any layout the transforms did not reduce to 4 bytes per pixel is refused, so rows can
        // never overrun pixels. A 100-pixel row must be exactly 400 bytes.
        if (png_get_rowbytes (png, info) != (size_t) width * 4)
            return false;

        pixels.resize ((size_t) width * height * 4);
        rows.resize (height);

        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = pixels.data() + (size_t) y * width * 4;

        png_read_image (png, rows.data());
        return true;
    }
};

juce::Image decodePng (const void* data, size_t size, PixelLimit& limit)
{
    auto decode = std::make_unique<PngDecode>();
    decode->limit = &limit;
    decode->data = static_cast<const juce::uint8*> (data);
    decode->size = size;

    auto png = png_create_read_struct (PNG_LIBPNG_VER_STRING, decode.get(), &PngDecode::fail, &PngDecode::warn);

    if (png == nullptr)
        return {};

    auto info = png_create_info_struct (png);
    const bool ok = info != nullptr && decode->run (png, info);
    // Passes null for the info structure when its creation failed.
    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);

    if (! ok)
        return {};

    return makeImage (decode->pixels, (int) decode->width, (int) decode->height, decode->hasAlpha);
}

//==============================================================================
struct JpegDecode
{
    PixelLimit* limit = nullptr;
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_progress_mgr progress {};
    std::jmp_buf jump;
    std::vector<juce::uint8> rgb;
    std::vector<juce::uint8> pixels;
    int width = 0, height = 0;

    static void fail (j_common_ptr common)
    {
        std::longjmp (static_cast<JpegDecode*> (common->client_data)->jump, 1);
    }

    static void quiet (j_common_ptr) {}

    // A progressive picture may hold any number of scans, each a pass over the whole image.
    static void limitScans (j_common_ptr common)
    {
        auto* decompress = reinterpret_cast<j_decompress_ptr> (common);

        if (decompress->input_scan_number > 64)
            fail (common);
    }

    bool run (const void* data, size_t size)
    {
        // Replaces libjpeg's default error exit, which would end the process, with a longjmp to
        // the setjmp below.
        info.err = jpeg_std_error (&errors);
        errors.error_exit = &JpegDecode::fail;
        errors.output_message = &JpegDecode::quiet;
        // Lets fail and limitScans find this object from the libjpeg structure.
        info.client_data = this;

        // Every later libjpeg error resumes here after fail, and the decompressor is destroyed
        // before returning.
        if (setjmp (jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        // libjpeg calls the monitor as it decodes, so a progressive file is stopped after its 64th
        // scan.
        progress.progress_monitor = &JpegDecode::limitScans;
        info.progress = &progress;
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);

        // The declared size is checked before jpeg_start_decompress allocates its buffers.
        if (! limit->allows (info.image_width, info.image_height))
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        // Asks for three-byte RGB rows. Any output that still has another component count is
        // refused below.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        width = (int) info.output_width;
        height = (int) info.output_height;

        // The buffers are sized from the output dimensions, so those are checked again.
        if (info.output_components != 3 || ! limit->allows (width, height))
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        rgb.resize ((size_t) width * 3);
        pixels.resize ((size_t) width * (size_t) height * 4);

        while (info.output_scanline < info.output_height)
        {
            auto* row = rgb.data();
            // Taken before the read, because jpeg_read_scanlines advances output_scanline.
            const auto y = info.output_scanline;

            // A short read stops the loop. Rows not reached keep their zeroed bytes, which become
            // black once makeImage treats the picture as opaque.
            if (jpeg_read_scanlines (&info, &row, 1) != 1)
                break;

            auto* out = pixels.data() + (size_t) y * (size_t) width * 4;

            for (int x = 0; x < width; ++x, out += 4)
            {
                // Reorders each RGB triple into BGRA with opaque alpha.
                out[0] = rgb[(size_t) x * 3 + 2];
                out[1] = rgb[(size_t) x * 3 + 1];
                out[2] = rgb[(size_t) x * 3];
                out[3] = 0xff;
            }
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }
};

juce::Image decodeJpeg (const void* data, size_t size, PixelLimit& limit)
{
    auto decode = std::make_unique<JpegDecode>();
    decode->limit = &limit;

    if (! decode->run (data, size))
        return {};

    return makeImage (decode->pixels, decode->width, decode->height, false);
}

//==============================================================================
/** The first picture of a GIF. The framework's own GIF decoder reads outside its tables on
    damaged data, so this one decodes the LZW stream with every index checked. */
class GifDecoder
{
public:
    GifDecoder (const juce::uint8* bytes, size_t numBytes, PixelLimit& pixelLimit) : p (bytes), size (numBytes), limit (pixelLimit) {}

    juce::Image decode()
    {
        // Bytes 6 to 9 hold the logical screen's width and height, little-endian, and byte 10
        // holds the flags. The screen must itself fit the limit.
        if (size < 13 || ! limit.allows (p[6] | (p[7] << 8), p[8] | (p[9] << 8)))
            return {};

        pos = 13;
        std::vector<juce::uint8> globalPalette;

        // Flag bit 0x80 means a global palette follows the 13-byte header.
        if ((p[10] & 0x80) != 0 && ! readPalette (globalPalette, p[10]))
            return {};

        int transparent = -1;

        // Walks the blocks up to the first image descriptor (0x2c), skipping extensions (0x21).
        while (pos < size)
        {
            const auto tag = p[pos++];

            if (tag == 0x21)
            {
                if (pos >= size)
                    return {};

                const auto label = p[pos++];

                // A graphic control extension whose block size byte is at least 4 carries a
                // transparency flag in bit 0 of its next byte, and the transparent index three
                // bytes later.
                if (label == 0xf9 && pos + 5 <= size && p[pos] >= 4)
                    transparent = (p[pos + 1] & 1) != 0 ? p[pos + 4] : -1;

                // Skips the extension's sub-blocks through their zero terminator, the graphic
                // control block included.
                if (! skipBlocks())
                    return {};
            }
            else if (tag == 0x2c)
            {
                return readImage (globalPalette, transparent);
            }
            else
            {
                return {};   // the trailer, or damage, before any picture
            }
        }

        return {};
    }

private:
    bool readPalette (std::vector<juce::uint8>& palette, juce::uint8 flags)
    {
        // The low three flag bits give 2 << n entries of 3 bytes each. n = 7 means 256 entries and
        // 768 bytes; n = 0 means 2 entries and 6 bytes.
        const auto bytes = 3 * (size_t) (2 << (flags & 7));

        // pos never exceeds size, so the subtraction cannot wrap.
        if (size - pos < bytes)
            return false;

        palette.assign (p + pos, p + pos + bytes);
        pos += bytes;
        return true;
    }

    // Skips a chain of length-prefixed sub-blocks. It fails if a block runs past the data, or if
    // the terminating zero never comes.
    bool skipBlocks()
    {
        while (pos < size)
        {
            const auto n = p[pos++];

            if (n == 0)
                return true;

            if (size - pos < n)
                return false;

            pos += n;
        }

        return false;
    }

    juce::Image readImage (const std::vector<juce::uint8>& globalPalette, int transparent)
    {
        if (size - pos < 9)
            return {};

        // The descriptor's first four bytes, the picture's position on the screen, are not used.
        // The picture is returned at its own size.
        const int width = p[pos + 4] | (p[pos + 5] << 8);
        const int height = p[pos + 6] | (p[pos + 7] << 8);
        const auto flags = p[pos + 8];
        pos += 9;

        // The descriptor's own size is checked too, because it sizes indices and bgra below.
        if (! limit.allows (width, height))
            return {};

        std::vector<juce::uint8> localPalette;

        if ((flags & 0x80) != 0 && ! readPalette (localPalette, flags))
            return {};

        // A local palette, when present, takes the place of the global one.
        const auto& palette = localPalette.empty() ? globalPalette : localPalette;

        if (pos >= size)
            return {};

        const int minimumCodeSize = p[pos++];

        // Sizes 1 to 8 keep the clear code at 256 or below, so every literal code fits a palette
        // byte.
        if (minimumCodeSize < 1 || minimumCodeSize > 8)
            return {};

        // The sub-blocks joined into one stream of codes.
        std::vector<juce::uint8> codes;

        while (pos < size && p[pos] != 0)
        {
            const auto n = p[pos++];

            // A sub-block cut short ends the gathering, and the codes read so far are still
            // decoded.
            if (size - pos < n)
                break;

            codes.insert (codes.end(), p + pos, p + pos + n);
            pos += n;
        }

        std::vector<juce::uint8> indices;
        indices.reserve ((size_t) width * (size_t) height);
        decodeLzw (codes, minimumCodeSize, indices, (size_t) width * (size_t) height);

        // Zeroed, so pixels never decoded, transparent, or indexing past the palette stay all
        // zero.
        std::vector<juce::uint8> bgra ((size_t) width * (size_t) height * 4, 0);
        const bool interlaced = (flags & 0x40) != 0;

        for (size_t i = 0; i < indices.size(); ++i)
        {
            // A stored row of an interlaced picture is mapped to its place in the picture.
            const int row = interlaced ? interlacedRow ((int) (i / (size_t) width), height) : (int) (i / (size_t) width);
            auto* out = bgra.data() + ((size_t) row * (size_t) width + i % (size_t) width) * 4;
            const auto index = indices[i];

            // With a 4-entry palette of 12 bytes, index 5 reaches byte 17 and is skipped.
            // transparent is -1 when no index is transparent.
            if (index == transparent || (size_t) index * 3 + 2 >= palette.size())
                continue;

            out[0] = palette[(size_t) index * 3 + 2];
            out[1] = palette[(size_t) index * 3 + 1];
            out[2] = palette[(size_t) index * 3];
            out[3] = 0xff;
        }

        return makeImage (bgra, width, height, transparent >= 0);
    }

    /** The picture row of the n-th stored row of an interlaced picture (four passes). */
    static int interlacedRow (int n, int height)
    {
        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };

        for (int pass = 0; pass < 4; ++pass)
        {
            // Counts this pass's rows. For a height of 10, the passes hold 2, 1, 2 and 5 rows, so
            // stored row 3 is picture row 2.
            const int rows = starts[pass] < height ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;

            if (n < rows)
                return starts[pass] + n * steps[pass];

            n -= rows;
        }

        // Reached only for n past the last stored row.
        return 0;
    }

    static void decodeLzw (const std::vector<juce::uint8>& data, int minimumCodeSize,
                           std::vector<juce::uint8>& out, size_t wanted)
    {
        // GIF codes are at most 12 bits wide, so the string table has 4096 slots.
        constexpr int maxCodes = 4096;
        // With minimumCodeSize 2, the clear code is 4 and the end code is 5. New entries start at
        // 6 and codes start 3 bits wide.
        const int clear = 1 << minimumCodeSize, end = clear + 1;
        std::vector<int> prefix (maxCodes, 0);
        std::vector<juce::uint8> suffix (maxCodes, 0), stack;
        stack.reserve (maxCodes + 1);

        for (int i = 0; i < clear; ++i)
            suffix[(size_t) i] = (juce::uint8) i;

        int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1;
        juce::uint8 first = 0;
        size_t bit = 0;
        const size_t totalBits = data.size() * 8;

        while (out.size() < wanted && bit + (size_t) codeSize <= totalBits)
        {
            int code = 0;

            // Codes are packed least significant bit first across the bytes.
            for (int b = 0; b < codeSize; ++b, ++bit)
                code |= ((data[bit >> 3] >> (bit & 7)) & 1) << b;

            if (code == clear)
            {
                codeSize = minimumCodeSize + 1;
                next = clear + 2;
                previous = -1;
                continue;
            }

            if (code == end)
                return;

            // The first code after a clear must be a literal, since no string table entries exist
            // yet.
            if (previous < 0)
            {
                if (code >= clear)
                    return;

                out.push_back ((juce::uint8) code);
                first = (juce::uint8) code;
                previous = code;
                continue;
            }

            // A code may name the entry about to be defined, but nothing beyond it, and nothing
            // once the table is full.
            if (code > next || (code == next && next >= maxCodes))
                return;

            // For the entry about to be defined, the string is the previous string plus that
            // string's first byte.
            int current = code == next ? previous : code;
            stack.clear();

            if (code == next)
                stack.push_back (first);

            // Follows the prefix chain to a literal, collecting bytes in reverse. Each entry's
            // prefix is a lower code, and the stack cap bounds the walk.
            while (current >= clear && stack.size() < (size_t) maxCodes)
            {
                stack.push_back (suffix[(size_t) current]);
                current = prefix[(size_t) current];
            }

            // A chain that does not end in a literal stops decoding.
            if (current >= clear)
                return;

            stack.push_back ((juce::uint8) current);
            first = (juce::uint8) current;

            // Output stops at wanted, even in the middle of a string.
            for (auto it = stack.rbegin(); it != stack.rend() && out.size() < wanted; ++it)
                out.push_back (*it);

            if (next < maxCodes)
            {
                // The new entry is the previous string extended by the first byte of this one.
                prefix[(size_t) next] = previous;
                suffix[(size_t) next] = first;
                ++next;

                // Widths grow as the table fills: at width 3, next reaching 8 makes codes 4 bits
                // wide, up to 12 bits.
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }

            previous = code;
        }
    }

    const juce::uint8* p;
    size_t size;
    PixelLimit& limit;
    size_t pos = 0;
};

juce::Image decodeGif (const void* data, size_t size, PixelLimit& limit)
{
    return GifDecoder (static_cast<const juce::uint8*> (data), size, limit).decode();
}

juce::Image decode (const void* data, size_t numBytes, PixelLimit& limit)
{
    // Eight bytes are the length of the PNG signature, the longest one checked. Data matching no
    // signature gives a null image.
    if (data == nullptr || numBytes < 8)
        return {};

    const auto* p = static_cast<const juce::uint8*> (data);

    if (memcmp (p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return decodePng (data, numBytes, limit);

    if (p[0] == 0xff && p[1] == 0xd8)
        return decodeJpeg (data, numBytes, limit);

    if (memcmp (p, "GIF87a", 6) == 0 || memcmp (p, "GIF89a", 6) == 0)
        return decodeGif (data, numBytes, limit);

    return {};
}
}

juce::Image decodeUntrustedImage (const void* data, size_t numBytes)
{
    PixelLimit limit;
    return decode (data, numBytes, limit);
}

UntrustedImage decodeUntrustedImageWithin (const void* data, size_t numBytes, juce::int64 pixelBudget)
{
    // A negative budget is clamped to zero. Every valid picture is then refused, with overBudget
    // set.
    PixelLimit limit { juce::jmax ((juce::int64) 0, pixelBudget) };
    auto image = decode (data, numBytes, limit);
    // overBudget tells the caller that a null image was refused for the budget, not for damage.
    return { image, limit.overBudget };
}
