#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>

/** Points the plug-in's resource lookup at another folder (or, given an empty text, at the folder
    beside the module) for the lifetime of this object. */
class ScopedResourceFolder
{
public:
    explicit ScopedResourceFolder (const juce::String& folder)
    {
        if (const auto* old = std::getenv ("VALTRUNE_RESOURCES"))
            previous = old, hadPrevious = true;

        if (folder.isEmpty())
            unsetenv ("VALTRUNE_RESOURCES");
        else
            setenv ("VALTRUNE_RESOURCES", folder.toRawUTF8(), 1);
    }

    ~ScopedResourceFolder()
    {
        if (hadPrevious)
            setenv ("VALTRUNE_RESOURCES", previous.toRawUTF8(), 1);
        else
            unsetenv ("VALTRUNE_RESOURCES");
    }

private:
    juce::String previous;
    bool hadPrevious = false;
};
