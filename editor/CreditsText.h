#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Credits that scroll upwards through the component, one pixel every 50 ms, and start again
    from below once the last line has left the top. */
class CreditsText : public juce::Component,
                    public juce::Timer
{
public:
    explicit CreditsText (const juce::String& text);
    ~CreditsText() override;

    /** Puts the text just below the visible area and starts scrolling. */
    void start();
    void stop();

    const juce::Label& getLabel() const noexcept { return label; }

    void resized() override;
    /** One step of the scroll. */
    void timerCallback() override;

private:
    void moveBelowVisibleArea();

    juce::Label label;
    const int lineCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditsText)
};
