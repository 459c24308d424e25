#pragma once

#include <juce_events/juce_events.h>

/** The mix-in of controls that can blink: while its timer runs, a flag toggles at each tick and
    blinkStateChanged is called, in which a control repaints. */
class BlinkingComponent
{
public:
    BlinkingComponent();
    virtual ~BlinkingComponent();

    /** Called after every toggle of the blink flag. */
    virtual void blinkStateChanged() {}

    /** Starts toggling the blink flag every interval. */
    void startBlinking (int intervalMs);
    /** Stops the timer and leaves the flag off. */
    void stopBlinking();

    bool isBlinking() const noexcept { return timer->isTimerRunning(); }
    /** The phase of the blink; a blinking control shows its first frame while this is false. */
    bool isBlinkOn() const noexcept { return blinkOn; }

private:
    struct InternalTimer : public juce::Timer
    {
        explicit InternalTimer (BlinkingComponent& ownerToUse) : owner (ownerToUse) {}
        void timerCallback() override;
        BlinkingComponent& owner;
    };

    bool blinkOn = false;
    std::unique_ptr<InternalTimer> timer;

    JUCE_DECLARE_NON_COPYABLE (BlinkingComponent)
};
