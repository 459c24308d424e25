#include "engine/ValtruneEQ.h"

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

        const float db = gainDecibels.getValue (b);
        if (! cacheDesigns || db != gainOfAmplitude[b])
        {
            gainOfAmplitude[b] = db;
            bands[b].setGain (std::pow (10.0, static_cast<double> (db) / 40.0));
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
    jassert (numSteps <= Oversampler::maxBlockSize);
    if (numSteps <= 0)
        return;

    bool steady = true;
    for (auto& band : bands)
        steady = steady && band.isSteadyBell();

    if (! steady)
    {
        for (int k = 0; k < numSteps; ++k)
            x[k] = processSmoothedLane (x[k]);
        return;
    }

    // Every step's settings first, with a new set of coefficients only where a design moved.
    using Coefficients = StateVariableFilter::BellLanes<Lane>;
    Coefficients coefficients[Oversampler::maxBlockSize][numBands];
    int setOfStep[Oversampler::maxBlockSize];
    int numSets = 0;
    for (int k = 0; k < numSteps; ++k)
    {
        if (stepSettings() || numSets == 0)
        {
            for (int b = 0; b < numBands; ++b)
                coefficients[numSets][b] = Coefficients (bands[b].getBellCoefficients());
            ++numSets;
        }
        setOfStep[k] = numSets - 1;
    }

    // Then the bands over all top-rate samples with their states in registers; a step's two
    // top-rate samples read that step's coefficients.
    this->runBlockAtOnce (x, numSteps, [this, &coefficients, &setOfStep] (Lane* top, int length)
    {
        Lane s1[numBands], s2[numBands];
        for (int b = 0; b < numBands; ++b)
            bands[b].loadStates (s1[b], s2[b]);

        auto runBands = [&] (Lane v, int i, Lane* outputs)
        {
            const Coefficients* c = coefficients[setOfStep[i >> 1]];
            // Unrolled, so the states stay in registers.
           #pragma GCC unroll 4
            for (int b = 0; b < numBands; ++b)
            {
                v = StateVariableFilter::bellStep (v, s1[b], s2[b], c[b]);
                if (outputs != nullptr)
                    outputs[b] = v;
            }
            return v;
        };

        for (int i = 0; i < length - 1; ++i)
            top[i] = runBands (top[i], i, nullptr);

        // The bands' last outputs go back with their states.
        Lane last[numBands];
        top[length - 1] = runBands (top[length - 1], length - 1, last);
        for (int b = 0; b < numBands; ++b)
            bands[b].storeStates (s1[b], s2[b], last[b]);
    });

    for (int k = 0; k < numSteps; ++k)
        x[k] = x[k] * Lane (this->inverseFactor);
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
