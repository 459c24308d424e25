#include "engine/SilenceFade.h"

#include <cmath>

void SilenceFade::prepare (double hostRate, double levelDecay, int samplesAhead) noexcept
{
    // The fade begins at the level that lies fadeSamples of decay above the threshold, and the
    // gain falls in proportion to the level's distance from the threshold: nearly evenly in time.
    const double fadeSamples = std::max (1.0, std::round (fadeSeconds * hostRate));
    const double startLevel = silence * std::pow (levelDecay, -fadeSamples);
    levelToGain = 1.0 / (startLevel - silence);
    step = 1.0 / fadeSamples;

    // One more sample of decay than can happen in the run: a run above this level never reaches
    // the fade, whatever the rounding of the gain at its start.
    aheadLevel = startLevel * std::pow (levelDecay, -(samplesAhead + 1));
}
