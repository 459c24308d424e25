/*
 * Checks that decodeUntrustedImage reads PNG, JPEG and GIF data the way the framework's own
 * loaders do, pixel for pixel. It also checks that damaged, cut, oversized or unsupported data
 * yields a null image instead of a crash or a huge allocation. The rig's pngOf, gifOf and
 * makeStrip build the inputs. The framework's decoders serve as the reference wherever they can
 * read the same bytes.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/archive/UntrustedImage.h"

using namespace valtrune::test;

namespace
{
// Feeds a memory block's pointer and size straight to the decoder under test.
juce::Image decode (const juce::MemoryBlock& data)
{
    return decodeUntrustedImage (data.getData(), data.getSize());
}

// Encodes with the framework's JPEG writer into memory, so JPEG inputs need no files on disk.
juce::MemoryBlock jpegOf (const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}
}

TEST (UntrustedImage, DecodesPngWithTheFrameworksPixels)
{
    juce::Image picture (juce::Image::ARGB, 5, 3, true);
    picture.setPixelAt (0, 0, juce::Colour (0x80ff8000u));
    picture.setPixelAt (4, 2, juce::Colours::cyan);

    const auto ours = decode (pngOf (picture));
    const auto png = pngOf (picture);
    // The reference decodes the very same PNG bytes, so any difference comes from the decoder and
    // not from the input.
    const auto framework = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
    ASSERT_TRUE (ours.isValid());
    ASSERT_EQ (ours.getBounds(), framework.getBounds());

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (ours.getPixelAt (x, y), framework.getPixelAt (x, y)) << x << ", " << y;

    // An opaque RGB picture must keep its RGB format rather than come back as ARGB.
    const auto opaque = decode (pngOf (makeStrip (4, 4, 2).convertedToFormat (juce::Image::RGB)));
    ASSERT_TRUE (opaque.isValid());
    EXPECT_EQ (opaque.getFormat(), juce::Image::RGB);
    EXPECT_EQ (opaque.getPixelAt (1, 5), frameColour (1));
}

TEST (UntrustedImage, DamagedPicturesDecodeToNothingOrAPicture)
{
    // Each single damaged byte and each cut, where the framework's loaders on the system's
    // libraries crash or loop.
    for (const auto& original : { pngOf (makeStrip (16, 8, 3)), jpegOf (makeStrip (16, 8, 3)) })
    {
        for (size_t i = 0; i < original.getSize(); ++i)
        {
            auto damaged = original;
            // XOR with a nonzero constant always changes the byte, so every pass damages exactly
            // one position.
            static_cast<juce::uint8*> (damaged.getData())[i] ^= 0x5a;
            const auto picture = decode (damaged);
            // The area is computed in 64 bits so a damaged size cannot overflow int and slip under
            // the limit.
            EXPECT_TRUE (picture.isNull() || (juce::int64) picture.getWidth() * picture.getHeight() <= maxUntrustedImagePixels);

            damaged = original;
            // Keeps only the first i bytes; the result is ignored because the test only needs the
            // decoder to return.
            damaged.setSize (i);
            decode (damaged);
        }
    }
}

TEST (UntrustedImage, PicturesClaimingTooManyPixelsAreRefused)
{
    // The smallest GIF, its screen size patched to 60000 x 60000.
    juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 0x60, 0xea, 0x60, 0xea, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                          0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
    EXPECT_TRUE (decodeUntrustedImage (gif, sizeof (gif)).isNull());

    // Writes the same screen-size bytes back to a small size, so the refusal above is shown to
    // come from the size alone.
    gif[6] = gif[8] = 1;
    gif[7] = gif[9] = 0;
    EXPECT_TRUE (decodeUntrustedImage (gif, sizeof (gif)).isValid());

    auto jpeg = jpegOf (makeStrip (8, 8, 1));
    auto* bytes = static_cast<juce::uint8*> (jpeg.getData());

    // The bound keeps the bytes written at i + 7 inside the block.
    for (size_t i = 2; i + 9 < jpeg.getSize(); ++i)
    {
        // The marker pair 0xff 0xc0 opens the baseline frame header, which holds the picture's
        // height and width.
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0)
        {
            bytes[i + 5] = bytes[i + 7] = 0xff;   // 65280 x 65280
            break;
        }
    }
    EXPECT_TRUE (decode (jpeg).isNull());

    // A null pointer with a nonzero size must give a null image and read nothing.
    EXPECT_TRUE (decodeUntrustedImage (nullptr, 100).isNull());
    // A format the decoder does not handle is refused rather than passed to another loader.
    EXPECT_TRUE (decode (juce::MemoryBlock ("BM not supported", 16)).isNull());
}

TEST (UntrustedImage, DecodesGifLikeTheFramework)
{
    // 2 x 2 pixels of a four-colour palette, colour 3 transparent; the codes clear the table
    // before each pixel, so the LZW stream can be written by hand.
    const juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,
                                0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0x10, 0x20, 0x30,
                                0x21, 0xf9, 4, 1, 0, 0, 3, 0,
                                0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0,
                                2, 4, 0x04, 0x43, 0x71, 0x05, 0, 0x3b };

    const auto ours = decodeUntrustedImage (gif, sizeof (gif));
    juce::MemoryInputStream in (gif, sizeof (gif), false);
    const auto framework = juce::GIFImageFormat().decodeImage (in);

    ASSERT_TRUE (ours.isValid());
    ASSERT_EQ (ours.getBounds(), framework.getBounds());
    EXPECT_EQ (ours.getPixelAt (0, 0), juce::Colours::red);
    // The palette entry marked transparent decodes to fully transparent black, which matches the
    // framework.
    EXPECT_EQ (ours.getPixelAt (1, 1), juce::Colours::transparentBlack);

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ (ours.getPixelAt (x, y), framework.getPixelAt (x, y)) << x << ", " << y;
}

TEST (UntrustedImage, AGifDescriptorClaimingGigabytesIsRefused)
{
    const juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                0x2c, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x44, 1, 0, 0x3b };
    // The image descriptor's size, and not only the screen size tested earlier, must be held
    // against the pixel limit.
    EXPECT_TRUE (decodeUntrustedImage (gif, sizeof (gif)).isNull());
}

TEST (UntrustedImage, DecodesGifCodesOfEveryWidthAndAFullTableLikeTheFramework)
{
    // Noise that fills the LZW table (codes of 3 to 12 bits, then a clear), plain and interlaced.
    juce::Image picture (juce::Image::ARGB, 150, 101, true);
    // A fixed seed makes the noise, and so the code widths it exercises, the same on every run.
    juce::Random random (3);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt (x, y, random.nextInt (3) == 0 ? juce::Colours::red : (x / 7 % 2 == 0 ? juce::Colours::black : juce::Colour (0xff00ff00)));

    for (const auto interlaced : { false, true })
    {
        const auto gif = gifOf (picture, interlaced);
        const auto ours = decodeUntrustedImage (gif.getData(), gif.getSize());
        juce::MemoryInputStream in (gif, false);
        const auto framework = juce::GIFImageFormat().decodeImage (in);

        ASSERT_TRUE (ours.isValid());
        ASSERT_EQ (ours.getBounds(), framework.getBounds());

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                ASSERT_EQ (ours.getPixelAt (x, y), picture.getPixelAt (x, y)) << interlaced << " " << x << ", " << y;
    }
}
