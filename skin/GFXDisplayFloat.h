#pragma once

#include "skin/GFXDisplay.h"

/** A bitmap-font display of a parameter's plain value as a number. */
class GFXDisplayFloat : public GFXDisplay
{
public:
    using GFXDisplay::GFXDisplay;

    /** Shows the plain value; a decimal point that would end the visible cells gets a space in
        front, so the digits before it stay in view. */
    void parameterValueChanged (Parameter*) override;
};
