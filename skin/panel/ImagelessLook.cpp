/*
 * Paints the fallback look of a skin control without a picture: a one-pixel grey outline and two
 * 13-point captions.
 */
#include "skin/panel/ImagelessLook.h"
#include "widgets/DefaultLookAndFeel.h"

void ImagelessLook::drawOutline (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour::greyLevel (0.7f));
    g.drawRect (area, 1);
}

void ImagelessLook::drawCaptions (juce::Graphics& g, juce::Rectangle<int> area,
                                  const juce::String& top, const juce::String& bottom)
{
    g.setColour (juce::Colours::black);
    g.setFont (DefaultLookAndFeel::getDefaultFont().withHeight (13.0f));
    // drawFittedText squeezes or cuts text that needs more than two lines.
    g.drawFittedText (top, area, juce::Justification::centredTop, 2);
    g.drawFittedText (bottom, area, juce::Justification::centredBottom, 2);
}
