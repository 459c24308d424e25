#pragma once

/**
    The working sample rate together with every rate-derived constant that the plug-in object,
    the smoothers, the filters and the meters read, so none of them recomputes a power or an
    exponential per block. Most values are kept twice: in double precision and as the float
    converted from it.

    The fields are recomputed only when the rate really changes.
*/
class SampleRateInfo
{
public:
    /** The rate used until a valid one is set. */
    static constexpr double defaultRate = 44100.0;

    /** Builds the record for fs; a rate that is not finite and positive gives the default rate. */
    explicit SampleRateInfo (double fs = defaultRate);

    /** Recomputes every field for fs. Returns false, changing nothing, when fs equals the stored
        rate exactly or is not a finite positive number.
    */
    bool setSampleRate (double fs);

    double rate = -1.0;                   ///< fs
    float rateF = 0.0f;                   ///< fs
    double period = 0.0;                  ///< 1 / fs
    float periodF = 0.0f;                 ///< 1 / fs
    double halfPeriod = 0.0;              ///< 1 / (2 fs)
    double ratio = 0.0;                   ///< r = fs / 44100
    float ratioF = 0.0f;                  ///< r
    double smoothing = 0.0;               ///< a = 2 (1 - 0.5^k), the rate factor
    double smoothingOverC = 0.0;          ///< a / c
    float smoothingF = 0.0f;              ///< a
    float smoothingOverCF = 0.0f;         ///< a / c
    double inverseRatio = 0.0;            ///< k = 44100 / fs
    double twoPowKMinusOne = 0.0;         ///< 2^k - 1
    double twoPowKMinusOneRounded = 0.0;  ///< 2^k - 1 rounded to float precision
    double c = 0.0;                       ///< the rate-scaled one-pole constant
    float cF = 0.0f;                      ///< c
    double inverseC = 0.0;                ///< 1 / c
    float inverseCF = 0.0f;               ///< 1 / c
    double smoothingCubed = 0.0;          ///< a^3
    float smoothingCubedF = 0.0f;         ///< a^3
    double nyquist = 0.0;                 ///< fs / 2
    float nyquistF = 0.0f;                ///< fs / 2
    double smoothing002 = 0.0;            ///< 0.002 a
    float smoothing002F = 0.0f;           ///< 0.002 a
    float smoothing005F = 0.0f;           ///< 0.005 a
    double decay = 0.0;                   ///< 1 - 0.0001 a, the meters' peak decay per sample
    float decayF = 0.0f;                  ///< 1 - 0.0001 a
    float smoothing0005F = 0.0f;          ///< 0.0005 a
    float rateMilliF = 0.0f;              ///< rateF * 0.001 in single precision
    double rateMilli = 0.0;               ///< 0.001 fs
    double smoothing002b = 0.0;           ///< 0.002 a
    float smoothing002bF = 0.0f;          ///< 0.002 a

    /** 0 for 44100, 1 for 48000, 2 for 88200, 3 for 96000, 4 for 192000 Hz; any other rate
        keeps the previous class.
    */
    int rateClass = 0;
};
