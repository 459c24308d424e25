// A value typed into the product's editor in a host's real X window (runs under Xvfb; skipped
// without a display): the plug-in module loaded as a host loads it, the "Big" skin, and a user's
// double-click and keys from the X server. The value comes out as the field shows it, unit and
// thousands included, a text that is no value leaves the parameter alone, and a number too small
// for a double reads as zero.

#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/support/X11HostWindow.h"

#include <regex>
#include <string>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

/** The "Tone High-Pass" value under its knob in the "Big" skin. */
constexpr int fieldLeft = bigSkin::toneHighPassValueLeft, fieldTop = bigSkin::toneHighPassValueTop;
constexpr int fieldWidth = bigSkin::toneHighPassValueWidth, fieldHeight = bigSkin::toneHighPassValueHeight;

/** The parameter's stored value in the plug-in's state, as text. */
std::string storedValue (VstHost& host, const std::string& parameter)
{
    const auto xml = unwrapChunkXml (host.getChunk());
    const std::regex param ("<param name=\"" + parameter + "\" value=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search (xml, match, param) ? match[1].str() : "(missing)";
}

/** True while the field is open for typing: its outline and selection take the skin's orange. */
bool fieldIsOpen (X11HostWindow& window)
{
    const auto pixels = window.grab (fieldLeft + fieldWidth, fieldTop + fieldHeight);
    if (pixels.empty())
        return false;

    for (int y = fieldTop; y < fieldTop + fieldHeight; ++y)
        for (int x = fieldLeft; x < fieldLeft + fieldWidth; ++x)
        {
            const auto p = pixels[(size_t) (y * (fieldLeft + fieldWidth) + x)];
            const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
            if (r > 140 && r - g > 60 && g > b + 20)
                return true;
        }

    return false;
}
}

TEST (TypedValueWindow, AFrequencyTypedWithItsUnitSetsTheParameterAndNonsenseSetsNothing)
{
    X11HostWindow window (1200, 700);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big" }, false);
    ASSERT_TRUE (folders.isInstalled());
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    VstHost host (pluginModule());

    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (idleUntil (host, [&] { return window.embeddedSize().first > 0; }));
    window.takeFocus();
    ASSERT_EQ (storedValue (host, "Tone High-Pass"), "1622") << "the parameter starts at its default";
    ASSERT_FALSE (fieldIsOpen (window)) << "the field looks open before any click";

    const auto centreX = fieldLeft + fieldWidth / 2, centreY = fieldTop + fieldHeight / 2;
    const auto openField = [&] {
        window.click (centreX, centreY);
        window.click (centreX, centreY);
        return idleUntil (host, [&] { return fieldIsOpen (window); });
    };

    // The field opens with its text selected, so the typing replaces it.
    ASSERT_TRUE (openField()) << "a double-click on the value did not open it for typing";
    window.type ("1.8kHz");
    EXPECT_TRUE (idleUntil (host, [&] { return storedValue (host, "Tone High-Pass") == "1800"; }))
        << "\"1.8kHz\" gave " << storedValue (host, "Tone High-Pass");

    ASSERT_TRUE (idleUntil (host, [&] { return ! fieldIsOpen (window); })) << "Return did not close the field";
    ASSERT_TRUE (openField());
    window.type ("abc");
    EXPECT_TRUE (idleUntil (host, [&] { return ! fieldIsOpen (window); })) << "Return did not close the field";
    EXPECT_EQ (storedValue (host, "Tone High-Pass"), "1800") << "a text that is no value changed the parameter";

    // A number too small for a double is zero, which the parameter's range takes to its bottom.
    ASSERT_TRUE (openField());
    window.type ("0." + std::string (400, '0') + "1 kHz");
    EXPECT_TRUE (idleUntil (host, [&] { return storedValue (host, "Tone High-Pass") == "622"; }))
        << "a number too small for a double gave " << storedValue (host, "Tone High-Pass");

    host.dispatch (vst2::effEditClose);
}
