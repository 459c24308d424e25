#pragma once

#include <juce_core/juce_core.h>

/** The order of content item names: numbers inside names compare by value, letters ignore case,
    punctuation comes before letters and digits. Negative when a goes first, 0 when equal. */
int naturalCompare (const juce::String& a, const juce::String& b);
