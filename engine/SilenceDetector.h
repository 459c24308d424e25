#pragma once

#include "core/pluginbase/SampleRateInfo.h"
#include <cmath>

/** Tells the chain whether a channel has been silent long enough to skip processing: a channel is
    active from its last sample above 2^-16 until a level that decays by 1 - 0.0004 a per host
    sample falls below that threshold again.
*/
class SilenceDetector
{
public:
    /** What the input test takes for silence, 2^-16 as a float holds it... */
    static constexpr float inputThreshold = 1.52587e-5f;
    /** ...and the level a channel falls silent under, the same number. */
    static constexpr double levelThreshold = inputThreshold;

    /** Built over the host-rate record. */
    explicit SilenceDetector (const SampleRateInfo& hostRate) noexcept;

    /** The input test of one sample of one channel (0 left, 1 right): a loud one activates. */
    void test (int channel, float x) noexcept
    {
        if (std::abs (x) > inputThreshold)
        {
            active[channel] = 1;
            level[channel] = 1.0;
            timer = 0.0;
        }
    }

    bool isActive (int channel) const noexcept  { return active[channel] != 0; }
    bool anyActive() const noexcept             { return (active[0] | active[1]) != 0; }

    /** One host sample on the active path: decays the levels; after the hold time a channel
        whose level is below the threshold falls silent. */
    void update() noexcept
    {
        level[0] *= decayFactor;
        level[1] *= decayFactor;
        timer += rateInfo->period;
        if (timer >= holdTime)
            for (int ch = 0; ch < 2; ++ch)
                if (level[ch] < levelThreshold)
                    active[ch] = 0;
    }

    /** For a new rate: the decay factor 1 - 0.0004 a of the record. */
    void prepare() noexcept;

    /** Both channels silent with no level left, as built. */
    void clear() noexcept;

    double getLevel (int channel) const noexcept  { return level[channel]; }
    double getDecayFactor() const noexcept        { return decayFactor; }

private:
    const SampleRateInfo* rateInfo;
    unsigned char active[2] {};
    double level[2] {};
    float decayConstant = 0.0004f;
    double decayFactor;
    double holdTime = 0.0;   // seconds
    double timer = 0.0;
};
