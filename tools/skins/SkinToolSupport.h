#pragma once

#include <juce_core/juce_core.h>

/** Lets the skin tools find the plug-in's resource files without a set-up: unless VALTRUNE_RESOURCES
    is set, they read "parameters.xml" and "events.xml" from the source tree they were built from. */
inline void useSourceResourcesUnlessSet()
{
    if (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_RESOURCES", {}).isEmpty())
        setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
}
