#pragma once

#include "tests/support/TestSupport.h"
#include <juce_core/juce_core.h>
#include <cstdlib>

namespace valtrune::test
{
/** Points HOME at a temporary folder for the object's lifetime, so that a whole plug-in can be
    built without reaching the real user folders. */
struct ScopedHome
{
    ScopedHome() : old (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        setenv ("HOME", temp.folder().getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome()  { setenv ("HOME", old.toRawUTF8(), 1); }

    ScopedTempFolder temp;
    juce::String old;
};
}
