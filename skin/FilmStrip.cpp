/*
 * Cuts one picture into equally tall frames stacked from the top, and draws or clips out one of
 * them.
 */
#include "skin/FilmStrip.h"

void FilmStrip::setImage (const juce::Image& newImage, int newFrameCount)
{
    if (! newImage.isValid() || newFrameCount < 1 || newFrameCount > newImage.getHeight())
        return;

    image = newImage;
    frameCount = newFrameCount;
    frameWidth = newImage.getWidth();
    // Rows that do not divide evenly stay unused at the bottom: 100 rows in 3 frames gives 33 rows
    // each and leaves one.
    frameHeight = newImage.getHeight() / newFrameCount;
}

juce::Rectangle<int> FilmStrip::getFrameArea (int frame) const noexcept
{
    return { 0, frame * frameHeight, frameWidth, frameHeight };
}

void FilmStrip::drawFrame (juce::Graphics& g, int x, int y, int frame) const
{
    if (! containsFrame (frame))
        return;

    g.drawImage (image, x, y, frameWidth, frameHeight, 0, frame * frameHeight, frameWidth, frameHeight);
}

juce::Image FilmStrip::getFrameImage (int frame) const
{
    if (! containsFrame (frame))
        return {};

    return image.getClippedImage (getFrameArea (frame));
}
