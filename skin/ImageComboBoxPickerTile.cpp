/*
 * Wraps one strip frame in an image button framed by a border: the button sits inset by the border
 * width, and the tile is the button's size plus the border on each side.
 */
#include "skin/ImageComboBoxPickerTile.h"

using namespace juce;

ImageComboBox::Picker::Tile::Tile (const Image& frame, int borderWidth)
    : border (borderWidth)
{
    button.setImages (true, false, true,
                      frame, 1.0f, Colours::transparentBlack,
                      frame, 1.0f, Colours::white.withAlpha (0.2f),
                      {}, 1.0f, Colours::transparentBlack);
    button.setTopLeftPosition (border, border);
    addAndMakeVisible (button);
    setSize (button.getWidth() + 2 * border, button.getHeight() + 2 * border);
}

void ImageComboBox::Picker::Tile::paint (Graphics& g)
{
    g.setColour (Colours::black);
    g.drawRect (getLocalBounds(), border);
}
