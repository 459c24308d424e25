#pragma once

#include "skin/UntrustedImage.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The room a skin's own numbers may take. A size or position written in a skin is brought
    inside these limits before a control takes it, so no layout or drawing ever meets a number
    near the end of an int (the framework's rasteriser crashes on rectangles that large).
*/
namespace SkinLimits
{
/** The largest side of a control, as large as a skin's picture may be. */
constexpr int largestSide = maxUntrustedImageSide;

/** A width or height from a skin: 0 to largestSide. */
inline int side (int value) noexcept { return juce::jlimit (0, largestSide, value); }

/** A left or top from a skin: within one largest side either way. */
inline int coordinate (int value) noexcept { return juce::jlimit (-largestSide, largestSide, value); }

/** The "left" and "top" of a skin's "pos" element. */
inline juce::Point<int> position (const juce::XmlElement& pos)
{
    return { coordinate (pos.getIntAttribute ("left")), coordinate (pos.getIntAttribute ("top")) };
}

/** The "width" and "height" of a skin's "size" element. */
inline juce::Point<int> size (const juce::XmlElement& size)
{
    return { side (size.getIntAttribute ("width")), side (size.getIntAttribute ("height")) };
}
}
