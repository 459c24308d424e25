/*
 * After each drag ends, the wheel springs back to 0.
 */
#include "skin/keyboard/ModWheel.h"

void ModWheel::stoppedDragging()
{
    GFXKnob::stoppedDragging();
    springBackTo (0.0);
}
