/*
 * Shows an enumeration parameter as one frame of a film strip and lets the user pick another from
 * a floating grid of tiles. configure reads the skin's value-tree children in order, and
 * parameterValueChanged stores the item index that paint uses as the frame. A left click builds a
 * fresh picker from the strip, the parameter and the tile settings, then hands it to
 * FloatingComponentHost at getPickerPosition. The picker is dropped when the host reports it
 * closed, when showing fails, or in the destructor.
 */
#include "skin/ImageComboBox.h"
#include "skin/ImageComboBoxPicker.h"
#include "skin/ImageComboBoxPickerTile.h"
#include "skin/SkinLimits.h"
#include "skin/SkinSource.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/ParameterManager.h"

using namespace juce;

ImageComboBox::ImageComboBox (const String& name)
    : Component (name)
{
}

ImageComboBox::~ImageComboBox()
{
    // The host must not be left holding a picker, or an owner, that is gone.
    if (picker != nullptr)
        FloatingComponentHost::hide (this, picker.get());
}

void ImageComboBox::configure (const ValueTree& element, SkinSource& source)
{
    // Children apply in document order, so a "gfx" after "size" replaces that size with the frame
    // size.
    for (const auto& child : element)
    {
        const auto type = child.getType().toString();

        if (type == "pos")
        {
            setTopLeftPosition (SkinLimits::coordinate (child.getProperty ("left", 0)),
                                SkinLimits::coordinate (child.getProperty ("top", 0)));
        }
        else if (type == "size")
        {
            setSize (SkinLimits::side (child.getProperty ("width", 0)), SkinLimits::side (child.getProperty ("height", 0)));
        }
        else if (type == "gfx")
        {
            setImage (source.loadImage (child.getProperty ("resource").toString()),
                      child.getProperty ("framesNum", 1), true);
        }
        else if (type == "picker")
        {
            if (child.hasProperty ("tilesInRow"))
                setTilesInRow (child.getProperty ("tilesInRow"));

            const auto justification = child.getProperty ("justification").toString();
            const int xOffset = child.getProperty ("xOfs", 0);
            const int yOffset = child.getProperty ("yOfs", 0);

            // Any other justification falls back to centred and drops the offsets; for example,
            // xOfs 5 is then ignored.
            if (justification == "centred")
                setPickerPlacement (centred, xOffset, yOffset, 0);
            else if (justification == "tileAligned")
                setPickerPlacement (tileAligned, xOffset, yOffset, child.getProperty ("tile", 0));
            else
                setPickerPlacement (centred, 0, 0, 0);

            const auto values = child.getProperty ("values").toString();
            // A missing property shows values, as do "on" and "1"; any other text hides them.
            setShowValues (values.isEmpty() || values == "on" || values == "1");
        }
        else if (type == "param")
        {
            // Without a parameter manager the element binds nothing.
            if (auto* manager = source.getParameterManager())
                addParameter (manager->findParameterByName (child.getProperty ("name").toString()));
        }
    }
}

void ImageComboBox::setImage (const Image& image, int frameCount, bool resize)
{
    filmStrip.setImage (image, frameCount);

    if (filmStrip.hasImage() && resize)
        setSize (filmStrip.getFrameWidth(), filmStrip.getFrameHeight());
}

void ImageComboBox::setPickerPlacement (int mode, int xOffset, int yOffset, int tile) noexcept
{
    placementMode = mode;
    placementX = xOffset;
    placementY = yOffset;
    placementTile = tile;
}

bool ImageComboBox::acceptsParameter (Parameter* parameter)
{
    return dynamic_cast<EnumParameter*> (parameter) != nullptr;
}

void ImageComboBox::parameterValueChanged (Parameter* parameter)
{
    // The integer value is used directly as the frame index in paint.
    currentIndex = parameter->getIntValue();
    repaint();
}

void ImageComboBox::mouseDown (const MouseEvent& e)
{
    // Shift and the right button belong to the editor (reset, parameter information).
    if (e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu() && ! e.mods.isShiftDown())
        showPicker();
}

void ImageComboBox::showPicker()
{
    if (filmStrip.getNumFrames() < 1)
        return;

    // A picker that is already open is taken from the host before the new one replaces it.
    if (picker != nullptr)
        FloatingComponentHost::hide (this, picker.get());

    picker = std::make_unique<Picker> (filmStrip, dynamic_cast<EnumParameter*> (getParameter()), tileBorder,
                                       tilesInRow, showValues);

    // If the host refuses the picker, it is destroyed at once and getPicker returns null.
    if (! FloatingComponentHost::show (this, picker.get(), getPickerPosition(), this, this))
        picker.reset();
}

Point<int> ImageComboBox::getPickerPosition() const
{
    if (picker == nullptr)
        return {};

    if (placementMode == tileAligned)
    {
        Point<int> tile;

        if (auto* t = picker->getTile (placementTile))
            tile = t->getPosition();

        // Places the chosen tile's picture over the box. A tile at (40, 20) with border 1 and zero
        // offsets gives (-41, -21); a missing tile counts as (0, 0).
        return { -(tile.x + tileBorder) + placementX, -(tile.y + tileBorder) + placementY };
    }

    // For example, a 30-wide box and a 100-wide picker give x = 15 - 50 = -35, plus the offset.
    if (placementMode == centred)
        return { getWidth() / 2 - picker->getWidth() / 2 + placementX,
                 getHeight() / 2 - picker->getHeight() / 2 + placementY };

    return {};
}

void ImageComboBox::floatingComponentClosed (Component* floating, Component*)
{
    if (floating != nullptr && floating == picker.get())
        picker.reset();
}

void ImageComboBox::paint (Graphics& g)
{
    if (filmStrip.hasImage())
        filmStrip.drawFrame (g, 0, 0, currentIndex);
}
