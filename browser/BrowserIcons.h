#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The browser's pictures, drawn in black on a 16 x 16 grid so that buttons can recolour them. */
namespace BrowserIcons
{
enum Id
{
    expandOff,      ///< panel collapsed: an arrow pointing right
    expandOn,       ///< panel open: an arrow pointing left
    filterOff,
    filterOn,
    moveLeft,
    moveRight,
    plus,
    changeMarker,
    user,
    factory,
    editMode,
    deleteItems,
    exportItems,
    importItems,
    autoplay,
    tags
};

/** A new drawable of the picture. */
std::unique_ptr<juce::Drawable> create (Id id);

/** A copy of the drawable with black replaced by the colour. */
std::unique_ptr<juce::Drawable> recoloured (Id id, juce::Colour colour);

/** Gives a drawable button its normal picture and a hover and pressed variant in grey level 0.9,
    on a transparent background. */
void setButtonImages (juce::DrawableButton& button, Id normal, juce::Colour hoverColour = juce::Colour::greyLevel (0.9f));

/** Like setButtonImages, with separate pictures for the off and on states of a toggling button. */
void setToggleButtonImages (juce::DrawableButton& button, Id off, Id on,
                            juce::Colour hoverColour = juce::Colour::greyLevel (0.9f));
}
