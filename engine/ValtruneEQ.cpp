#include "engine/ValtruneEQ.h"

#include "engine/LibraryMaths.h"
#include "engine/WideVectors.h"

#include <algorithm>
#include <cmath>

template <int CH>
ValtruneEqualiser<CH>::ValtruneEqualiser (const SampleRateInfo& rate) noexcept
    : frequency (rate), gainDecibels (rate), bandwidth (rate),
      bands { StateVariableFilter (rate), StateVariableFilter (rate), StateVariableFilter (rate), StateVariableFilter (rate) }
{
    for (int b = 0; b < numBands; ++b)
    {
        bands[b].setFactor (2.0);
        bands[b].setType (StateVariableFilter::bell);
        gainOfAmplitude[b] = 0.0f;   // amplitude 1
    }
}

template <int CH>
bool ValtruneEqualiser<CH>::gainMoved (int b) noexcept
{
    const float db = gainDecibels.getValue (b);
    if (cacheDesigns && db == gainOfAmplitude[b])
        return false;

    gainOfAmplitude[b] = db;
    return true;
}

template <int CH>
bool ValtruneEqualiser<CH>::stepSettings() noexcept
{
    const bool moved = frequency.step() | gainDecibels.step() | bandwidth.step();

    // Still settings with every band designed for its present amplitude: nothing to redesign.
    if (! moved && designsCurrent)
        return false;

    bool amplitudeChanged = false;
    for (int b = 0; b < numBands; ++b)
    {
        bands[b].designBandwidth (static_cast<double> (frequency.getValue (b)),
                                  static_cast<double> (bandwidth.getValue (b)));

        if (gainMoved (b))
        {
            bands[b].setGain (std::pow (10.0, amplitudeExponent (b)));
            amplitudeChanged = true;
        }
    }
    designsCurrent = cacheDesigns && ! amplitudeChanged;
    return true;
}

template <int CH>
typename ValtruneEqualiser<CH>::Lane ValtruneEqualiser<CH>::processSmoothedLane (Lane x) noexcept
{
    stepSettings();
    const Lane y = this->run (x, [this] (Lane& v) { v = runBands (v); });
    return y * Lane (this->inverseFactor);
}

template <int CH>
void ValtruneEqualiser<CH>::processSmoothedBlock (Lane* x, int numSteps) noexcept
{
    jassert (numSteps <= maxSteps);
    if (numSteps <= 0)
        return;

    bool runnable = true, gliding = false;
    for (auto& band : bands)
    {
        runnable = runnable && band.canRunBell();
        gliding = gliding || band.isGliding();
    }

    if (! runnable)
    {
        for (int k = 0; k < numSteps; ++k)
            x[k] = processSmoothedLane (x[k]);
        return;
    }

    BlockCoefficients coefficients;
    int setOfStep[maxSteps];
    designSteps (numSteps, coefficients, setOfStep);

    if (gliding)
        runBandsOverBlock<true> (x, numSteps, coefficients, setOfStep);
    else
        runBandsOverBlock<false> (x, numSteps, coefficients, setOfStep);

    for (int k = 0; k < numSteps; ++k)
        x[k] = x[k] * Lane (this->inverseFactor);
}

template <int CH>
int ValtruneEqualiser<CH>::designSteps (int numSteps, BlockCoefficients& coefficients, int* setOfStep) noexcept
{
    // Settled smoothers and current designs: every step keeps the bands' present designs.
    if (designsCurrent && frequency.isSettled() && gainDecibels.isSettled() && bandwidth.isSettled())
    {
        for (int b = 0; b < numBands; ++b)
            coefficients[0][b] = Coefficients (bands[b].getBellCoefficients());
        std::fill (setOfStep, setOfStep + numSteps, 0);
        return 1;
    }

    // What stepSettings does on each step, with the designs computed for all steps together:
    // set s is designed for the settings hz[s], octaves[s] at the amplitudes amplitudes[s], and
    // filters with amplitudes[s + 1].
    alignas (16) float hz[maxSteps][numBands], octaves[maxSteps][numBands];
    alignas (16) double amplitudes[maxSteps + 1][numBands];
    for (int b = 0; b < numBands; ++b)
        amplitudes[0][b] = bands[b].getGain();

    // The exponents of ten of the new amplitudes, taken together after the walk below, and for
    // each set and band its entry among them, or -1 where it keeps the amplitude before.
    double exponents[(maxSteps + 1) * numBands];
    int newAmplitude[maxSteps + 1][numBands];
    int numExponents = 0;

    int numSets = 0;
    bool firstSetKept = false;   // the block's first step keeps the bands' present designs
    for (int k = 0; k < numSteps; ++k)
    {
        const bool moved = frequency.step() | gainDecibels.step() | bandwidth.step();
        if (moved || ! designsCurrent)
        {
            const int s = numSets - (firstSetKept ? 1 : 0);
            bool amplitudeChanged = false;
            for (int b = 0; b < numBands; ++b)
            {
                hz[s][b] = frequency.getValue (b);
                octaves[s][b] = bandwidth.getValue (b);
                newAmplitude[numSets + 1][b] = -1;
                if (gainMoved (b))
                {
                    newAmplitude[numSets + 1][b] = numExponents;
                    exponents[numExponents++] = amplitudeExponent (b);
                    amplitudeChanged = true;
                }
            }
            designsCurrent = cacheDesigns && ! amplitudeChanged;
        }
        else if (numSets == 0)
        {
            firstSetKept = true;
            std::fill (newAmplitude[1], newAmplitude[1] + numBands, -1);
        }
        else
        {
            setOfStep[k] = numSets - 1;
            continue;
        }

        setOfStep[k] = numSets++;
    }

    // A set keeps the amplitude of the set before unless it took a new one.
    LibraryMaths::powerOfTen (exponents, exponents, numExponents);
    for (int s = 1; s <= numSets; ++s)
        for (int b = 0; b < numBands; ++b)
            amplitudes[s][b] = newAmplitude[s][b] < 0 ? amplitudes[s - 1][b] : exponents[newAmplitude[s][b]];

    if (firstSetKept)
        for (int b = 0; b < numBands; ++b)
            coefficients[0][b] = Coefficients (bands[b].getBellCoefficients());

    const int first = firstSetKept ? 1 : 0;
    if (numSets == first)
        return numSets;

    StateVariableFilter::BellDesigns designs (bands);
    designs.design (numSets - first, hz, octaves, amplitudes + first);
    for (int s = first; s < numSets; ++s)
        designs.getCoefficients (s - first, amplitudes[s + 1], coefficients[s]);

    designs.store (bands);
    for (int b = 0; b < numBands; ++b)
        bands[b].setGain (amplitudes[numSets][b]);
    return numSets;
}

template <int CH>
template <bool gliding>
void ValtruneEqualiser<CH>::runBandsOverBlock (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept
{
    if (WideVectors::inUse())
        runBandsWithAvx2<gliding> (x, numSteps, coefficients, setOfStep);
    else
        runBandsPortably<gliding> (x, numSteps, coefficients, setOfStep);
}

// The bands are compiled twice, as the chain is: for AVX2 processors, whose three-operand
// instructions need fewer of them, and for any x86-64, with the same operations in the same order.
template <int CH>
template <bool gliding>
__attribute__ ((target ("avx2"))) void ValtruneEqualiser<CH>::runBandsWithAvx2 (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept
{
    runBands<gliding> (x, numSteps, coefficients, setOfStep);
}

template <int CH>
template <bool gliding>
void ValtruneEqualiser<CH>::runBandsPortably (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept
{
    runBands<gliding> (x, numSteps, coefficients, setOfStep);
}

template <int CH>
template <bool gliding>
forcedinline void ValtruneEqualiser<CH>::runBands (Lane* x, int numSteps, const BlockCoefficients& coefficients, const int* setOfStep) noexcept
{
    Lane s1[numBands], s2[numBands], offset[numBands], decay[numBands], last[numBands];
    for (int b = 0; b < numBands; ++b)
    {
        bands[b].loadBellStates (s1[b], s2[b], offset[b]);
        decay[b] = Lane (bands[b].getOffsetDecay());
    }

    // Skewed: on each turn band b takes the top-rate sample b turns behind band 0's, from what
    // band b - 1 gave on the turn before, so the four bands' steps of a turn are independent and
    // their recursions overlap instead of waiting on one another. Each band still takes its own
    // samples in order with the coefficients of their step, so the outputs are the same. The
    // half-band filters' recursions overlap the bands' too: each step goes up while earlier
    // ones come down. The bands' raw outputs are kept: the last ones go back with their states.
    constexpr int lastBand = numBands - 1;
    Lane held[numBands];   // held[b]: band b's next input, band b - 1's last output
    constexpr int perStep = Oversampler::factor;   // top-rate samples a step
    const int numTop = perStep * numSteps;
    auto turn = [&] (Lane* top, int t, int firstBand, int lastBandOfTurn) __attribute__ ((always_inline))
    {
        // From the last band down, so each band reads what the band below gave last turn
        // before it gives its next.
       #pragma GCC unroll 4
        for (int b = lastBand; b >= 0; --b)
        {
            if (b < firstBand || b > lastBandOfTurn)
                continue;
            const Coefficients& c = coefficients[setOfStep[(t - b) / perStep]][b];
            const Lane in = b == 0 ? top[t] : held[b];
            Lane out;
            if constexpr (gliding)
                out = StateVariableFilter::bellStepGliding (in, s1[b], s2[b], offset[b], decay[b], c, last[b]);
            else
                out = last[b] = StateVariableFilter::bellStep (in, s1[b], s2[b], c);
            if (b == lastBand) top[t - lastBand] = out;
            else               held[b + 1] = out;
        }
    };

    // Turn t: band b takes sample t - b where that is one of the block's.
    auto turns = [&] (Lane* top, int from, int to) __attribute__ ((always_inline))
    {
        for (int t = from; t < to; ++t)
        {
            if (t >= lastBand && t < numTop)
                turn (top, t, 0, lastBand);
            else
                turn (top, t, std::max (0, t - numTop + 1), std::min (lastBand, t));
        }
    };

    Lane* blockTop = nullptr;   // the block's first top-rate sample: the first span's
    int nextTurn = 0;
    this->template runBlock<lastBand> (x, numSteps, [&] (Lane* top, int count) __attribute__ ((always_inline))
    {
        if (nextTurn == 0)
            blockTop = top;
        turns (blockTop, nextTurn, nextTurn + count);
        nextTurn += count;
    },
    [&] () __attribute__ ((always_inline)) { turns (blockTop, numTop, numTop + lastBand); });

    for (int b = 0; b < numBands; ++b)
        bands[b].storeBellStates (s1[b], s2[b], offset[b], last[b]);
}

template <int CH>
void ValtruneEqualiser<CH>::reset() noexcept
{
    for (auto& band : bands)
        band.reset();
    designsCurrent = false;
    frequency.reset();
    gainDecibels.reset();
    bandwidth.reset();
}

template <int CH>
void ValtruneEqualiser<CH>::resetAsBuilt() noexcept
{
    reset();
    this->resetFilters();
    for (int b = 0; b < numBands; ++b)
    {
        bands[b].resetAsBuilt();
        bands[b].setGain (1.0);
        gainOfAmplitude[b] = 0.0f;
    }
}

template <int CH>
void ValtruneEqualiser<CH>::setDesignCaching (bool shouldCache) noexcept
{
    cacheDesigns = shouldCache;
    designsCurrent = false;
    for (auto& band : bands)
        band.setDesignCaching (shouldCache);
}

template <int CH>
bool ValtruneEqualiser<CH>::isFinite() const noexcept
{
    for (auto& band : bands)
        if (! band.isFinite())
            return false;
    return this->filtersAreFinite();
}

template class ValtruneEqualiser<1>;
template class ValtruneEqualiser<2>;
