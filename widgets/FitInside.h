#pragma once

#include <juce_graphics/juce_graphics.h>

/** Bounds brought inside an area: cut to the area's size where larger, then moved into it. A
    window or pop-up near an edge of the editor, or larger than it, would otherwise hang outside
    the host's window with its title bar or buttons out of reach. */
inline juce::Rectangle<int> fitInside (juce::Rectangle<int> bounds, juce::Rectangle<int> area) noexcept
{
    return bounds.withSize (juce::jmin (bounds.getWidth(), area.getWidth()), juce::jmin (bounds.getHeight(), area.getHeight()))
        .constrainedWithin (area);
}
