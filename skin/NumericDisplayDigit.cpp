/*
 * A digit cell that draws one frame of a vertical film strip, or the digit as text when it has no
 * strip. isLit and paintCell are static so that the sign cell shares the same lit rule and
 * painting.
 */
#include "skin/NumericDisplayDigit.h"

using namespace juce;

NumericDisplayDigit::NumericDisplayDigit (const Image& strip, int cellWidth, int cellHeight)
    : image (strip)
{
    setInterceptsMouseClicks (false, false);
    setSize (cellWidth, cellHeight);
}

bool NumericDisplayDigit::isLit (const Component& cell, const BlinkingComponent& blinking)
{
    // A cell that is not blinking follows its enablement alone; a blinking one is dark in its off
    // phase.
    return cell.isEnabled() && (! blinking.isBlinking() || blinking.isBlinkOn());
}

void NumericDisplayDigit::setDigit (int newDigit, bool shouldBeBlank)
{
    if (newDigit != digit || shouldBeBlank != blank)
    {
        digit = newDigit;
        blank = shouldBeBlank;
        repaint();
    }
}

void NumericDisplayDigit::paint (Graphics& g)
{
    const bool lit = isLit (*this, *this);
    // Digit d uses frame d + 1, and a blank or unlit cell uses frame 0: a lit 7 uses frame 8. A
    // blank cell passes empty text, so the fallback draws no character.
    paintCell (g, *this, image, lit, lit && ! blank ? digit + 1 : 0, blank ? String() : String (digit));
}

void NumericDisplayDigit::paintCell (Graphics& g, const Component& cell, const Image& strip, bool lit, int frame,
                                     const String& text)
{
    const int w = cell.getWidth(), h = cell.getHeight();

    if (strip.isValid())
    {
        // Frames are stacked vertically at the cell's height, so frame f is read from y = f * h.
        g.drawImage (strip, 0, 0, w, h, 0, frame * h, w, h);
        return;
    }

    g.fillAll (lit ? Colours::white : Colours::black);

    if (lit && text.isNotEmpty())
    {
        g.setColour (Colours::black);
        g.setFont ((float) h);
        g.drawFittedText (text, cell.getLocalBounds(), Justification::centred, 1);
    }
}
