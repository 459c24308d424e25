#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Every suite runs with a JUCE message manager on the main thread, so async updates, timers and
// components behave as in a host's message thread.
int main (int argc, char** argv)
{
    // CTest points the plug-in's resource folder at the source tree; do the same when a suite is
    // run by hand.
    setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
