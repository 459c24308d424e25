/*
 * A minus-sign cell that uses NumericDisplayDigit's lit rule and painting. It shows frame 1 or "-"
 * only when it is lit and negative, and frame 0 otherwise.
 */
#include "skin/NumericDisplaySign.h"
#include "skin/NumericDisplayDigit.h"

using namespace juce;

NumericDisplaySign::NumericDisplaySign (const Image& strip, int cellWidth, int cellHeight)
    : image (strip)
{
    setInterceptsMouseClicks (false, false);
    setSize (cellWidth, cellHeight);
}

void NumericDisplaySign::setNegative (bool shouldBeNegative)
{
    if (shouldBeNegative != negative)
    {
        negative = shouldBeNegative;
        repaint();
    }
}

void NumericDisplaySign::paint (Graphics& g)
{
    const bool lit = NumericDisplayDigit::isLit (*this, *this);
    NumericDisplayDigit::paintCell (g, *this, image, lit, lit && negative ? 1 : 0, negative ? "-" : "");
}
