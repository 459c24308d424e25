#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <functional>

namespace valtrune::test
{
/** Runs the JUCE message loop until the predicate holds or the timeout passes; returns the predicate. */
bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs = 2000);

/** Runs the JUCE message loop for a fixed time, so pending async updates and timers fire. */
void runMessageLoopFor (int milliseconds);

/** The folder the tests write their artefacts to (failed renderings, temporary files). */
juce::File testOutputDirectory();

/** A fresh, empty temporary folder that is deleted with this object. */
class ScopedTempFolder
{
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    const juce::File& folder() const noexcept { return dir; }

private:
    juce::File dir;
};

/** Writes the image as PNG beside the test output, named after the current test; returns the file. */
juce::File saveImageForInspection (const juce::Image& image, const juce::String& suffix = {});
}
