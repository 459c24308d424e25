#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's own drawings: single-colour black SVGs, so callers can recolour them with
    `replaceColour`. Each call returns a new drawable, or null if the text failed to parse. */
struct EditorIcons
{
    /** A five-pin DIN socket: the MIDI button, the MIDI page and the parameter pop-up. */
    static std::unique_ptr<juce::Drawable> createMidiIcon();
    /** A gauge: the processing-quality button. */
    static std::unique_ptr<juce::Drawable> createQualityIcon();
    /** A window with a frame: the skin-size button and page. */
    static std::unique_ptr<juce::Drawable> createSkinIcon();
    /** A knob with a pointer: the parameter pop-up's header. */
    static std::unique_ptr<juce::Drawable> createParameterIcon();
    /** A chevron pointing down (collapsed: click to open). */
    static std::unique_ptr<juce::Drawable> createExpandIcon();
    /** A chevron pointing up (expanded: click to close). */
    static std::unique_ptr<juce::Drawable> createCollapseIcon();
    /** A triangle pointing right: a closed options panel. */
    static std::unique_ptr<juce::Drawable> createPanelClosedIcon();
    /** A triangle pointing down: an open options panel. */
    static std::unique_ptr<juce::Drawable> createPanelOpenIcon();

    /** A copy of the drawing with its black in another colour; null for null. */
    static std::unique_ptr<juce::Drawable> recoloured (const juce::Drawable* source, juce::Colour colour);
};
