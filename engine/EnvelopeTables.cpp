/*
 * Fills the level and gain lookup tables.
 */
#include "engine/EnvelopeTables.h"

#include <cmath>

EnvelopeTables::EnvelopeTables()
{
    level[0] = -320.0;
    for (int i = 1; i < size; ++i)
        level[i] = 20.0 * std::log10 (static_cast<double> (i) / 32767.0);

    // Entry 32767 is 10^-2 = 0.01, the -40 dB end.
    for (int j = 0; j < size; ++j)
        gain[j] = std::pow (10.0, (-static_cast<double> (j) / 32767.0 * 40.0) / 20.0);
}
