/*
 * A label that can size its width to its text. It paints through drawHardLabel when the
 * look-and-feel implements HardLabel::LookAndFeelMethods, and through the ordinary drawLabel
 * otherwise.
 */
#include "widgets/HardLabel.h"

using namespace juce;

HardLabel::HardLabel (const String& nameOfComponent, const String& labelText)
    : Label (nameOfComponent, labelText)
{
}

void HardLabel::changeWidthToFitText (int height)
{
    if (height < 0)
        height = getHeight();

    const auto borderSize = getBorderSize();
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    // Text 50 px wide with borders of 5 and 5 gives a width of 60.
    const int width = labelFont.getStringWidth (getText())
                      + borderSize.getLeft() + borderSize.getRight();
    setSize (width, height);
}

void HardLabel::paint (Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawHardLabel (g, *this);
    else
        getLookAndFeel().drawLabel (g, *this);
}
