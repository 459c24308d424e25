#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What every skin tool needs before it loads a skin: JUCE's GUI classes and the plug-in's resource
    files. Unless VALTRUNE_RESOURCES is set, "parameters.xml" and "events.xml" are read from the
    source tree the tool was built from. Like a host, it leaves the process's look-and-feel alone. */
class SkinToolEnvironment
{
public:
    SkinToolEnvironment()
    {
        if (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_RESOURCES", {}).isEmpty())
            setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
    }

private:
    juce::ScopedJuceInitialiser_GUI juceInit;
};
