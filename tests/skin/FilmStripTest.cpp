/*
 * Tests FilmStrip, which splits a picture into frames stacked top to bottom. The frame height is
 * the row count divided by the frame count, rounded down. A frame is drawn unscaled at a given
 * point or copied out as its own image. An unusable image or count leaves the previous strip in
 * place, and copy assignment carries the whole strip over.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/FilmStrip.h"

using namespace valtrune::test;

TEST (FilmStrip, FramesAreStackedRowsOfTheImage)
{
    FilmStrip strip;
    // 43 rows over 4 frames give 10 rows each, with 3 rows left unused.
    strip.setImage (makeStrip (12, 10, 4, 3), 4);   // 43 rows: the frame height rounds down to 10

    EXPECT_EQ (strip.getFrameWidth(), 12);
    EXPECT_EQ (strip.getFrameHeight(), 10);
    EXPECT_EQ (strip.getNumFrames(), 4);

    for (int k = 0; k < 4; ++k)
    {
        juce::Image target (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (target);
            strip.drawFrame (g, 5, 6, k);
        }
        // A 12 x 10 frame drawn at (5, 6) covers x 5 to 16 and y 6 to 15, so (16, 15) is its last
        // pixel and (16, 16) and (17, 6) lie just outside.
        EXPECT_TRUE (pixelIs (target, 5, 6, frameColour (k)));
        EXPECT_TRUE (pixelIs (target, 16, 15, frameColour (k)));
        EXPECT_TRUE (pixelIs (target, 16, 16, juce::Colours::transparentBlack));   // unscaled: ends at 17 x 16
        EXPECT_TRUE (pixelIs (target, 17, 6, juce::Colours::transparentBlack));

        const auto frame = strip.getFrameImage (k);
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 12, 10));
        EXPECT_TRUE (pixelIs (frame, 11, 9, frameColour (k)));
    }
}

TEST (FilmStrip, FramesOutsideTheStripDrawNothing)
{
    FilmStrip strip;
    strip.setImage (makeStrip (4, 4, 2), 2);

    // -1 is below the first frame, 2 is one past the last of two, and 1000 is far past it.
    for (int frame : { -1, 2, 1000 })
    {
        juce::Image target (juce::Image::ARGB, 4, 4, true);
        {
            juce::Graphics g (target);
            strip.drawFrame (g, 0, 0, frame);
        }
        EXPECT_TRUE (pixelIs (target, 1, 1, juce::Colours::transparentBlack)) << frame;
        EXPECT_FALSE (strip.getFrameImage (frame).isValid()) << frame;
    }
}

TEST (FilmStrip, AnUnusableImageOrCountKeepsThePreviousStrip)
{
    FilmStrip strip;
    const auto first = makeStrip (6, 5, 3);
    strip.setImage (first, 3);

    // Refused in turn: a zero or negative count, an invalid image, and 4 frames asked of a 3-row
    // strip.
    const std::pair<juce::Image, int> refused[] = {
        { makeStrip (8, 8, 2), 0 },
        { makeStrip (8, 8, 2), -4 },
        { juce::Image(), 2 },
        { makeStrip (8, 1, 3), 4 },    // more frames than rows
    };

    for (const auto& [image, count] : refused)
    {
        strip.setImage (image, count);
        EXPECT_EQ (strip.getImage(), first);
        EXPECT_EQ (strip.getNumFrames(), 3);
        EXPECT_EQ (strip.getFrameHeight(), 5);
    }

    // Copy assignment carries over the image, the frame width and the frame count.
    FilmStrip copy;
    copy = strip;
    EXPECT_EQ (copy.getImage(), first);
    EXPECT_EQ (copy.getFrameWidth(), 6);
    EXPECT_EQ (copy.getNumFrames(), 3);

    // A default strip has no image, so even frame 0 yields an invalid image.
    FilmStrip empty;
    EXPECT_FALSE (empty.hasImage());
    EXPECT_FALSE (empty.getFrameImage (0).isValid());
}
