/*
 * Builds each editor icon afresh from an embedded SVG text drawn in black on a 32 by 32 view box.
 * It also makes recoloured copies by swapping that black for another colour. Every create function
 * goes through the same loader, and each caller owns the drawable it gets back.
 */
#include "editor/EditorIcons.h"

#include "widgets/DefaultLookAndFeel.h"

namespace
{
std::unique_ptr<juce::Drawable> fromSvg (const char* text)
{
    // The length comes from strlen, so the text must end with a terminating null, as the raw
    // string literals below do.
    return DefaultLookAndFeel::loadSvgDrawable (text, std::strlen (text));
}

// Every shape in these texts is filled with pure black, the one colour that recoloured replaces; a
// shape in any other colour would keep its colour.
const char* const midiSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" fill-rule="evenodd" d="M16 2a14 14 0 1 1 0 28a14 14 0 1 1 0-28zM16 5a11 11 0 1 0 0 22a11 11 0 1 0 0-22z"/>
<rect fill="#000000" x="13.5" y="24" width="5" height="3.5"/>
<circle fill="#000000" cx="16" cy="8.5" r="2"/>
<circle fill="#000000" cx="9.5" cy="11.5" r="2"/>
<circle fill="#000000" cx="22.5" cy="11.5" r="2"/>
<circle fill="#000000" cx="8.5" cy="18" r="2"/>
<circle fill="#000000" cx="23.5" cy="18" r="2"/>
</svg>)";

const char* const qualitySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" fill-rule="evenodd" d="M2 22a14 14 0 0 1 28 0h-3.5a10.5 10.5 0 0 0-21 0z"/>
<path fill="#000000" d="M14.6 23.2L22.5 11.5L24 12.6L17.4 25z"/>
<circle fill="#000000" cx="16" cy="24" r="3"/>
</svg>)";

const char* const skinSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" fill-rule="evenodd" d="M3 5h26v22h-26zM6 11v13h20v-13z"/>
<rect fill="#000000" x="9" y="14" width="6" height="7"/>
<rect fill="#000000" x="17" y="14" width="6" height="3"/>
</svg>)";

const char* const parameterSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" fill-rule="evenodd" d="M16 4a12 12 0 1 1 0 24a12 12 0 1 1 0-24zM16 7.5a8.5 8.5 0 1 0 0 17a8.5 8.5 0 1 0 0-17z"/>
<path fill="#000000" d="M14.5 6h3v10h-3z"/>
</svg>)";

const char* const expandSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" d="M6 10l10 10l10-10l3 3l-13 13l-13-13z"/>
</svg>)";

const char* const collapseSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" d="M6 22l10-10l10 10l3-3l-13-13l-13 13z"/>
</svg>)";

const char* const panelClosedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" d="M10 6l14 10l-14 10z"/>
</svg>)";

const char* const panelOpenSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path fill="#000000" d="M6 10h20l-10 14z"/>
</svg>)";
}

// Each call parses its text again and returns a new drawable for the caller to own.
std::unique_ptr<juce::Drawable> EditorIcons::createMidiIcon()        { return fromSvg (midiSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createQualityIcon()     { return fromSvg (qualitySvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createSkinIcon()        { return fromSvg (skinSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createParameterIcon()   { return fromSvg (parameterSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createExpandIcon()      { return fromSvg (expandSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createCollapseIcon()    { return fromSvg (collapseSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createPanelClosedIcon() { return fromSvg (panelClosedSvg); }
std::unique_ptr<juce::Drawable> EditorIcons::createPanelOpenIcon()   { return fromSvg (panelOpenSvg); }

std::unique_ptr<juce::Drawable> EditorIcons::recoloured (const juce::Drawable* source, juce::Colour colour)
{
    // A failed parse gives a null source, and that case returns null instead of copying.
    if (source == nullptr)
        return {};

    // The source is never changed because the colour is swapped on a copy, so one parsed icon can
    // yield any number of recoloured ones.
    auto copy = source->createCopy();
    // Only exact black is replaced, and every filled shape in the texts above uses exactly that
    // colour.
    copy->replaceColour (juce::Colours::black, colour);
    return copy;
}
