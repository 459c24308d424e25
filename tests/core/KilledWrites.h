#pragma once

#include "core/platform/SafeFileWriting.h"

/** What a write killed half-way leaves beside its target: its temporary, holding `text`, last
    changed at `modified` (long ago for a killed write, now for one still writing). */
inline juce::File leaveTemporaryOf (const juce::File& target, juce::Time modified, const juce::String& text)
{
    juce::File left;
    {
        auto temporary = makeTemporaryFor (target);
        left = temporary.getFile();
    }
    left.replaceWithText (text);
    left.setLastModificationTime (modified);
    return left;
}

/** The name a release before our own prefix gave the temporaries of a write of the target (a file
    name): "." + a hash of it + "_temp" + the hex digits + its extension. */
inline juce::String earlierTemporaryName (const juce::String& target, const juce::String& digits)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (target);
    return "." + juce::String::toHexString (file.getFileName().hashCode64()) + "_temp" + digits + file.getFileExtension();
}
