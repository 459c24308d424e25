#pragma once

#include "core/parameters/Parameter.h"

/** Counts synchronous change calls; shared by the parameter kind tests. */
struct CountingListener : Parameter::Listener
{
    void parameterChanged (Parameter*) override { ++changes; }
    int changes = 0;
};
