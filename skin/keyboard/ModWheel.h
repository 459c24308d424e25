#pragma once

#include "skin/knobs/GFXKnob.h"

/** A knob that returns to its minimum when released.

    Skin element "ModWheel": the image control's element.
*/
class ModWheel : public GFXKnob
{
public:
    ModWheel() = default;

protected:
    void stoppedDragging() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModWheel)
};
