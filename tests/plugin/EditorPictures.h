#pragma once

#include "tests/plugin/VstHost.h"
#include "tests/plugin/WindowPicture.h"

#include <string>
#include <vector>

/*  The editor as a user meets it: the built module opened by our host in its own X window, driven
    by clicks and keys from the X server, and pictures of what the server shows. The host process
    sets nothing a host would not (no look-and-feel, no fonts). Needs a display (Xvfb) with XTest.
*/
namespace valtrune::test
{
class X11HostWindow;

/** The pictures of one product skin ("Big" or "Small"), each named "editor-<skin>[-<what>]": the
    editor as it opens, the options window with each of its panels open in turn, the parameter
    information of "Drive", the browser docked with one filter tag on, Save As with a typed name,
    and the about box. A picture that could not be taken is left out. */
std::vector<WindowPicture> takeEditorPictures (const VstModule& module, X11HostWindow& window, const std::string& skin);

/** "editor-no-skins": the editor of a plug-in that finds no skins installed. */
WindowPicture takeNoSkinsPicture (const VstModule& module, X11HostWindow& window);

/** A button drawn on one of the browser's grey panels (a filter tag or a source). */
struct PanelButton
{
    int left = 0, top = 0, right = 0, bottom = 0;
    /** The colour most of its pixels have. */
    uint32_t colour = 0;
    /** How many of its pixels stand out from that colour (its text). */
    int textPixels = 0;

    int centreX() const noexcept { return (left + right) / 2; }
    int centreY() const noexcept { return (top + bottom) / 2; }
};

/** The buttons on the browser's panels (colour 0xffa2a2a2) in a picture, top to bottom within
    each column, columns from left to right. */
std::vector<PanelButton> findPanelButtons (const WindowPicture& picture);

/** How far apart two colours are: the largest difference of their channels. */
int colourDistance (uint32_t a, uint32_t b);
}
