#pragma once

#include <juce_graphics/juce_graphics.h>

/** A skin picture whose frames are stacked from top to bottom, and the drawing of one frame.

    A copyable value: the image data is shared, so copies are cheap.
*/
class FilmStrip
{
public:
    FilmStrip() = default;

    /** Takes the picture and its frame count. Ignored (the previous strip stays) unless the image
        is valid and the count lies between 1 and the image height, so every frame has at least
        one row and no caller ever divides by a zero frame height. */
    void setImage (const juce::Image& newImage, int newFrameCount);

    /** Draws frame i unscaled with its top-left corner at (x, y); nothing for a frame outside
        the strip. */
    void drawFrame (juce::Graphics& g, int x, int y, int frame) const;

    /** The picture of frame i, sharing the strip's pixels; a null image outside the strip. */
    juce::Image getFrameImage (int frame) const;

    /** The rectangle of frame i inside the picture. */
    juce::Rectangle<int> getFrameArea (int frame) const noexcept;

    bool hasImage() const noexcept { return image.isValid(); }
    bool containsFrame (int frame) const noexcept { return hasImage() && frame >= 0 && frame < frameCount; }

    const juce::Image& getImage() const noexcept { return image; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }
    int getNumFrames() const noexcept { return frameCount; }

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 0;
};
