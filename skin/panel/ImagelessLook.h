#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plain look of skin controls that have no picture: what the editor's generic control grid
    shows, and what a skin with a missing resource falls back to. */
struct ImagelessLook
{
    /** The light grey outline around the whole control. */
    static void drawOutline (juce::Graphics& g, juce::Rectangle<int> area);

    /** Black captions: one at the top centre (usually the value) and one at the bottom centre
        (usually the parameter's name), each fitted in at most two lines. */
    static void drawCaptions (juce::Graphics& g, juce::Rectangle<int> area,
                              const juce::String& top, const juce::String& bottom);
};
