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

    // The plug-in reads and writes its settings, presets and packages in the user's data folders;
    // tests never touch the real ones. A test that needs folders of its own sets these itself.
    const auto dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("valtrune-test-data-" + juce::Uuid().toString());
    setenv ("VALTRUNE_USERDATA_DIR", dataFolder.getChildFile ("user").getFullPathName().toRawUTF8(), 0);
    setenv ("VALTRUNE_APPDATA_DIR", dataFolder.getChildFile ("app").getFullPathName().toRawUTF8(), 0);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    dataFolder.deleteRecursively();
    return result;
}
