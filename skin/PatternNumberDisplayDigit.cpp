/*
 * Gives the pattern cells a text fallback: each subclass names its own frames, and paint draws
 * that name in a light, outlined box when the cell has no strip.
 */
#include "skin/PatternNumberDisplayDigit.h"

using namespace juce;

using Display = PatternNumberDisplay;

void Display::PatternNumberDisplayDigit::paint (Graphics& g)
{
    // With a strip, the animation draws the current frame itself.
    if (hasImage())
    {
        GFXAnimation::paint (g);
        return;
    }

    g.fillAll (Colour::greyLevel (0.9f));
    g.setColour (Colours::black);
    g.drawRect (getLocalBounds(), 1);
    g.drawText (getFrameText (getFrame()), getLocalBounds(), Justification::centred, true);
}

String Display::PatternNumberDisplayDigit::digitText (int frameIndex)
{
    // Frame 4 reads "3"; frame 0 and frames above 10 give empty text.
    return frameIndex >= 1 && frameIndex <= 10 ? String (frameIndex - 1) : String();
}

String Display::PatternNumberDisplayFirstDigit::getFrameText (int frameIndex) const
{
    return frameIndex == 11 ? "P." : digitText (frameIndex);
}

String Display::PatternNumberDisplaySecondDigit::getFrameText (int frameIndex) const
{
    // Frames 11 to 17 index "CDEFGAB", so frame 13 reads "E".
    if (frameIndex >= 11 && frameIndex <= 17)
        return String::charToString ("CDEFGAB"[frameIndex - 11]);

    return frameIndex == 18 ? "-" : digitText (frameIndex);
}

String Display::PatternNumberDisplayThirdDigit::getFrameText (int frameIndex) const
{
    if (frameIndex == 11)
        return "#";

    return frameIndex == 12 ? "-" : digitText (frameIndex);
}

String Display::PatternNumberDisplayFourthDigit::getFrameText (int frameIndex) const
{
    // Any positive frame reads n - 1, so frame 6 reads "5".
    return frameIndex > 0 ? String (frameIndex - 1) : String();
}
