#include "engine/ArctangentTable.h"

#include <cmath>

ArctangentTable::ArctangentTable()
{
    for (int i = 0; i < size; ++i)
        entries[i] = std::atan (static_cast<double> (i) / lastIndex * 40.0 - 20.0);
}
