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
