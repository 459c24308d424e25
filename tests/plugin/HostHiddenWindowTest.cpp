// Keys after the host hid its window and showed it again without closing the editor, as Ardour
// does when the user closes and opens a plug-in's window (runs under Xvfb; skipped without a
// display): typing goes on where it went before, in Save As, in a value under edit and in the
// browser's results, on both skins, whether or not the window manager moves the focus on every
// click. A failing look writes the picture it saw.

#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/support/X11HostWindow.h"
#include "tests/support/X11WindowImage.h"

#include <functional>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

using bigSkin::Point;

/** A colour the plug-in never paints: where it shows, nothing was painted. */
constexpr uint32_t hostBackground = 0xff00ff;

/** One plug-in instance on a skin in the host's window, over the factory package and two user
    presets. */
struct Session
{
    Session (const std::string& skinName, bool focusMovedOnEveryClick)
        : skin (skinName), focusOnEveryClick (focusMovedOnEveryClick)
    {
        writeUserPresets (folders.userPresets(), { "Alpha", "Beta" });
        host = std::make_unique<VstHost> (pluginModule());
        host->setChunk (stateWithSkin (*host, skin));
        window.giveFocusOnEveryClick (focusOnEveryClick);
    }

    ~Session() { host->dispatch (vst2::effEditClose); }

    /** Where a point of the "Big" skin lies on this one. */
    Point at (Point p) const { return skin == "Big" ? p : bigSkin::onSmallSkin (p); }

    bool openEditor()
    {
        if (! window.isOpen() || host->dispatch (vst2::effEditOpen, 0, 0, window.handle()) == 0)
            return false;
        const bool shown = awaitEditorWindow (*host, window) && idleUntil (*host, [&] {
            const auto size = editorRect (*host);
            const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow());
            return image.isValid() && image.count (0, 0, size.width, size.height, hostBackground) == 0;
        });
        window.takeFocus();
        return shown && awaitStill (*host, window);
    }

    /** The host takes its window off the screen, long enough for the editor to see it gone,
        and puts it back; a window manager then gives it the focus. */
    void hideAndShow()
    {
        window.hide();
        idleFor (*host, 400);
        window.show();
        if (focusOnEveryClick)
            window.takeFocus();
    }

    /** Keys, then idle calls until the window shows them. */
    bool typeAndAwait (const std::string& text)
    {
        return awaitChangeAfter (*host, window, [&] { window.typeWithoutReturn (text); });
    }

    std::string state() { return unwrapChunkXml (host->getChunk()); }

    /** The name of the loaded preset, as the plug-in's state holds it. */
    std::string loaded()
    {
        const auto xml = state();
        const auto start = xml.find ("<Preset name=\"");
        if (start == std::string::npos)
            return {};
        const auto from = start + 14;
        return xml.substr (from, xml.find ('"', from) - from);
    }

    std::string keep (const std::string& name)
    {
        const auto path = (std::filesystem::temp_directory_path() / ("valtrune-hidden-" + name + ".ppm")).string();
        X11WindowImage::grab (window.getDisplay(), window.getWindow()).writePpm (path);
        return path;
    }

    std::string skin;
    bool focusOnEveryClick;
    /** What a case noted before the hiding. */
    std::string mark;
    X11HostWindow window { 1400, 980, hostBackground };
    PluginFoldersInstalled folders { { "Big", "Small" }, true };
    std::unique_ptr<VstHost> host;
};

/** What a user starts before the host hides the window, the keys after it is shown again, and
    what shows that they arrived. */
struct KeysAcrossHiding
{
    const char* name;
    std::function<bool (Session&)> start;
    std::function<void (Session&)> goOn;
    std::function<bool (Session&)> arrived;
};

const KeysAcrossHiding keysAcrossHiding[] = {
    { "save-as",
      [] (Session& s) {
          s.host->takeSizeWindowRequests();
          const auto save = s.at (bigSkin::saveButton);
          s.window.click (save.x, save.y);
          return ! awaitSizeRequests (*s.host).empty() && awaitStill (*s.host, s.window)
                 && (s.window.press (XK_a, true), s.typeAndAwait ("Hidden")); },
      [] (Session& s) { s.window.type (" More"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Hidden More.vtprs2"); } },
    { "drive-value",
      [] (Session& s) {
          const auto value = s.at (bigSkin::driveValue);
          if (! awaitChangeAfter (*s.host, s.window, [&] { s.window.click (value.x, value.y); s.window.click (value.x, value.y); }))
              return false;
          s.window.press (XK_a, true);
          return s.typeAndAwait ("7"); },
      [] (Session& s) { s.window.type ("7"); },
      [] (Session& s) { return s.state().find ("name=\"Drive\" value=\"77\"") != std::string::npos; } },
    { "browser-down",
      [] (Session& s) {
          s.host->takeSizeWindowRequests();
          const auto browse = s.at (bigSkin::browseButton);
          s.window.click (browse.x, browse.y);
          if (awaitSizeRequests (*s.host).empty() || ! awaitStill (*s.host, s.window))
              return false;
          const auto first = s.loaded();
          s.window.press (XK_Down);
          if (! idleUntil (*s.host, [&] { return s.loaded() != first; }))
              return false;
          s.mark = s.loaded();
          return awaitStill (*s.host, s.window); },
      [] (Session& s) { s.window.press (XK_Down); },
      [] (Session& s) { return s.loaded() != s.mark; } },
};
}

TEST (HostHiddenWindow, KeysGoOnWhereTheyWentAfterTheHostHidesAndShowsTheWindow)
{
    if (! X11HostWindow (10, 10).isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const auto* skin : { "Big", "Small" })
        for (const bool focusOnEveryClick : { false, true })
            for (const auto& c : keysAcrossHiding)
            {
                const auto name = std::string (c.name) + "-" + skin + (focusOnEveryClick ? "-focus-on-every-click" : "");
                SCOPED_TRACE (name);
                Session s (skin, focusOnEveryClick);
                ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
                ASSERT_TRUE (c.start (s)) << c.name << " did not start: " << s.keep (name);
                s.hideAndShow();
                // A user looks at the window for a moment before typing on.
                idleFor (*s.host, 300);
                c.goOn (s);
                EXPECT_TRUE (idleUntil (*s.host, [&] { return c.arrived (s); })) << "the keys went nowhere: " << s.keep (name);
            }
}
