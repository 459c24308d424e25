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
typename ValtruneEqualiser<CH>::Lane ValtruneEqualiser<CH>::processSmoothedLane (Lane x) noexcept
{
    const bool moved = frequency.step() | gainDecibels.step() | bandwidth.step();

    // Still settings with every band designed for its present amplitude: nothing to redesign.
    if (moved || ! designsCurrent)
    {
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
    }

    const Lane y = this->run (x, [this] (Lane& v) { v = runBands (v); });
    return y * Lane (this->inverseFactor);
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
