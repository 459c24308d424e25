#pragma once

#include "core/binding/GUIController.h"
#include <juce_gui_basics/juce_gui_basics.h>

class SkinSource;

/** A line of text in a bitmap font from the skin, usually a parameter's value text, which the
    user can edit in place with a blinking block caret.

    The font strip holds glyph cells as wide as the image and `fontHeight` high, stacked from
    `firstASCII` on; below them the same glyphs again in their caret look.
*/
class GFXDisplay : public GUIController,
                   public juce::Component,
                   private juce::Timer
{
public:
    explicit GFXDisplay (const juce::String& name = {});
    ~GFXDisplay() override;

    using GUIController::configure;
    /** Reads the text, colours, "readonly", the font strip, "pos" and "size". */
    void configure (const juce::XmlElement& element, SkinSource& source);

    void parameterValueChanged (Parameter*) override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Sets the glyph strip; an image too short for one glyph and its caret look counts as none. */
    void setFont (const juce::Image& image, int glyphHeight, int firstCharacter);

    /** How many glyph cells fit across the display. */
    int getVisibleCells() const noexcept;

    bool hasFont() const noexcept { return fontImage.isValid(); }
    int getFirstASCII() const noexcept { return firstASCII; }
    int getLastASCII() const noexcept { return lastASCII; }
    int getGlyphCount() const noexcept { return glyphCount; }
    int getCaret() const noexcept { return caret; }
    int getScroll() const noexcept { return scroll; }
    bool isEditing() const noexcept { return editing; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress&) override;
    void enablementChanged() override;

private:
    void timerCallback() override;
    void updateGlyphMetrics();
    void updateScroll();
    void endEdit();
    void restartCaret();

    juce::Image fontImage;
    int glyphWidth = 8;
    int fontHeight = 0;
    int firstASCII = 32;
    int lastASCII = 160;
    int glyphCount = 0;
    bool caretVisible = false;
    int caret = 0;
    int scroll = 0;
    bool editing = false;
    juce::String text, textBeforeEdit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXDisplay)
};
