#pragma once

#include "skin/PatternNumberDisplay.h"
#include "skin/GFXAnimation.h"

/** A cell of a pattern number display: an animation showing one frame of its strip, or without
    a strip the frame's text in a light box. Frame 0 is blank in every cell. */
class PatternNumberDisplay::PatternNumberDisplayDigit : public GFXAnimation
{
public:
    /** The number of frames in the cell's strip. */
    virtual int getNumFrames() const = 0;
    /** What the frame shows, as text; empty for frame 0 and frames the cell does not name. */
    virtual juce::String getFrameText (int frameIndex) const = 0;

    void paint (juce::Graphics&) override;

protected:
    /** "0" to "9" for frames 1 to 10. */
    static juce::String digitText (int frameIndex);
};

/** Frames 1..10 the digits, 11 "P.". */
class PatternNumberDisplay::PatternNumberDisplayFirstDigit : public PatternNumberDisplayDigit
{
public:
    int getNumFrames() const override { return 12; }
    juce::String getFrameText (int frameIndex) const override;
};

/** Frames 1..10 the digits, 11..17 the letters C to B, 18 "-". */
class PatternNumberDisplay::PatternNumberDisplaySecondDigit : public PatternNumberDisplayDigit
{
public:
    int getNumFrames() const override { return 19; }
    juce::String getFrameText (int frameIndex) const override;
};

/** Frames 1..10 the digits, 11 "#", 12 "-". */
class PatternNumberDisplay::PatternNumberDisplayThirdDigit : public PatternNumberDisplayDigit
{
public:
    int getNumFrames() const override { return 13; }
    juce::String getFrameText (int frameIndex) const override;
};

/** Frame n > 0 shows the number n - 1. */
class PatternNumberDisplay::PatternNumberDisplayFourthDigit : public PatternNumberDisplayDigit
{
public:
    int getNumFrames() const override { return 11; }
    juce::String getFrameText (int frameIndex) const override;
};
