#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every suite runs with a JUCE message manager on the main thread, so async updates, timers and
// components behave as in a host's message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
