#pragma once

#include "engine/OversampleIIR.h"
#include "engine/ParameterSmoother.h"
#include "engine/StateVariableFilter.h"

/** The four-band equaliser: bass, middle, treble and presence bell bands, run at twice the rate
    it is called at (four times the host rate in the chain), with its own frequency, gain and
    bandwidth smoothers (lane b for band b). `ValtruneEQ` is the stereo one, `ValtruneEQMono` the
    mono one.
*/
template <int CH>
class ValtruneEqualiser final : public OversampleIIR::Base<double, CH, 1>
{
public:
    using Oversampler = OversampleIIR::Base<double, CH, 1>;
    using Lane = typename Oversampler::Lane;
    static constexpr int numBands = 4;

    /** Built over the chain's doubled-rate record. */
    explicit ValtruneEqualiser (const SampleRateInfo& oversampledRate) noexcept;

    ParameterSmoother frequency, gainDecibels, bandwidth;

    /** Smooths the settings one step, redesigns the bands and runs them oversampled; the result
        is scaled back by 1/2. The amplitude set from the gain here is used by this step's filtering
        and the next step's design. */
    Lane processSmoothedLane (Lane x) noexcept;

    /** processSmoothedLane on up to 32 steps in turn, in place, with the same results. */
    void processSmoothedBlock (Lane* x, int numSteps) noexcept;

    void processSmoothed (double& left, double& right) noexcept
    {
        if constexpr (CH == 2)
        {
            const auto y = processSmoothedLane (SamplePair (left, right));
            left = y.left();
            right = y.right();
        }
    }

    void processSmoothed (double& value) noexcept
    {
        if constexpr (CH == 1)
            value = processSmoothedLane (value);
    }

    void processOversampledMono (double& value) override
    {
        if constexpr (CH == 1)
            value = runBands (value);
    }

    void processOversampledStereo (double& left, double& right) override
    {
        if constexpr (CH == 2)
        {
            const auto y = runBands (SamplePair (left, right));
            left = y.left();
            right = y.right();
        }
    }

    /** For a new rate: bands reset for the record's rate, smoothers re-derived and jumped. */
    void reset() noexcept;

    /** What a fresh equaliser is after reset: every filter state cleared, each band's amplitude
        back to 1 and its first step taken as a change of type. */
    void resetAsBuilt() noexcept;

    /** False once a band or the oversampler holds a non-finite state. */
    bool isFinite() const noexcept;

    /** With caching off every step recomputes every design and amplitude. */
    void setDesignCaching (bool shouldCache) noexcept;

    const StateVariableFilter& getBand (int b) const noexcept  { return bands[b]; }

private:
    static constexpr int maxSteps = 64;
    static_assert (maxSteps == Oversampler::maxBlockSize && maxSteps <= StateVariableFilter::BellDesigns::maxSteps,
                   "a block's steps");
    using Coefficients = StateVariableFilter::BellLanes<Lane>;
    using BlockCoefficients = Coefficients[maxSteps][numBands];

    Lane runBands (Lane x) noexcept
    {
        for (auto& band : bands)
            x = band.process (x);
        return x;
    }

    /** Whether band b's amplitude is to be recomputed for its smoothed gain: when the gain
        moved, or always with caching off. The gain is then taken as the amplitude's. */
    bool gainMoved (int b) noexcept;
    /** The exponent of ten that gives band b's amplitude for its present gain. */
    double amplitudeExponent (int b) const noexcept  { return static_cast<double> (gainDecibels.getValue (b)) / 40.0; }

    /** Steps the smoothers and redesigns what moved; true when a band was redesigned. */
    bool stepSettings() noexcept;

    /** stepSettings for a block's steps, with every design computed together: a new set of
        coefficients where a step redesigned, and the set each step reads. Returns the count. */
    int designSteps (int numSteps, BlockCoefficients& coefficients, int* setOfStep) noexcept;

    /** The bands over a block's top-rate samples with their states in registers. */
    template <bool gliding>
    void runBandsOverBlock (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept;
    template <bool gliding>
    void runBandsWithAvx2 (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept;
    template <bool gliding>
    void runBandsPortably (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept;
    template <bool gliding>
    void runBands (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept;

    StateVariableFilter bands[numBands];
    float gainOfAmplitude[numBands];   // the gain in dB each band's amplitude was last computed from
    bool cacheDesigns = true;
    bool designsCurrent = false;   // every band designed for its settings and amplitude
};

using ValtruneEQ = ValtruneEqualiser<2>;
using ValtruneEQMono = ValtruneEqualiser<1>;
