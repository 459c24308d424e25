/*
 * Drives a blink flag from an owned timer, toggling the flag and notifying on each tick.
 */
#include "core/binding/BlinkingComponent.h"

BlinkingComponent::BlinkingComponent()
    : timer (std::make_unique<InternalTimer> (*this))
{
}

BlinkingComponent::~BlinkingComponent()
{
    timer->stopTimer();
}

void BlinkingComponent::startBlinking (int intervalMs)
{
    // Intervals below 1 ms are raised to 1, so an interval of 0 ticks every millisecond.
    timer->startTimer (juce::jmax (1, intervalMs));
}

void BlinkingComponent::stopBlinking()
{
    timer->stopTimer();
    blinkOn = false;
}

void BlinkingComponent::InternalTimer::timerCallback()
{
    owner.blinkOn = ! owner.blinkOn;
    owner.blinkStateChanged();
}
