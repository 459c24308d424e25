#pragma once

#include <cstddef>

/*  Counts the elements and controls of a skin's description while the text is read, building
    nothing, and stops at the first limit passed (SkinLimits): a description of half a million
    controls is refused after a few thousand are read, before any element or control is made.

    A control is any element of a "controls" list (tag compared ignoring case), counted for its
    list and for the whole skin, whether or not a panel would make it.
*/
namespace SkinCensus
{
/** The limit a description passes first. */
enum class Excess
{
    none,
    elements,        ///< more than SkinLimits::maxElements elements
    controls,        ///< more than SkinLimits::maxControls controls in all
    panelControls    ///< more than SkinLimits::maxPanelControls in one "controls" list
};

/** The first limit the description's text passes, or none. Text that stops being well-formed
    before a limit is passed gives none: the parser refuses it afterwards. */
Excess findExcess (const void* text, size_t numBytes);
}
