#pragma once

#include "skin/choosers/ImageComboBox.h"
#include "widgets/InheritedLookAndFeel.h"

class EnumParameter;

/** The floating grid of an image combo box: one tile per frame of the strip, the current item
    ringed in orange, and, with values shown, the item under the mouse named in a bubble.
    A press on a tile sets the parameter to that item and closes the picker. */
class ImageComboBox::Picker : public juce::Component
{
public:
    class Tile;

    Picker (const FilmStrip& strip, EnumParameter* parameter, int tileBorder, int tilesInRow, bool showValues);
    ~Picker() override;

    int getNumTiles() const noexcept { return tiles.size(); }
    Tile* getTile (int index) const noexcept { return tiles[index]; }
    /** The tile of the parameter's item; -1 when there is none. */
    int getHighlightedIndex() const noexcept { return highlightedIndex; }
    int getHoverIndex() const noexcept { return hoverIndex; }
    juce::Point<int> getHoverAnchor() const noexcept { return hoverAnchor; }
    /** The value bubble's x for the hovered tile, from the label font's text width. */
    int getBubbleX() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    InheritedLookAndFeel look;
    int tileIndexOf (juce::Component* c) const;
    juce::String hoverText() const;

    const FilmStrip& filmStrip;
    EnumParameter* const parameter;
    juce::Rectangle<int> highlightedTile;
    int highlightedIndex = -1;
    int hoverIndex = -1;
    juce::Point<int> hoverAnchor;
    juce::OwnedArray<Tile> tiles;
    juce::Font labelFont;
    std::unique_ptr<juce::Drawable> headerIcon;
    juce::Label title;
    const bool showValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Picker)
};
