#pragma once

#include "widgets/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What every skin tool needs before it loads a skin: JUCE's GUI classes, the plug-in's look-and-feel,
    and the plug-in's resource files. Unless VALTRUNE_RESOURCES is set, "parameters.xml" and
    "events.xml" are read from the source tree the tool was built from. */
class SkinToolEnvironment
{
public:
    SkinToolEnvironment()
    {
        if (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_RESOURCES", {}).isEmpty())
            setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    }

    ~SkinToolEnvironment()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

private:
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<DefaultLookAndFeel> look = std::make_unique<DefaultLookAndFeel>();
};
