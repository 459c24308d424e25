/*
 * Draws text in a bitmap font of stacked glyph rows, taken from a linked parameter or from code,
 * and lets the user edit it in place. The upper half of the font picture holds one glyph per
 * character from firstASCII upward, and the lower half the same glyphs with the caret look. A
 * caret row is therefore the glyph row plus the glyph count. A click gives the display the focus
 * and starts editing; keys move a caret that blinks on the timer, and the scroll keeps it in view.
 * Return or Escape end the edit and hand the focus on.
 */
#include "skin/GFXDisplay.h"
#include "skin/SkinLimits.h"
#include "skin/SkinSource.h"

using namespace juce;

namespace
{
const int backgroundColourId = 0x1000200;
const int caretColourId = 0x1000204;
}

GFXDisplay::GFXDisplay (const String& name)
    : Component (name)
{
    setColour (backgroundColourId, Colours::transparentBlack);
    setWantsKeyboardFocus (false);
    // Runs from construction, but the callback blinks only while the display has the focus.
    startTimer (250);
}

GFXDisplay::~GFXDisplay()
{
    stopTimer();
}

void GFXDisplay::configure (const XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    text = element.getStringAttribute ("name");
    // A missing attribute reads as hex 0, which is fully transparent black.
    setColour (caretColourId, Colour ((uint32) element.getStringAttribute ("caretColour", "0").getHexValue32()));
    setColour (backgroundColourId, Colour ((uint32) element.getStringAttribute ("backgroundColour", "0").getHexValue32()));

    // A display that draws over nothing must not claim to hide what lies behind it.
    setOpaque (findColour (backgroundColourId).isOpaque());
    setEnabled (element.getStringAttribute ("readonly") != "yes");

    for (auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();

        if (tag.equalsIgnoreCase ("gfx"))
        {
            auto image = source.loadImage (child->getStringAttribute ("resource"));

            if (image.isValid())
                fontImage = image;

            fontHeight = child->getIntAttribute ("fontHeight", 0);

            const auto first = child->getStringAttribute ("firstASCII", " ");

            if (first.isNotEmpty())
                firstASCII = (int) first[0];
        }
        else if (tag.equalsIgnoreCase ("pos"))
        {
            setTopLeftPosition (SkinLimits::position (*child));
        }
        else if (tag.equalsIgnoreCase ("size"))
        {
            const auto size = SkinLimits::size (*child);
            setSize (size.x, size.y);
        }
    }

    updateGlyphMetrics();
    repaint();
}

void GFXDisplay::setFont (const Image& image, int glyphHeight, int firstCharacter)
{
    fontImage = image;
    fontHeight = glyphHeight;
    firstASCII = firstCharacter;
    updateGlyphMetrics();
    repaint();
}

void GFXDisplay::updateGlyphMetrics()
{
    if (! fontImage.isValid())
        return;

    // Without a glyph height the whole picture is one glyph for one character.
    if (fontHeight < 1)
    {
        glyphWidth = fontImage.getWidth();
        lastASCII = firstASCII;
        glyphCount = 1;
        return;
    }

    // Halving the image rather than doubling the glyph height: a skin's height may be any int.
    const int glyphsInHalf = fontImage.getHeight() / 2 / fontHeight;

    // Without room for a glyph and its caret look there is nothing to draw from: no font.
    if (glyphsInHalf < 1)
    {
        fontImage = {};
        glyphCount = 0;
        return;
    }

    glyphWidth = fontImage.getWidth();
    lastASCII = firstASCII + glyphsInHalf - 1;
    glyphCount = lastASCII + 1 - firstASCII;
}

void GFXDisplay::parameterValueChanged (Parameter* parameter)
{
    text = parameter->getText();
    repaint();
}

void GFXDisplay::setText (const String& newText)
{
    text = newText;
    repaint();
}

int GFXDisplay::getVisibleCells() const noexcept
{
    // A 100-pixel display with 8-pixel glyphs shows 12 cells.
    return glyphWidth > 0 ? getWidth() / glyphWidth : 0;
}

void GFXDisplay::paint (Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    if (! fontImage.isValid())
    {
        g.setColour (Colours::black);
        g.drawText (text, getLocalBounds(), Justification::centredLeft, true);
        return;
    }

    if (glyphWidth < 1 || fontHeight < 1)
        return;

    // Centres the run: the 4 leftover pixels of 100 with 8-pixel glyphs become a 2-pixel margin on
    // each side.
    const int runStart = (getWidth() % glyphWidth) / 2;
    const int cells = getVisibleCells();
    const int y = (getHeight() - fontHeight) / 2;
    // Holds a text index, compared below with scroll plus cell; -1 matches none.
    const int caretCell = (hasKeyboardFocus (false) && caretVisible) ? caret : -1;

    // Only the cells in the clip: a skin may make a display far wider than any screen.
    const auto clip = g.getClipBounds();
    const int firstCell = jlimit (0, cells, (clip.getX() - runStart) / glyphWidth);
    // With a clip from 30 to 60, a 2-pixel margin and 8-pixel glyphs, cells 3 to 7 are drawn.
    const int endCell = jlimit (0, cells, (clip.getRight() - runStart) / glyphWidth + 1);

    for (int cell = firstCell; cell < endCell; ++cell)
    {
        const int i = scroll + cell;
        const juce_wchar character = (i >= 0 && i < text.length()) ? text[i] : ' ';
        // Characters outside the font show its first or last glyph.
        const int code = jlimit (firstASCII, lastASCII, (int) (int8) character);
        const int row = code - firstASCII + (i == caretCell ? glyphCount : 0);

        g.drawImage (fontImage, runStart + cell * glyphWidth, y, glyphWidth, fontHeight,
                     0, row * fontHeight, glyphWidth, fontHeight);
    }
}

void GFXDisplay::mouseDown (const MouseEvent& e)
{
    // Shift and the right button belong to the editor (reset, parameter information).
    if (! isEnabled() || e.mods.isShiftDown() || e.mods.isPopupMenu())
        return;

    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
}

void GFXDisplay::focusGained (FocusChangeType cause)
{
    // Focus reached by traversal rather than directly is passed on, so only a click starts an
    // edit.
    if (cause != focusChangedDirectly)
    {
        moveKeyboardFocusToSibling (true);
        return;
    }

    editing = true;
    scroll = 0;
    caret = text.length();
    caretVisible = true;
    updateScroll();
    startTimer (500);
    textBeforeEdit = text;
    repaint();
}

void GFXDisplay::focusLost (FocusChangeType)
{
    endEdit();
}

void GFXDisplay::endEdit()
{
    editing = false;
    caret = 0;
    scroll = 0;
    updateScroll();
    stopTimer();
    setWantsKeyboardFocus (false);

    // Only a display that still holds the focus hands it on; one that lost it to a click
    // elsewhere must not take it back from there.
    if (hasKeyboardFocus (false))
    {
        moveKeyboardFocusToSibling (true);

        // No sibling took the focus, so it is given away rather than kept.
        if (hasKeyboardFocus (false))
            giveAwayKeyboardFocus();
    }

    repaint();
}

bool GFXDisplay::keyPressed (const KeyPress& key)
{
    if (! editing)
        return false;

    const int code = key.getKeyCode();

    if (code == KeyPress::returnKey)
    {
        endEdit();
        return true;
    }

    if (code == KeyPress::escapeKey)
    {
        // Escape restores the text from before the edit, while Return keeps the edited text.
        text = textBeforeEdit;
        endEdit();
        return true;
    }

    if (code == KeyPress::backspaceKey)
    {
        if (caret > 0)
            text = text.substring (0, caret - 1) + text.substring (caret);

        // The caret may go to -1 at the start; the clamp after the keys brings it back to 0.
        --caret;
    }
    else if (code == KeyPress::deleteKey)
    {
        if (caret >= 0 && caret < text.length())
            text = text.substring (0, caret) + text.substring (caret + 1);
    }
    else if (code == KeyPress::homeKey)
    {
        caret = 0;
    }
    else if (code == KeyPress::endKey)
    {
        caret = text.length();
    }
    else if (code == KeyPress::leftKey)
    {
        --caret;
    }
    else if (code == KeyPress::rightKey)
    {
        ++caret;
    }
    else
    {
        // The character typed, not the key's code: the framework gives letter keys their
        // capital's code whatever the case typed.
        const auto character = (int) key.getTextCharacter();

        // Only characters the font has can be typed.
        if (character >= firstASCII && character <= lastASCII)
        {
            text = text.substring (0, caret) + String::charToString ((juce_wchar) character) + text.substring (caret);
            ++caret;
        }
    }

    caret = jlimit (0, text.length(), caret);
    updateScroll();
    // Shows the caret at once after a key and restarts its blink.
    restartCaret();
    repaint();
    return true;
}

void GFXDisplay::restartCaret()
{
    startTimer (500);
    caretVisible = true;
}

void GFXDisplay::updateScroll()
{
    const int visible = getVisibleCells();

    // With 10 cells and the caret at the end of 12 characters, scroll becomes 3 and the caret sits
    // in the last cell. With more text after the caret, scroll becomes 4 so the next character
    // stays in view.
    if (scroll + visible - 1 <= caret)
        scroll = caret - visible + 1 + (caret < text.length() ? 1 : 0);

    // Keeps one character left of the caret in view: caret 3 with scroll 5 gives scroll 2.
    if (scroll >= caret)
        scroll = caret > 0 ? caret - 1 : 0;
}

void GFXDisplay::timerCallback()
{
    if (hasKeyboardFocus (false))
    {
        caretVisible = ! caretVisible;
        repaint();
    }
}

void GFXDisplay::enablementChanged()
{
    repaint();
}
