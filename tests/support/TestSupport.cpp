/*
 * Helpers the tests share: driving the JUCE message loop until a condition holds or for a fixed
 * time, the output folder for test artefacts, a unique temporary folder that removes itself, and
 * saving a rendering as a PNG named after the running test.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace valtrune::test
{
// Polls the predicate between 5 ms dispatch slices. At the deadline it asks once more and returns
// that answer, so a condition met during the last slice still counts.
bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    // The deadline is computed on the 32-bit millisecond counter.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();

        mm->runDispatchLoopUntil (5);
    }

    return true;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::File testOutputDirectory()
{
    // The folder is fixed when the tests are built, and it is created on every call so that
    // callers can always write into it.
    juce::File dir (VALTRUNE_TEST_OUTPUT_DIR);
    dir.createDirectory();
    return dir;
}

ScopedTempFolder::ScopedTempFolder()
    : dir (juce::File::getSpecialLocation (juce::File::tempDirectory)
               // A unique name, so test processes running side by side never share a folder.
               .getChildFile ("valtrune-test-" + juce::Uuid().toString()))
{
    dir.createDirectory();
}

ScopedTempFolder::~ScopedTempFolder()
{
    // Removes the folder together with anything a test left in it.
    dir.deleteRecursively();
}

juce::File saveImageForInspection (const juce::Image& image, const juce::String& suffix)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    juce::String name = info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name()
                                        : juce::String ("image");
    // Slashes, which parameterised test names contain, become underscores, and the rest is made
    // into a legal file name.
    name = juce::File::createLegalFileName (name.replaceCharacter ('/', '_') + suffix) + ".png";

    auto file = testOutputDirectory().getChildFile (name);
    // JUCE's FileOutputStream appends to an existing file, so an older image with the same name is
    // deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // If the file cannot be opened, its path is still returned, with nothing written to it.
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}
}
