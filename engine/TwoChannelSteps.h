#pragma once

#include "engine/SamplePair.h"

/** The plain-double entry points of a stage whose step is written once as
    `template <typename V> V process (V)` over `double` (one channel) and `SamplePair` (two):
    a stereo step on a left and a right sample and a mono step on one, both in place.
*/
template <typename Stage>
class TwoChannelSteps
{
public:
    /** One step on both channels, in place. */
    void processStereo (double& left, double& right) noexcept
    {
        const auto y = stage().process (SamplePair (left, right));
        left = y.left();
        right = y.right();
    }

    /** One step on one channel (the left lanes of the stage's state), in place. */
    void processMono (double& value) noexcept  { value = stage().process (value); }

private:
    Stage& stage() noexcept  { return static_cast<Stage&> (*this); }
};
