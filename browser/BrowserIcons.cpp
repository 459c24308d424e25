/*
 * Supplies the browser's button pictures as SVG text and turns them into JUCE drawables. svgOf
 * maps each Id to its SVG, create parses it through the look-and-feel's SVG loader, and recoloured
 * swaps the black fill for another colour. setToggleButtonImages builds a plain and a recoloured
 * hover copy of the off and on pictures and hands all four to a DrawableButton. No state is kept
 * between calls, so each call parses its SVG afresh.
 */
#include "browser/BrowserIcons.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace BrowserIcons
{
namespace
{
// Every picture uses a 16 x 16 viewBox and pure black fill or stroke, because recoloured replaces
// exactly Colours::black; a new icon drawn in any other colour would not pick up the hover colour.
const char* svgOf (Id id)
{
    switch (id)
    {
        case expandOff:    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M6 3 L11 8 L6 13 Z" fill="#000"/></svg>)";
        case expandOn:     return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M10 3 L5 8 L10 13 Z" fill="#000"/></svg>)";
        case filterOff:    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="5" fill="none" stroke="#000" stroke-width="1.6"/></svg>)";
        case filterOn:     return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M3 4 L13 4 L9 9 L9 13 L7 12 L7 9 Z" fill="#000"/></svg>)";
        case moveLeft:     return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M10 4 L5 8 L10 12 Z" fill="#000"/></svg>)";
        case moveRight:    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M6 4 L11 8 L6 12 Z" fill="#000"/></svg>)";
        case plus:         return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M7 3 H9 V7 H13 V9 H9 V13 H7 V9 H3 V7 H7 Z" fill="#000"/></svg>)";
        case changeMarker: return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="4" fill="#000"/></svg>)";
        case user:         return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="5" r="3" fill="#000"/><path d="M2 15 C2 10 14 10 14 15 Z" fill="#000"/></svg>)";
        case factory:      return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 15 V7 L5 9 V7 L9 9 V7 L13 9 V2 H15 V15 Z" fill="#000"/></svg>)";
        case editMode:     return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 14 L3 10 L11 2 L14 5 L6 13 Z" fill="#000"/></svg>)";
        case deleteItems:  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M3 4 H13 V5 H12 L11 15 H5 L4 5 H3 Z M6 2 H10 V3 H6 Z" fill="#000"/></svg>)";
        case exportItems:  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 1 L12 5 H9 V10 H7 V5 H4 Z M2 11 H4 V13 H12 V11 H14 V15 H2 Z" fill="#000"/></svg>)";
        case importItems:  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M7 1 H9 V6 H12 L8 10 L4 6 H7 Z M2 11 H4 V13 H12 V11 H14 V15 H2 Z" fill="#000"/></svg>)";
        case autoplay:     return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4 2 L13 8 L4 14 Z" fill="#000"/></svg>)";
        case tags:         return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 2 H8 L15 9 L9 15 L1 8 Z M4 4 A1.5 1.5 0 1 0 4 7 A1.5 1.5 0 1 0 4 4 Z" fill="#000" fill-rule="evenodd"/></svg>)";
    }
    // Reached only for a value outside the enum, since each enumerator returns inside the switch.
    return "";
}
}

std::unique_ptr<Drawable> create (Id id)
{
    // Parses anew on every call, so each caller gets its own drawable to keep or change.
    const char* svg = svgOf (id);
    return DefaultLookAndFeel::loadSvgDrawable (svg, std::strlen (svg));
}

std::unique_ptr<Drawable> recoloured (Id id, Colour colour)
{
    // Guards against create giving back no drawable, in which case the null pointer is passed on
    // unchanged.
    auto d = create (id);
    if (d != nullptr)
        d->replaceColour (Colours::black, colour);
    return d;
}

void setToggleButtonImages (DrawableButton& button, Id off, Id on, Colour hoverColour)
{
    // The drawables live only until the function returns; DrawableButton::setImages keeps its own
    // copies, so handing over the raw pointers is enough.
    const auto normalOff = create (off), normalOn = create (on);
    const auto overOff = recoloured (off, hoverColour), overOn = recoloured (on, hoverColour);
    // The hover picture also serves as the pressed picture, and no disabled picture is given in
    // either state.
    button.setImages (normalOff.get(), overOff.get(), overOff.get(), nullptr,
                      normalOn.get(), overOn.get(), overOn.get(), nullptr);
    // The look-and-feel paints drawable buttons in the text button colours.
    button.setColour (TextButton::buttonColourId, Colours::transparentBlack);
    button.setColour (TextButton::buttonOnColourId, Colours::transparentBlack);
}

void setButtonImages (DrawableButton& button, Id normal, Colour hoverColour)
{
    // A non-toggling button shows the same picture whether its toggle state is off or on.
    setToggleButtonImages (button, normal, normal, hoverColour);
}
}
