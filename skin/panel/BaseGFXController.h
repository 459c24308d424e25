#pragma once

#include "core/binding/GUIController.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include "skin/panel/FilmStrip.h"

class SkinSource;

/** The skin control that carries a film strip: one picture holding every look of the control as
    equal frames stacked from top to bottom.

    It reads the strip, its frame count, the size and the position from the control's skin
    element and tells the subclass through sizeChanged and positionChanged. Subclasses call
    configure first and then read their own attributes.

    Skin element: "gfx" ("resource", "framesNum"), "size" ("width", "height"; only without a
    picture), "pos" ("left", "top"), besides the binding of GUIController.
*/
class BaseGFXController : public GUIController
{
public:
    BaseGFXController() = default;

    using GUIController::configure;

    /** Reads the binding, the film strip, the size and the position of the control's element,
        taking pictures from the skin source. */
    virtual void configure (const juce::XmlElement& element, SkinSource& source);

    /** Called when the frame size (or the size without picture) changed; empty here. */
    virtual void sizeChanged() {}
    /** Called when the position changed; empty here. */
    virtual void positionChanged() {}

    /** Takes a picture of framesNum frames (below 1 counts as 1). Returns false, keeping the
        previous picture, when the image is null or has fewer rows than frames. */
    bool setImage (const juce::Image& newImage, int newFramesNum);

    /** Takes the size from a "size" child, when there is one. */
    void readSize (const juce::XmlElement& element);
    /** Takes the position from a "pos" child, when there is one. */
    void readPosition (const juce::XmlElement& element);

    /** Draws frame k of the strip at (0, 0), unscaled; nothing without a picture or outside it. */
    void drawFrame (juce::Graphics& g, int frame) const;

    /** The frame a value of 0..1 selects: floor ((framesNum - 1) * value + 0.5) in single
        precision, kept inside the strip. */
    static int frameForValue (float value, int numFrames) noexcept;
    int frameForValue (float value) const noexcept { return frameForValue (value, framesNum); }

    /** The frame to draw for the wanted one: frame 0 during the dark phases of a blink. */
    int frameWhileBlinking (int frame) const noexcept { return isBlinking() && ! isBlinkOn() ? 0 : frame; }

    bool hasImage() const noexcept { return strip.hasImage(); }
    const juce::Image& getImage() const noexcept { return strip.getImage(); }
    const FilmStrip& getFilmStrip() const noexcept { return strip; }
    int getFramesNum() const noexcept { return framesNum; }
    int getFrameWidth() const noexcept { return width; }
    int getFrameHeight() const noexcept { return height; }
    juce::Rectangle<int> getSkinBounds() const noexcept { return { left, top, width, height }; }

    /** The first child element with the tag, compared ignoring case as everywhere in a skin. */
    static const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag);

protected:
    int framesNum = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;

private:
    void setFrameSize (int newWidth, int newHeight);

    FilmStrip strip;

    JUCE_DECLARE_NON_COPYABLE (BaseGFXController)
};
