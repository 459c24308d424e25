#pragma once

#include <juce_core/juce_core.h>

/** The order of content item names: numbers inside names compare by value, letters ignore case,
    punctuation comes before digits and digits before letters. Negative when a goes first, 0 when equal.

    Numbers of equal value with different leading zeros ("a01", "a1") are different names: once the rest
    is equal, the one with fewer zeros goes first. The order is total, so sorting by it is stable. */
int naturalCompare (const juce::String& a, const juce::String& b);
