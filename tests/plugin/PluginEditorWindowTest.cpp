// The editor in a host's real X window (runs under Xvfb; skipped without a display): the window the
// host reads takes the skin's size plus the status bar, and a skin switch asks the host to resize.

#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/support/X11HostWindow.h"
#include "tests/support/X11WindowImage.h"

#include <fstream>
#include <iterator>
#include <regex>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();
}

TEST (PluginEditorWindow, TheHostWindowTakesTheSkinSizeAndFollowsASkinSwitch)
{
    X11HostWindow window (1600, 900);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big", "Small" }, false);
    ASSERT_TRUE (folders.isInstalled());
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    VstHost host (pluginModule());

    const auto before = editorRect (host);
    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (awaitEditorWindow (host, window));

    // Opened on a skin: not the 800 x 616 of an editor without one.
    const auto first = editorRect (host);
    EXPECT_FALSE ((first == EditorSize { 800, 616 }));
    EXPECT_TRUE ((before == first)) << "the size asked before opening is the size opened";

    // The project asks for the other skin; the editor asks the host for its new size.
    host.takeSizeWindowRequests();
    const auto state = unwrapChunkXml (host.getChunk());
    const bool onBig = state.find ("name=\"Big\"") != std::string::npos;
    host.setChunk (stateWithSkin (host, onBig ? "Small" : "Big"));

    const auto requests = awaitSizeRequests (host);
    ASSERT_FALSE (requests.empty()) << "no resize request reached the host";

    const auto second = editorRect (host);
    EXPECT_FALSE ((second == first));
    EXPECT_EQ (requests.back().first, second.width);
    EXPECT_EQ (requests.back().second, second.height);

    // And back again.
    host.setChunk (stateWithSkin (host, onBig ? "Big" : "Small"));
    ASSERT_FALSE (awaitSizeRequests (host).empty());
    EXPECT_TRUE ((editorRect (host) == first));

    host.dispatch (vst2::effEditClose);
}

// The first show applies the project's skin, which grows or shrinks the window: the plug-in's X
// window takes the editor's size and all of it is painted at once, not when something next moves.
// Several openings, as the fault came now and then.
TEST (PluginEditorWindow, TheFirstShowOnTheProjectsSkinFillsItsWindowAtOnce)
{
    constexpr unsigned long neverPainted = 0xff00ff;
    if (! X11HostWindow (10, 10).isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big", "Small" }, false);
    ASSERT_TRUE (folders.isInstalled());

    for (int opening = 0; opening < 6; ++opening)
    {
        const auto* skin = opening % 2 == 0 ? "Big" : "Small";
        SCOPED_TRACE (skin);
        // A new window each time, as a host opens one for each editor.
        X11HostWindow window (1600, 900, neverPainted);
        VstHost host (pluginModule());
        host.setChunk (stateWithSkin (host, skin));
        ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));

        EditorSize size;
        int unpainted = -1;
        const bool painted = idleUntil (host, [&] {
            size = editorRect (host);
            if (window.embeddedSize() != std::make_pair (size.width, size.height))
                return false;
            const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow(), 0, 0, size.width, size.height);
            unpainted = image.isValid() ? image.count (0, 0, size.width, size.height, neverPainted) : -1;
            return unpainted == 0;
        });
        EXPECT_TRUE (painted) << unpainted << " pixels of the " << size.width << " x " << size.height << " editor left unpainted; window " << window.embeddedSize().first << " x " << window.embeddedSize().second;
        host.dispatch (vst2::effEditClose);
    }
}

namespace
{
/** Where the user clicks on the "Small" skin to choose "Big" in the options: the gear, the
    "USER INTERFACE" panel's header, the skin combo box, its "Big" item. */
using smallSkin::optionsButton, smallSkin::userInterfaceHeader, smallSkin::skinCombo, smallSkin::bigItem;
constexpr int bigSkinWidth = bigSkin::width, smallSkinWidth = smallSkin::width;

std::string readText (const std::filesystem::path& file)
{
    std::ifstream in (file);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
}

TEST (PluginEditorWindow, ASkinChosenInTheOptionsOpensWithTheNextEditorOfEveryInstance)
{
    X11HostWindow window (1300, 700);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big", "Small" }, false);
    ASSERT_TRUE (folders.isInstalled());
    const auto settings = folders.userData() / "Valtrune 2.ini";
    std::ofstream (settings) << R"(<UserSettings application="Valtrune 2"><Editor presetChangeWarning="1"><Skin name="Small"/></Editor></UserSettings>)";
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();

    // Open since before the choice: one with its editor shown, one with its editor closed.
    X11HostWindow olderWindow (1300, 700);
    auto older = std::make_unique<VstHost> (pluginModule());
    ASSERT_NE (0, older->dispatch (vst2::effEditOpen, 0, 0, olderWindow.handle()));
    ASSERT_TRUE (awaitEditorWindow (*older, olderWindow));
    ASSERT_EQ (editorRect (*older).width, smallSkinWidth);
    auto closed = std::make_unique<VstHost> (pluginModule());
    ASSERT_NE (0, closed->dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (awaitEditorWindow (*closed, window));
    ASSERT_EQ (editorRect (*closed).width, smallSkinWidth);
    closed->dispatch (vst2::effEditClose);
    ASSERT_TRUE (idleUntil (*closed, [&] { return window.embeddedSize().first == 0; }));

    VstHost host (pluginModule());
    // Over the older window, where the clicks go.
    window.show();
    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (awaitEditorWindow (host, window));
    ASSERT_EQ (editorRect (host).width, smallSkinWidth);

    for (const auto& p : { optionsButton, userInterfaceHeader, skinCombo, bigItem })
        awaitChangeAfter (host, window, [&] { window.click (p.x, p.y); });

    EXPECT_TRUE (idleUntil (host, [&] { return readText (settings).find ("name=\"Big\"") != std::string::npos; }))
        << "written when chosen:\n" << readText (settings);
    EXPECT_EQ (editorRect (host).width, smallSkinWidth) << "the open editor keeps its skin";

    {
        VstHost opened (pluginModule());
        EXPECT_EQ (editorRect (opened).width, bigSkinWidth) << "an instance opened after the choice";
    }

    host.dispatch (vst2::effEditClose);
    EXPECT_EQ (editorRect (host).width, bigSkinWidth) << "the size the host asks before opening again";
    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    EXPECT_TRUE (awaitEditorWindow (host, window));
    EXPECT_EQ (window.embeddedSize().first, bigSkinWidth) << "the same instance's next editor";
    host.dispatch (vst2::effEditClose);

    // The older instances take the choice as the settings hold it when their editor is shown.
    ASSERT_NE (0, closed->dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    EXPECT_TRUE (awaitEditorWindow (*closed, window));
    EXPECT_EQ (editorRect (*closed).width, bigSkinWidth) << "an older instance's next editor";
    closed->dispatch (vst2::effEditClose);
    closed.reset();

    EXPECT_EQ (editorRect (*older).width, smallSkinWidth) << "an older editor keeps its skin while it is shown";
    olderWindow.hide();
    idleFor (*older, 400);
    olderWindow.show();
    EXPECT_TRUE (idleUntil (*older, [&] { return editorRect (*older).width == bigSkinWidth; }))
        << "an older editor whose window the host showed again";
    older->dispatch (vst2::effEditClose);

    older.reset();
    EXPECT_NE (readText (settings).find ("name=\"Big\""), std::string::npos) << "after an older instance closed:\n" << readText (settings);
    VstHost next (pluginModule());
    EXPECT_EQ (editorRect (next).width, bigSkinWidth);
}

// Ardour hides the plug-in's window and shows it again without closing the editor: the options'
// word that a chosen skin "applies the next time the editor opens" holds there too.
TEST (PluginEditorWindow, ASkinChosenInTheOptionsAppliesWhenAHostShowsItsHiddenWindowAgain)
{
    X11HostWindow window (1300, 700);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    PluginFoldersInstalled folders ({ "Big", "Small" }, false);
    ASSERT_TRUE (folders.isInstalled());
    std::ofstream (folders.userData() / "Valtrune 2.ini")
        << R"(<UserSettings application="Valtrune 2"><Editor presetChangeWarning="1"><Skin name="Small"/></Editor></UserSettings>)";
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();

    VstHost host (pluginModule());
    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    ASSERT_TRUE (awaitEditorWindow (host, window));
    ASSERT_EQ (editorRect (host).width, smallSkinWidth);

    window.giveFocusOnEveryClick (true);
    for (const auto& p : { optionsButton, userInterfaceHeader, skinCombo, bigItem })
        awaitChangeAfter (host, window, [&] { window.click (p.x, p.y); });
    ASSERT_EQ (editorRect (host).width, smallSkinWidth) << "the open editor keeps its skin";

    window.hide();
    // Long enough for the editor to see its window gone.
    idleFor (host, 400);
    EXPECT_EQ (editorRect (host).width, smallSkinWidth) << "nothing changes while the window is hidden";

    host.takeSizeWindowRequests();
    window.show();
    EXPECT_TRUE (idleUntil (host, [&] { return editorRect (host).width == bigSkinWidth; })) << editorRect (host).width;
    EXPECT_FALSE (awaitSizeRequests (host).empty()) << "the host is asked for the new size";
    EXPECT_TRUE (idleUntil (host, [&] { return window.embeddedSize().first == bigSkinWidth; })) << window.embeddedSize().first;

    // Hidden and shown again with no new choice: the skin stays.
    window.hide();
    idleFor (host, 400);
    window.show();
    idleFor (host, 400);
    EXPECT_EQ (editorRect (host).width, bigSkinWidth);

    host.dispatch (vst2::effEditClose);
}
