#pragma once

#include "tools/skins/SkinStyle.h"
#include "tools/skins/SkinTypefaces.h"

#include <functional>

/**
    Draws the film strips of the skins with the graphics context: every frame is painted as vector
    drawing at the skin's own scale, so "Small" is as sharp as "Big".
*/
class FilmStripArtist
{
public:
    FilmStripArtist (const SkinStyle& style, const SkinTypefaces& typefaces);

    /** Pictures a push button can carry instead of text. */
    enum class Icon { previous, next, info, gear, none };

    /** Paints frame `frame` into `area` (the frame's rectangle inside the strip). */
    using FramePainter = std::function<void (juce::Graphics&, int frame, juce::Rectangle<float> area)>;

    /** A strip of `frames` frames of width x height pixels, each painted by `paintFrame`. */
    static juce::Image makeStrip (int width, int height, int frames, const FramePainter& paintFrame);

    /** A rotary knob `diameter` base units across: a dark cap with a pointer inside an arc track whose
        accent part runs from the start (or from the top, when bipolar) to the value. */
    juce::Image knob (float diameter, int frames, bool bipolar) const;

    /** Paints one knob frame for the value 0..1 (also used for the thumbnail and bundle pictures). */
    void paintKnob (juce::Graphics&, juce::Rectangle<float> area, float value, bool bipolar) const;

    /** An on/off button with a lamp and a caption: frame 0 off, frame 1 on. */
    juce::Image toggle (const juce::String& caption, float width, float height) const;

    /** A push button showing a caption or an icon: frame 0 resting, frame 1 pressed. */
    juce::Image pushButton (const juce::String& caption, Icon icon, float width, float height) const;

    /** A round lamp: frame 0 dark, frame 1 lit. */
    juce::Image lamp (float diameter) const;

    /** A segmented level meter: frame k lights the lowest k of `segments`, green to amber to red. */
    juce::Image meter (float width, float height, int segments) const;

    /** A strip with one caption per frame, centred, in light text on a dark cell (frame 0 may be ""). */
    juce::Image captionStrip (const juce::StringArray& captions, float width, float height, bool dark = true) const;

    void paintIcon (juce::Graphics&, Icon, juce::Rectangle<float> area, juce::Colour) const;

private:
    const SkinStyle& style;
    const SkinTypefaces& typefaces;
};
