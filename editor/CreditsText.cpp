/*
 * Scrolls a label holding the whole text upwards through this component. A timer moves the label
 * one pixel per tick, and once its bottom edge has passed the top it goes back just below the
 * visible area. Nothing moves until start is called, and any resize also sends the text back
 * below.
 */
#include "editor/CreditsText.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
constexpr int scrollIntervalMs = 50;
constexpr int gapBelow = 5;

int countLines (const String& text)
{
    return StringArray::fromLines (text).size();
}
} // namespace

CreditsText::CreditsText (const String& text)
    : lineCount (countLines (text))
{
    label.setText (text, dontSendNotification);
    label.setColour (Label::backgroundColourId, Colours::black);
    label.setColour (Label::textColourId, Colours::white);
    label.setFont (DefaultLookAndFeel::getDefaultFont().withHeight (13.0f));
    label.setJustificationType (Justification::centredTop);
    label.setInterceptsMouseClicks (false, false);
    label.setBorderSize ({});
    addAndMakeVisible (label);
}

CreditsText::~CreditsText()
{
    stopTimer();
}

void CreditsText::start()
{
    startTimer (scrollIntervalMs);
    moveBelowVisibleArea();
}

void CreditsText::stop()
{
    stopTimer();
}

void CreditsText::resized()
{
    // The label is exactly as tall as all its lines: 10 lines at the 13-pixel font make it 130
    // pixels high, placed 5 pixels under the bottom edge, so a resize restarts the scroll.
    label.setBounds (0, getHeight() + gapBelow, getWidth(), (int) ((float) lineCount * label.getFont().getHeight()));
}

void CreditsText::timerCallback()
{
    label.setTopLeftPosition (0, label.getY() - 1);
    if (label.getBottom() < 0)
        moveBelowVisibleArea();
}

void CreditsText::moveBelowVisibleArea()
{
    label.setTopLeftPosition (0, getHeight() + gapBelow);
}
