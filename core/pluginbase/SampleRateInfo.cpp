/*
 * Derives the rate constants declared in the header from one sample rate, refusing rates that are
 * not finite and positive, so the record always holds a usable rate.
 */
#include "core/pluginbase/SampleRateInfo.h"

#include <cmath>

SampleRateInfo::SampleRateInfo (double fs)
{
    // rate starts at -1, so a valid fs never matches it here; a failure therefore means fs was
    // unusable, and the default rate is used.
    if (! setSampleRate (fs))
        setSampleRate (defaultRate);
}

bool SampleRateInfo::setSampleRate (double fs)
{
    // A host that reports 0, a negative or a NaN rate would leave every factor infinite or NaN.
    if (! (std::isfinite (fs) && fs > 0.0) || fs == rate)
        return false;

    // At 44100 Hz r and k are both 1, and a = 2 (1 - 0.5) = 1. At 88200 Hz k is 0.5, and a = 2 (1
    // - 0.7071) ≈ 0.586.
    const double r = fs / 44100.0;
    const double k = 44100.0 / fs;
    const double a = 2.0 * (1.0 - std::pow (0.5, k));
    // The constant of the original one-pole, calibrated at 44.1 kHz.
    const double cValue = 0.00010257588085804681 * a / (1.0 - std::exp (-1.0 / (r * 9748.380445950273)));

    rate = fs;
    rateF = (float) fs;
    period = 1.0 / fs;
    periodF = (float) period;
    halfPeriod = 1.0 / (2.0 * fs);
    ratio = r;
    ratioF = (float) r;
    smoothing = a;
    smoothingOverC = a / cValue;
    smoothingF = (float) a;
    smoothingOverCF = (float) smoothingOverC;
    inverseRatio = k;
    twoPowKMinusOne = std::exp2 (k) - 1.0;
    twoPowKMinusOneRounded = (double) (float) twoPowKMinusOne;
    c = cValue;
    cF = (float) cValue;
    inverseC = 1.0 / cValue;
    inverseCF = (float) inverseC;
    smoothingCubed = a * a * a;
    smoothingCubedF = (float) smoothingCubed;
    nyquist = 0.5 * fs;
    nyquistF = (float) nyquist;
    smoothing002 = 0.002 * a;
    smoothing002F = (float) smoothing002;
    smoothing005F = (float) (0.005 * a);
    decay = 1.0 - 0.0001 * a;
    decayF = (float) decay;
    smoothing0005F = (float) (0.0005 * a);
    rateMilliF = rateF * 0.001f;
    rateMilli = 0.001 * fs;
    smoothing002b = 0.002 * a;
    smoothing002bF = (float) smoothing002b;

    // Matches are exact: 44100.5 Hz fits no class.
    if (fs == 44100.0)       rateClass = 0;
    else if (fs == 48000.0)  rateClass = 1;
    else if (fs == 88200.0)  rateClass = 2;
    else if (fs == 96000.0)  rateClass = 3;
    else if (fs == 192000.0) rateClass = 4;

    return true;
}
