// The product's editor end to end in a host's real X window (runs under Xvfb; skipped without a
// display): the plug-in module loaded as a host loads it, the "Big" skin, and a user's clicks and
// keys from the X server. Next preset changes the sound, the browser docks under the skin and
// grows the host's window (and gives the space back when closed), and a preset saved under a
// typed name lands on disk.

#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/plugin/BigSkinLayout.h"
#include "tests/support/X11HostWindow.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

using bigSkin::Point, bigSkin::nextPresetButton, bigSkin::browseButton, bigSkin::saveButton;
constexpr Point nameField = bigSkin::saveAsNameField;
constexpr int bigSkinWidth = bigSkin::width;
constexpr int bigSkinHeight = bigSkin::height;

std::vector<float> slotValues (VstHost& host)
{
    std::vector<float> values;
    for (int i = 0; i < host.getEffect()->numParams; ++i)
        values.push_back (host.getParameter (i));
    return values;
}

/** Every parameter value a preset or the plug-in's state names, by parameter name. */
std::map<std::string, std::string> parametersOf (const std::string& xml)
{
    static const std::regex param ("<param name=\"([^\"]*)\" value=\"([^\"]*)\"");
    std::map<std::string, std::string> values;
    for (std::sregex_iterator i (xml.begin(), xml.end(), param), end; i != end; ++i)
        values[(*i)[1]] = (*i)[2];
    return values;
}

std::string readFile (const std::filesystem::path& file)
{
    std::ifstream in (file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}

TEST (ProductEditorWindow, NextPresetChangesTheSoundTheBrowserGrowsTheWindowAndSavesATypedName)
{
    X11HostWindow window (1400, 980);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big" }, true);
    ASSERT_TRUE (folders.isInstalled());
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    VstHost host (pluginModule());

    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (awaitEditorWindow (host, window));
    window.takeFocus();

    const auto closed = editorRect (host);
    ASSERT_EQ (closed.width, bigSkinWidth) << "opened on the \"Big\" skin";
    ASSERT_GT (closed.height, bigSkinHeight) << "the skin and the status bar under it";
    EXPECT_EQ (window.embeddedSize(), std::make_pair (closed.width, closed.height));

    // Next preset: a factory preset with other settings replaces the start-up one.
    const auto before = slotValues (host);
    window.click (nextPresetButton.x, nextPresetButton.y);
    EXPECT_TRUE (idleUntil (host, [&] { return slotValues (host) != before; }))
        << "\"Select Next Preset\" left every parameter as it was";
    EXPECT_NE (unwrapChunkXml (host.getChunk()).find ("<Preset name=\"Kick Thump\""), std::string::npos)
        << "the preset after the start-up one, \"Hot Rod\", in name order";

    // Browse: the browser docks under the skin and the host is asked for the taller window.
    host.takeSizeWindowRequests();
    window.click (browseButton.x, browseButton.y);
    const auto requests = awaitSizeRequests (host);
    ASSERT_FALSE (requests.empty()) << "opening the browser asked the host for no new size";

    const auto open = editorRect (host);
    EXPECT_EQ (open.width, bigSkinWidth);
    EXPECT_EQ (open.height, closed.height + bigSkinHeight / 20 * 20 + 39) << "the docked browser's rows and toolbar";
    EXPECT_EQ (requests.back().first, open.width);
    EXPECT_EQ (requests.back().second, open.height);
    EXPECT_TRUE (idleUntil (host, [&] { return window.embeddedSize() == std::make_pair (open.width, open.height); }))
        << "the plug-in's X window is " << window.embeddedSize().first << " x " << window.embeddedSize().second;

    // Save: the docked browser asks for a name; the user types one and presses Return.
    ASSERT_TRUE (awaitChangeAfter (host, window, [&] { window.click (saveButton.x, saveButton.y); }));
    window.click (nameField.x, nameField.y);
    window.press (XK_a, true);
    window.type ("Window Test Crunch");

    const auto file = folders.userPresets() / "Window Test Crunch.vtprs2";
    ASSERT_TRUE (idleUntil (host, [&] { return readFile (file).find ("</Preset>") != std::string::npos; }))
        << "no preset file was written in " << folders.userPresets();
    const auto text = readFile (file);
    EXPECT_NE (text.find ("<Preset"), std::string::npos) << text;
    const auto saved = parametersOf (text);
    const auto current = parametersOf (unwrapChunkXml (host.getChunk()));
    EXPECT_EQ (saved.size(), 26u) << text;
    for (const auto& [name, value] : saved)
        EXPECT_EQ (value, current.count (name) != 0 ? current.at (name) : "(missing)") << name << ": the file holds the sound the plug-in has";

    // The browser was open before saving, so it is open again; Browse closes it and the window
    // gives the space back.
    window.click (browseButton.x, browseButton.y);
    const auto shrinking = awaitSizeRequests (host);
    ASSERT_FALSE (shrinking.empty()) << "closing the browser asked the host for no new size";
    EXPECT_TRUE ((editorRect (host) == closed));
    EXPECT_EQ (shrinking.back(), std::make_pair (closed.width, closed.height));

    host.dispatch (vst2::effEditClose);
}
