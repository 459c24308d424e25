#pragma once

#include "engine/SamplePair.h"
#include "engine/SilenceDetector.h"
#include <algorithm>

/** Fades the chain's output into the silent path over the last 10 ms before the silence detector
    lets the silent path take over, so that a note still loud at that moment (a high preamp gain
    keeps the output loud long after the input fell silent) ends without a click.

    The moment is known ahead: the detector's level decays by a fixed factor per host sample from
    the last loud input, so the level itself tells how far away the takeover is. The output is
    drawn toward the declick followers' output, which the silent path goes on from; only what lies
    more than 2^-16 (what the detector calls silence) from it is faded, so an output that is
    already that quiet passes bit for bit. Input that comes back raises the level, and the fade
    turns back up at the rate it went down; the chain itself never stopped.
*/
class SilenceFade
{
public:
    static constexpr double fadeSeconds = 0.01;

    /** For the host rate and the detector's level decay per host sample; a caller checks
        mayFade once per run of at most samplesAhead host samples. */
    void prepare (double hostRate, double levelDecay, int samplesAhead) noexcept;

    /** False when no host sample of the next samplesAhead, starting from the detector's loudest
        level, can be faded: the output is the chain's as it stands. */
    bool mayFade (double level) const noexcept  { return gain < 1.0 || level < aheadLevel; }

    /** Steps the fade by one host sample, given the detector's loudest level after it; returns
        how much of the output is kept (1 until the fade begins). */
    double nextKept (double level) noexcept
    {
        const double target = std::min (std::max ((level - silence) * levelToGain, 0.0), 1.0);
        gain = std::min (target, gain + step);
        return gain * gain * (3.0 - 2.0 * gain);   // no corner where the fade starts or ends
    }

    /** The chain's output y drawn toward the declick followers' output slow: only what lies
        beyond 2^-16 of slow is scaled by kept, so a kept of 1 returns y bit for bit. */
    template <typename V>
    static V drawToward (V y, V slow, double kept) noexcept
    {
        const V offset = y - slow;
        const V excess = offset - Lanes::clamp (offset, silence);
        return y - V (1.0 - kept) * excess;
    }

    /** Back to the full output, where the chain comes to rest. */
    void reset() noexcept  { gain = 1.0; }

private:
    // The detector's threshold, and what is left untouched about the followers' output.
    static constexpr double silence = SilenceDetector::levelThreshold;

    double levelToGain = 0.0, aheadLevel = 1.0, step = 1.0;
    double gain = 1.0;
};
