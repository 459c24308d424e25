#pragma once

#include "tests/core/ScopedEnvironment.h"

/** Points the plug-in's resource lookup at another folder (or, given an empty text, at the folder
    beside the module) for the lifetime of this object. */
class ScopedResourceFolder : private ScopedEnvironment
{
public:
    explicit ScopedResourceFolder (const juce::String& folder) : ScopedEnvironment ("VALTRUNE_RESOURCES", folder) {}
};
