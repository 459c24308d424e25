#pragma once

#include "core/binding/BlinkingComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The minus-sign cell of a numeric display: frame 0 of its strip is blank, frame 1 the minus.
    Without a strip it draws "-" as text. Clicks pass through to the display. */
class NumericDisplaySign : public juce::Component,
                           public BlinkingComponent
{
public:
    NumericDisplaySign (const juce::Image& strip, int cellWidth, int cellHeight);

    /** Repaints only on a change. */
    void setNegative (bool shouldBeNegative);
    bool isNegative() const noexcept { return negative; }

    void paint (juce::Graphics&) override;
    void blinkStateChanged() override { repaint(); }

private:
    juce::Image image;
    bool negative = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplaySign)
};
