#pragma once

#include "core/binding/ParameterController.h"
#include "skin/FilmStrip.h"
#include "widgets/FloatingComponentOwner.h"

class SkinSource;

/** The skin's picture choice for an enumeration parameter: it shows the strip's frame of the
    current item, and a click opens a floating picker with one tile per frame. */
class ImageComboBox : public juce::Component,
                      public ParameterController,
                      public FloatingComponentOwner
{
public:
    class Picker;

    /** Where the picker opens: centred on the box, or with one tile's picture over the box. */
    enum PickerPlacement
    {
        centred = 0,
        tileAligned = 1
    };

    explicit ImageComboBox (const juce::String& name = {});
    ~ImageComboBox() override;

    /** Reads the element as the panel hands it over ("pos", "size", "gfx", "picker", "param";
        child types compared with case). */
    void configure (const juce::ValueTree& element, SkinSource& source);

    /** Takes the strip (a zero frame count or an invalid image keeps the old one); with resize
        the box takes the frame size. */
    void setImage (const juce::Image& image, int frameCount, bool resize);
    const FilmStrip& getFilmStrip() const noexcept { return filmStrip; }

    /** Tiles per row of the picker; 0 puts all frames in one row. */
    void setTilesInRow (int tiles) noexcept { tilesInRow = tiles; }
    int getTilesInRow() const noexcept { return tilesInRow; }

    /** With values shown the picker names the item under the mouse. */
    void setShowValues (bool show) noexcept { showValues = show; }
    bool getShowValues() const noexcept { return showValues; }

    void setPickerPlacement (int mode, int xOffset, int yOffset, int tile) noexcept;
    int getPickerPlacementMode() const noexcept { return placementMode; }
    juce::Point<int> getPickerOffset() const noexcept { return { placementX, placementY }; }
    int getPickerTile() const noexcept { return placementTile; }

    int getCurrentIndex() const noexcept { return currentIndex; }
    /** The open picker, or null. */
    Picker* getPicker() const noexcept { return picker.get(); }

    /** Opens the picker where the placement says; nothing for a strip without frames. */
    void showPicker();
    /** Where the picker's top-left lies, in the box's coordinates. */
    juce::Point<int> getPickerPosition() const;

    bool acceptsParameter (Parameter*) override;
    void parameterValueChanged (Parameter*) override;
    void floatingComponentClosed (juce::Component* floating, juce::Component* clicked) override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    FilmStrip filmStrip;
    int currentIndex = 0;
    std::unique_ptr<Picker> picker;
    int placementMode = centred;
    int placementTile = 0;
    int placementX = 0, placementY = 0;
    int tilesInRow = 0;
    int tileBorder = 1;
    bool showValues = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageComboBox)
};
