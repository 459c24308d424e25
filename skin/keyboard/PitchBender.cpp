/*
 * Centres the bender on -1..+1 and springs it back to 0 after each drag.
 */
#include "skin/keyboard/PitchBender.h"

PitchBender::PitchBender()
{
    setRange (-1.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
}

void PitchBender::stoppedDragging()
{
    GFXKnob::stoppedDragging();
    springBackTo (0.0);
}
