/*
 * Implements the popup grid that shows each frame of a film strip as a tile. A click on a tile
 * sets the enum parameter to that tile's index in one gesture and hides the picker. Each tile
 * sends its mouse events to the picker, which maps them back to an index with tileIndexOf.
 * Hovering records a bubble anchor, and paintOverChildren draws the current-value outline and the
 * item-name bubble over the tiles.
 */
#include "skin/choosers/ImageComboBoxPicker.h"
#include "skin/choosers/ImageComboBoxPickerTile.h"
#include "core/parameters/EnumParameter.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
const int gridIconId = 27;
const int tileGap = 4;
const Point<int> firstTile { 5, 29 };
}

ImageComboBox::Picker::Picker (const FilmStrip& strip, EnumParameter* parameterToSet, int tileBorder,
                               int tilesInRow, bool shouldShowValues)
    : filmStrip (strip),
      parameter (parameterToSet),
      showValues (shouldShowValues)
{
    const int frames = filmStrip.getNumFrames();
    // More tiles per row than frames would only widen the picker with empty space (and, for a
    // skin's huge number, overflow its width).
    const int perRow = tilesInRow < 1 ? frames : jmin (tilesInRow, frames);

    headerIcon = DefaultLookAndFeel::getIconDrawable (gridIconId);

    if (headerIcon != nullptr)
    {
        headerIcon->replaceColour (Colours::black, Colours::white);
        headerIcon->setTransformToFit ({ 3.0f, 3.0f, 24.0f, 24.0f }, RectanglePlacement::stretchToFit);
        // The icon and the title take no clicks, so a press on them reaches the picker, where
        // tileIndexOf gives -1 and the press is ignored.
        headerIcon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*headerIcon);
    }

    if (parameter != nullptr)
    {
        title.setText (parameter->getName(), dontSendNotification);
        title.setColour (Label::textColourId, Colours::white);
        title.setJustificationType (Justification::left);
        title.setBounds (24, 4, 140, 20);
        title.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (title);
    }

    auto position = firstTile;

    for (int i = 0; i < frames; ++i)
    {
        auto* tile = tiles.add (new Tile (filmStrip.getFrameImage (i), tileBorder));
        tile->setTopLeftPosition (position);
        tile->addMouseListener (this, true);
        addAndMakeVisible (tile);

        // Tiles advance by their width plus the 4 px gap, so 32 px tiles start at x 5, 41, 77 and
        // so on. After each perRow-th tile, the next row starts below that tile.
        position.x += tile->getWidth() + tileGap;

        if ((i + 1) % perRow == 0)
            position = { firstTile.x, position.y + tile->getHeight() + tileGap };
    }

    if (parameter != nullptr)
    {
        // A value outside 0 to frames - 1 highlights no tile.
        highlightedIndex = isPositiveAndBelow (parameter->getIntValue(), frames) ? parameter->getIntValue() : -1;

        if (highlightedIndex >= 0)
            highlightedTile = tiles[highlightedIndex]->getBounds();
    }

    const int tileWidth = frames > 0 ? tiles[0]->getWidth() : 0;
    const int tileHeight = frames > 0 ? tiles[0]->getHeight() : 0;
    const int rows = perRow > 0 ? (frames + perRow - 1) / perRow : 0;
    // The size assumes every tile matches the first: 4 tiles of 32 px per row give 4 × 36 + 6 =
    // 150 px wide. The extra 24 px of height with values equals the bubble's 6 px drop plus its 18
    // px height.
    setSize (tileWidth * perRow + tileGap * perRow + 6, (showValues ? 54 : 30) + rows * (tileHeight + tileGap));

    labelFont = getLookAndFeel().getLabelFont (title);
}

ImageComboBox::Picker::~Picker()
{
    for (auto* tile : tiles)
        tile->removeMouseListener (this);
}

int ImageComboBox::Picker::tileIndexOf (Component* c) const
{
    // Walks up from the event's component to the picker, so events on a tile's children still find
    // the tile; anything else gives -1.
    for (; c != nullptr && c != this; c = c->getParentComponent())
        if (auto* tile = dynamic_cast<Tile*> (c))
            return tiles.indexOf (tile);

    return -1;
}

void ImageComboBox::Picker::mouseEnter (const MouseEvent& e)
{
    const int index = tileIndexOf (e.eventComponent);

    // Repeated enters on the same tile cause no repaint.
    if (index < 0 || index == hoverIndex)
        return;

    const auto tileBounds = tiles[index]->getBounds();
    hoverIndex = index;
    hoverAnchor = { tileBounds.getX() + tileBounds.getWidth() / 2, tileBounds.getBottom() };
    repaint();
}

void ImageComboBox::Picker::mouseExit (const MouseEvent& e)
{
    // Leaving any tile clears the hover, and entering the next tile sets it again.
    if (tileIndexOf (e.eventComponent) < 0 || hoverIndex < 0)
        return;

    hoverIndex = -1;
    hoverAnchor = {};
    repaint();
}

void ImageComboBox::Picker::mouseDown (const MouseEvent& e)
{
    const int index = tileIndexOf (e.eventComponent);

    if (index < 0)
        return;

    if (parameter != nullptr)
    {
        // One edit for the host, as any other change the user makes.
        parameter->beginChangeGesture();
        parameter->setIntValue (index, true);
        parameter->endChangeGesture();
    }

    // The owner deletes the picker while it closes: nothing may touch it after this.
    FloatingComponentHost::hide (this, this);
}

String ImageComboBox::Picker::hoverText() const
{
    if (parameter == nullptr)
        return {};

    return parameter->getItems()[hoverIndex];
}

int ImageComboBox::Picker::getBubbleX() const
{
    const int textWidth = labelFont.getStringWidth (hoverText());
    const int centredX = hoverAnchor.x - textWidth / 2 - 5;

    // The bubble is textWidth + 10 wide, centred on the anchor and kept 5 px from the edges. In a
    // 150 px picker, 60 px of text at anchor 140 centres at 105 but is moved to 150 - 5 - 70 = 75.
    if (centredX < 5)
        return 5;

    return jmin (centredX, getWidth() - 5 - (textWidth + 10));
}

void ImageComboBox::Picker::paint (Graphics& g)
{
    g.fillAll (Colour (0xff3b3b3b));
    g.setColour (Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void ImageComboBox::Picker::paintOverChildren (Graphics& g)
{
    // Drawn over the children so the tiles cannot cover the outline, which sits one pixel outside
    // the highlighted tile.
    if (highlightedIndex >= 0)
    {
        g.setColour (Colour (0xffff8000));
        g.drawRoundedRectangle (highlightedTile.expanded (1).toFloat(), 1.5f, 2.0f);
    }

    if (! showValues || hoverIndex < 0)
        return;

    const auto text = hoverText();

    if (text.isEmpty())
        return;

    const int textWidth = labelFont.getStringWidth (text);
    const int bubbleX = getBubbleX();
    const auto anchor = hoverAnchor.toFloat();

    Path pointer;
    pointer.addTriangle (anchor.x, anchor.y + 0.5f, anchor.x - 3.5f, anchor.y + 6.5f, anchor.x + 3.5f, anchor.y + 6.5f);
    g.setColour (Colours::white);
    g.fillPath (pointer);
    g.fillRoundedRectangle ((float) bubbleX, anchor.y + 6.0f, (float) (textWidth + 10), 18.0f, 1.0f);

    g.setColour (Colours::black);
    g.setFont (labelFont);
    g.drawText (text, bubbleX + 5, hoverAnchor.y + 6, textWidth, 18, Justification::centredLeft, true);
}

void ImageComboBox::Picker::parentHierarchyChanged()
{
    if (look.changed (*this))
        lookAndFeelChanged();
}

void ImageComboBox::Picker::lookAndFeelChanged()
{
    look.changed (*this);
    // Keeps the bubble's font the same as the title's label font under the current look.
    labelFont = getLookAndFeel().getLabelFont (title);
    title.setFont (labelFont);
}
