#pragma once

#include "core/binding/BlinkingComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** One digit cell of a numeric display: frame 0 of its strip is blank, frame d + 1 shows digit d.
    Without a strip it draws the digit as text. Clicks pass through to the display. */
class NumericDisplayDigit : public juce::Component,
                            public BlinkingComponent
{
public:
    /** A cell of one frame of the strip, or of the given size without a strip. */
    NumericDisplayDigit (const juce::Image& strip, int cellWidth, int cellHeight);

    /** Repaints only when the digit or the blank state changes. */
    void setDigit (int newDigit, bool shouldBeBlank);
    int getDigit() const noexcept { return digit; }
    bool isBlank() const noexcept { return blank; }

    void paint (juce::Graphics&) override;
    void blinkStateChanged() override { repaint(); }

    /** Lit when enabled and not in a dark phase of a blink. */
    static bool isLit (const juce::Component&, const BlinkingComponent&);

    /** Draws a cell: its strip's frame, or without a strip the text on white when lit and
        black when not. */
    static void paintCell (juce::Graphics&, const juce::Component& cell, const juce::Image& strip,
                           bool lit, int frame, const juce::String& text);

private:
    juce::Image image;
    int digit = 0;
    bool blank = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplayDigit)
};
