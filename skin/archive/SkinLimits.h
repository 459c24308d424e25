#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The room a skin's own numbers may take. Every size, position and offset written in a skin's
    description is brought inside these limits as the description is read, before any control
    sees it, so no layout or drawing ever meets a number near the end of an int (the framework's
    rasteriser crashes on rectangles that large, and allocates by their height).
*/
namespace SkinLimits
{
/** The largest side of a control or of the editor a skin makes. */
constexpr int largestSide = 16384;

/** The largest main panel a skin may make, and so the largest editor: an 8K UHD screen (7680 x
    4320, the largest desktop screen in common use) either way up. A larger editor puts its status
    bar and the options out of any screen's reach, and each of its window buffers takes 4 bytes a
    pixel (a 16384 px square editor made a 1 GB process). */
constexpr int largestEditorLongSide = 7680;
constexpr int largestEditorShortSide = 4320;

/** Whether a main panel of that size fits the largest editor. */
inline bool fitsLargestEditor (int width, int height) noexcept
{
    return juce::jmax (width, height) <= largestEditorLongSide && juce::jmin (width, height) <= largestEditorShortSide;
}

/** The most controls one skin may hold, nested panels and their controls included, and the most
    one panel's "controls" list may hold. The product's skins hold under a hundred; every control
    is a component, and the framework walks all of a panel's later controls for each one it paints,
    so a panel's share is what keeps its paint quick. */
constexpr int maxControls = 4096;
constexpr int maxPanelControls = 1024;

/** The most elements a skin's description may hold: each control's own few ("gfx", "size",
    "pos", its links and actions) many times over. */
constexpr int maxElements = 16 * maxControls;

/** A width or height from a skin: 0 to largestSide. */
inline int side (int value) noexcept { return juce::jlimit (0, largestSide, value); }

/** A left or top from a skin: within one largest side either way. */
inline int coordinate (int value) noexcept { return juce::jlimit (-largestSide, largestSide, value); }

/** A control's bounds brought inside the limits. */
inline juce::Rectangle<int> bounds (juce::Rectangle<int> area) noexcept
{
    return { coordinate (area.getX()), coordinate (area.getY()), side (area.getWidth()), side (area.getHeight()) };
}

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

/** Rewrites, in the whole description, every geometry attribute (sizes such as "width",
    "height", "thumb", "fontHeight"; positions and offsets such as "left", "top", "ofsX",
    "xOfs"; the mixer's "gaps") whose value an int or a double reading would take outside the
    limits, to the nearest value inside them. Other values are left as written. */
void capGeometry (juce::XmlElement& description);
}
