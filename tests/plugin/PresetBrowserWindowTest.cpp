// The docked preset browser in a host's real X window, with the module loaded as a host loads it
// (runs under Xvfb; skipped without a display): a user's clicks and keys from the X server. The
// loaded preset stays where next and previous start, whatever the browser's view did; tags ticked
// after a rename reach the renamed preset; the arrow keys work after a chooser or a question; a
// skin switch keeps Save As with what was typed and drops a half-typed rename or value; the MIDI
// CC map choosers fit the small skin. A failing look writes the picture it saw.

#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/support/X11HostWindow.h"
#include "tests/support/X11WindowImage.h"

#include <fstream>
#include <functional>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

using namespace bigSkin;

/** A colour the plug-in never paints: where it shows, nothing was painted. */
constexpr uint32_t hostBackground = 0xff00ff;

bool displayMissing()
{
    X11HostWindow probe (10, 10);
    return ! probe.isOpen() || ! windowManagerAtomsMade;
}

/** One plug-in instance in the host's window, over the factory package and two user presets,
    started on the product's start-up preset, "Hot Rod". */
struct Session
{
    Session()
    {
        writeUserPresets (folders.userPresets(), { "Alpha", "Beta" });
        host = std::make_unique<VstHost> (pluginModule());
    }

    ~Session()
    {
        host->dispatch (vst2::effEditClose);
    }

    bool openEditor()
    {
        if (host->dispatch (vst2::effEditOpen, 0, 0, window.handle()) == 0)
            return false;
        idleUntil (*host, [&] { return window.embeddedSize().second > bigSkin::height; });
        window.takeFocus();
        // Clicks go where the window shows something: the skin painted, then nothing moving.
        return idleUntil (*host, [&] { return isLoaded ("Hot Rod"); })
               && idleUntil (*host, [&] { return pixel (nextPresetButton) != hostBackground && pixel (browseButton) != hostBackground; })
               && settle();
    }

    bool isLoaded (const std::string& preset)
    {
        return unwrapChunkXml (host->getChunk()).find ("<Preset name=\"" + preset + "\"") != std::string::npos;
    }

    /** The name of the loaded preset, as the plug-in's state holds it. */
    std::string loaded()
    {
        const auto xml = unwrapChunkXml (host->getChunk());
        const auto start = xml.find ("<Preset name=\"");
        if (start == std::string::npos)
            return {};
        const auto from = start + 14;
        return xml.substr (from, xml.find ('"', from) - from);
    }

    /** A click, then the plug-in's messages until the condition holds. */
    template <typename Condition>
    bool click (Point p, Condition done)
    {
        window.click (p.x, p.y);
        return idleUntil (*host, done);
    }

    /** A click that opens or closes the docked browser: done once the host's window has followed. */
    bool clickResizing (Point p)
    {
        host->takeSizeWindowRequests();
        window.click (p.x, p.y);
        const auto requests = awaitSizeRequests (*host);
        if (requests.empty())
            return false;
        const auto size = requests.back();
        return idleUntil (*host, [&] { return window.embeddedSize() == size; });
    }

    /** A click, then messages until the window shows at a point what the look asks for (a
        button appears or lights up). */
    bool clickShowing (Point p, Point watched, bool (*look) (uint32_t))
    {
        return click (p, [&] { return look (pixel (watched)); }) && settle();
    }

    /** Messages until what the window shows stays the same over several of them: what a click
        set going (a column made again, a row marked) has ended, as it has before a person clicks
        again. */
    bool settle()
    {
        std::vector<uint32_t> last;
        int unchanged = 0;
        return idleUntil (*host, [&] {
            auto now = X11WindowImage::grab (window.getDisplay(), window.getWindow()).pixels;
            unchanged = now == last ? unchanged + 1 : 0;
            last = std::move (now);
            return unchanged >= 5;
        });
    }

    /** Whether the results show a second column of names (every preset does; the "Warm" few do not). */
    bool secondColumnShown()
    {
        const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow(), 606, 422, 100, 14);
        return image.count (0, 0, 100, 14, 0xe3e3e3) < 100 * 14 - 20;
    }

    uint32_t pixel (Point p)
    {
        return X11WindowImage::grab (window.getDisplay(), window.getWindow(), p.x, p.y, 1, 1).at (0, 0) & 0xffffff;
    }

    /** The mean brightness of the logo's corner: every window up over the editor veils it. */
    double corner()
    {
        const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow(), 20, 8, 150, 40);
        double sum = 0.0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 150; ++x)
            {
                const auto p = image.at (x, y);
                sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
            }
        return sum / (3.0 * 150 * 40);
    }

    /** Messages until a window is up over the editor (veiled) or none is. */
    bool awaitVeiled (bool veiled)
    {
        if (bare < 0.0)
            bare = corner();
        return idleUntil (*host, [&] { return (corner() > bare + 10.0) == veiled; });
    }

    std::string keep (const std::string& name)
    {
        const auto path = (std::filesystem::temp_directory_path() / ("valtrune-browser-" + name + ".ppm")).string();
        X11WindowImage::grab (window.getDisplay(), window.getWindow()).writePpm (path);
        return path;
    }

    X11HostWindow window { 1400, 980, hostBackground };
    PluginFoldersInstalled folders { { "Big", "Small" }, true };
    std::unique_ptr<VstHost> host;
    double bare = -1.0;
};

/** What the docked browser's buttons look like, as painted. */
bool lit (uint32_t p)          { return (p >> 16) >= 0xa0 && ((p >> 8) & 0xff) < 0x80 && (p & 0xff) < 0x40; }
bool unlit (uint32_t p)        { return ! lit (p) && (p >> 16) == (p & 0xff); }
bool buttonShown (uint32_t p)  { return unlit (p) && (p & 0xff) < 0xa0; }
bool toolbarBare (uint32_t p)  { return p == 0xbbbbbb; }
/** An entry of a status-bar page, over the results' light background. */
bool pageEntry (uint32_t p)    { return unlit (p) && p != 0xe3e3e3; }

const std::string presetText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset application=\"Valtrune 2\" version=\"1.0\">"
                               "<Parameters><param name=\"Drive\" value=\"40\"/></Parameters></Preset>\n";
}

// Start on "Hot Rod": whatever the docked browser's view did (a filter tag on and off, Save As
// left by Browse, Edit Mode on and off, a skin switch while Save As was open), '>' loads the
// preset after it and '<' the one before.
TEST (PresetBrowserWindow, NextAndPreviousStartFromTheLoadedPresetWhateverTheViewDid)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();

    struct Case
    {
        const char* name;
        std::function<bool (Session&)> change;
        bool smallSkin = false;
    };
    const Case cases[] = {
        { "filter", [] (Session& s) {
              return s.clickResizing (browseButton) && s.click (warmTag, [&] { return ! s.secondColumnShown(); }) && s.settle()
                     && s.click (warmTag, [&] { return s.secondColumnShown(); }) && s.settle(); } },
        { "save-then-browse", [] (Session& s) {
              return s.clickResizing (saveButton) && s.clickShowing (browseButton, editModeButton, buttonShown); } },
        { "edit-mode", [] (Session& s) {
              return s.clickResizing (browseButton) && s.clickShowing (editModeButton, deleteButton, buttonShown)
                     && s.clickShowing (editModeButton, deleteButton, toolbarBare); } },
        { "skin-switch-in-save-as", [] (Session& s) {
              if (! (s.clickResizing (saveButton) && s.clickShowing (guiButton, smallSkinChoice, pageEntry)))
                  return false;
              s.window.click (smallSkinChoice.x, smallSkinChoice.y);
              if (! idleUntil (*s.host, [&] { return s.window.embeddedSize().first < bigSkin::width; }))
                  return false;
              // The toolbar's Edit Mode button, in the bottom row over the status bar, shows once browsing.
              const Point editMode { editModeButtonEnd, s.window.embeddedSize().second - toolbarAboveTheBottom };
              return s.clickShowing (onSmallSkin (browseButton), editMode, buttonShown); }, true },
    };

    for (const auto& c : cases)
        for (const bool next : { true, false })
        {
            const auto name = std::string (c.name) + (next ? "-next" : "-previous");
            SCOPED_TRACE (name);
            Session s;
            ASSERT_TRUE (s.openEditor()) << "did not start on \"Hot Rod\": " << s.loaded();
            ASSERT_TRUE (c.change (s)) << s.keep (name);

            const auto button = next ? nextPresetButton : previousPresetButton;
            const auto target = c.smallSkin ? onSmallSkin (button) : button;
            s.window.click (target.x, target.y);
            EXPECT_TRUE (idleUntil (*s.host, [&] { return ! s.isLoaded ("Hot Rod"); })) << s.keep (name);
            EXPECT_EQ (s.loaded(), next ? "Kick Thump" : "High Gain Rhythm") << s.keep (name);
        }
}

// SAVE on the factory "Hot Rod" proposes its name, and Return saves a user "Hot Rod": a second
// preset of that name, after the factory one. '>' then goes on to "Kick Thump", and '<' twice passes
// the factory "Hot Rod" on the way to "High Gain Rhythm", on both skins and under a window manager
// that takes the focus on every click.
TEST (PresetBrowserWindow, AUserPresetSavedUnderAFactoryNameIsAStepOfItsOwn)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const bool smallSkin : { false, true })
        for (const bool focusOnEveryClick : { false, true })
            for (const bool next : { true, false })
            {
                const auto name = std::string ("namesake") + (smallSkin ? "-small" : "-big") + (focusOnEveryClick ? "-focus" : "")
                                  + (next ? "-next" : "-previous");
                SCOPED_TRACE (name);
                Session s;
                s.window.giveFocusOnEveryClick (focusOnEveryClick);
                ASSERT_TRUE (s.openEditor());
                const auto at = [smallSkin] (Point p) { return smallSkin ? onSmallSkin (p) : p; };
                if (smallSkin)
                {
                    s.host->setChunk (stateWithSkin (*s.host, "Small"));
                    ASSERT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize().first < bigSkin::width; }));
                    ASSERT_TRUE (s.settle() && s.awaitVeiled (false));
                }

                ASSERT_TRUE (s.clickResizing (at (saveButton))) << s.keep (name);
                ASSERT_TRUE (s.settle());
                s.host->takeSizeWindowRequests();
                s.window.press (XK_Return);
                const auto saved = s.folders.userPresets() / "Hot Rod.vtprs2";
                ASSERT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (saved); })) << s.keep (name);
                // Closed, the browser gives its room back.
                const auto requests = awaitSizeRequests (*s.host);
                ASSERT_FALSE (requests.empty());
                ASSERT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize() == requests.back(); }) && s.settle());

                const auto button = at (next ? nextPresetButton : previousPresetButton);
                if (! next)
                {
                    // To the factory "Hot Rod": the same name, so only the marked row shows it.
                    s.window.click (button.x, button.y);
                    ASSERT_TRUE (s.settle());
                    ASSERT_TRUE (s.isLoaded ("Hot Rod")) << s.keep (name);
                }
                s.window.click (button.x, button.y);
                EXPECT_TRUE (idleUntil (*s.host, [&] { return ! s.isLoaded ("Hot Rod"); })) << "stuck on \"Hot Rod\": " << s.keep (name);
                EXPECT_EQ (s.loaded(), next ? "Kick Thump" : "High Gain Rhythm") << s.keep (name);
            }
}

// Edit Mode: "Beta" renamed in place to "Delta", then "Clean" ticked straight away: the tag is in
// "Delta"'s file, and no question about "Beta" comes up.
TEST (PresetBrowserWindow, ATagTickedAfterARenameReachesTheRenamedPreset)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor());
    ASSERT_TRUE (s.clickResizing (browseButton));
    ASSERT_TRUE (s.clickShowing (editModeButton, deleteButton, buttonShown)) << s.keep ("rename-edit-mode");
    ASSERT_TRUE (s.click (betaInEditMode, [&] { return s.isLoaded ("Beta"); }));
    ASSERT_TRUE (s.awaitVeiled (false));

    s.window.click (betaInEditMode.x, betaInEditMode.y);
    s.window.click (betaInEditMode.x, betaInEditMode.y);
    s.window.typeWithoutReturn ("Delta");
    s.window.press (XK_Return);
    const auto delta = s.folders.userPresets() / "Delta.vtprs2";
    ASSERT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (delta); })) << s.keep ("rename");

    s.window.click (cleanTag.x, cleanTag.y);
    const auto tagged = [&] {
        std::ifstream in (delta);
        const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        return text.find ("Clean") != std::string::npos;
    };
    EXPECT_TRUE (idleUntil (*s.host, tagged)) << "\"Clean\" never reached Delta: " << s.keep ("rename-tag");
    EXPECT_FALSE (s.awaitVeiled (true)) << "a question came up: " << s.keep ("rename-question");
    EXPECT_FALSE (std::filesystem::exists (s.folders.userPresets() / "Beta.vtprs2"));
}

// A skin switch in the middle of an edit in place, a rename or a value, drops it as Escape does:
// nothing half typed is renamed or set, and a Return after the switch commits nothing.
TEST (PresetBrowserWindow, ASkinSwitchDropsAHalfTypedEditInPlace)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    const auto typeHalfADrive = [] (Session& s) {
        s.window.click (driveValue.x, driveValue.y);
        s.window.click (driveValue.x, driveValue.y);
        s.window.press (XK_a, true);
        s.window.typeWithoutReturn ("6");
        return true;
    };
    const auto driveSetToHalf = [] (Session& s) {
        return unwrapChunkXml (s.host->getChunk()).find ("name=\"Drive\" value=\"6\"") != std::string::npos;
    };

    struct Case
    {
        const char* name;
        std::function<bool (Session&)> openAndTypeHalf;
        std::function<bool (Session&)> committed;
        /** How far the status bar lies above where the docked browser puts it. */
        int statusBarRaisedBy = 0;
    };
    const Case cases[] = {
        { "rename", [] (Session& s) {
              if (! (s.clickResizing (browseButton) && s.clickShowing (editModeButton, deleteButton, buttonShown)
                     && s.click (betaInEditMode, [&] { return s.isLoaded ("Beta"); }) && s.awaitVeiled (false)))
                  return false;
              s.window.click (betaInEditMode.x, betaInEditMode.y);
              s.window.click (betaInEditMode.x, betaInEditMode.y);
              s.window.typeWithoutReturn ("Half");
              return true; },
          [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Half.vtprs2")
                                   || ! std::filesystem::exists (s.folders.userPresets() / "Beta.vtprs2"); } },
        { "drive-value", typeHalfADrive, driveSetToHalf, guiButton.y - (bigSkin::height + 7) },
        // The browser has components that take the keys when the skin goes.
        { "drive-value-browsing", [=] (Session& s) { return s.clickResizing (browseButton) && typeHalfADrive (s); }, driveSetToHalf },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Session s;
        ASSERT_TRUE (s.openEditor());
        ASSERT_TRUE (c.openAndTypeHalf (s)) << s.keep (c.name);
        const Point gui { guiButton.x, guiButton.y - c.statusBarRaisedBy };
        const Point small { smallSkinChoice.x, smallSkinChoice.y - c.statusBarRaisedBy };
        ASSERT_TRUE (s.clickShowing (gui, small, pageEntry)) << s.keep (std::string (c.name) + "-page");
        s.window.click (small.x, small.y);
        ASSERT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize().first < bigSkin::width; }))
            << s.keep (std::string (c.name) + "-switch");
        ASSERT_TRUE (s.settle());
        EXPECT_FALSE (c.committed (s)) << "the half-typed edit went through: " << s.keep (c.name);

        // An edit left open would take Return now.
        s.window.press (XK_Return);
        s.settle();
        EXPECT_FALSE (c.committed (s)) << "the edit was still open: " << s.keep (c.name);
    }
}

// Edit Mode with "Alpha" loaded: after Export (a typed name, or Escape), Import (a typed name, or
// Escape) and Delete's question left by Escape, the down key loads "Beta".
TEST (PresetBrowserWindow, AfterAChooserOrAQuestionTheArrowKeysMoveThroughTheResults)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    HomeOfOurOwn home;
    writeOneEntryZip (home.folder / "Incoming Set.vtzip", "Gamma.vtprs2", presetText);

    struct Case
    {
        const char* name;
        std::function<void (Session&)> end;
        std::string written;
        /** Where the down key goes: from the marked row, the imported preset after an import. */
        const char* afterDown = "Beta";
    };
    const Case cases[] = {
        { "export-typed", [] (Session& s) { s.window.type ("Out Set"); }, "Out Set.vtzip" },
        { "export-escape", [] (Session& s) { s.window.press (XK_Escape); } },
        { "import-typed", [] (Session& s) { s.window.type ("Incoming Set"); }, "Gamma.vtprs2", "Gamma" },
        { "import-escape", [] (Session& s) { s.window.press (XK_Escape); } },
        { "delete-no", [] (Session& s) { s.window.click (deleteQuestionNo.x, deleteQuestionNo.y); } },
    };

    for (const auto& c : cases)
    {
        const std::string name (c.name);
        SCOPED_TRACE (name);
        Session s;
        ASSERT_TRUE (s.openEditor());
        ASSERT_TRUE (s.clickResizing (browseButton));
        ASSERT_TRUE (s.clickShowing (editModeButton, deleteButton, buttonShown)) << s.keep (name);
        ASSERT_TRUE (s.click (firstUserPreset, [&] { return s.isLoaded ("Alpha"); }));
        ASSERT_TRUE (s.awaitVeiled (false));

        const auto opener = name.rfind ("export", 0) == 0 ? exportButton : name.rfind ("import", 0) == 0 ? importButton : deleteButton;
        s.window.click (opener.x, opener.y);
        ASSERT_TRUE (s.awaitVeiled (true)) << "nothing opened: " << s.keep (name);
        c.end (s);
        ASSERT_TRUE (s.awaitVeiled (false)) << "still open: " << s.keep (name);
        if (! c.written.empty())
            EXPECT_TRUE (std::filesystem::exists (home.folder / c.written) || std::filesystem::exists (s.folders.userPresets() / c.written))
                << "nothing written for the typed name";

        // Xvfb now and then drops a key pressed straight after a window closed; a key that goes
        // nowhere goes nowhere each time, and the rows below hold nothing a second press could skip to.
        bool moved = false;
        for (int tries = 0; tries < 3 && ! moved; ++tries)
        {
            s.window.press (XK_Down);
            moved = idleUntil (*s.host, [&] { return ! s.isLoaded ("Alpha"); }, 1000);
        }
        EXPECT_TRUE (moved) << "the down key went nowhere: " << s.keep (name);
        EXPECT_EQ (s.loaded(), c.afterDown);
        std::filesystem::remove (s.folders.userPresets() / "Gamma.vtprs2");
    }
}

// Save As with a typed name, then the skin switched from the status bar: Save As is still open
// under the new skin with that name, and Return saves it.
TEST (PresetBrowserWindow, SaveAsKeepsItsTypedNameAcrossASkinSwitch)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor());
    ASSERT_TRUE (s.clickResizing (saveButton));
    s.window.typeWithoutReturn ("Kept Name");
    ASSERT_TRUE (s.clickShowing (guiButton, smallSkinChoice, pageEntry)) << s.keep ("switch-page");

    s.host->takeSizeWindowRequests();
    s.window.click (smallSkinChoice.x, smallSkinChoice.y);
    ASSERT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize().first < bigSkin::width; })) << s.keep ("switch");
    const auto requests = awaitSizeRequests (*s.host);
    EXPECT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize().second > bigSkin::height * 3 / 4 + 100; }))
        << "the window did not keep room for Save As under the small skin: " << s.keep ("switch-size");

    s.window.press (XK_Return);
    EXPECT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (s.folders.userPresets() / "Kept Name.vtprs2"); }))
        << "the typed name was lost: " << s.keep ("switch-return");
}




// On the "Small" skin the MIDI CC map's Save and Load choosers lie wholly inside the editor: their
// title bar shows at the top and nothing of them covers the status bar.
TEST (PresetBrowserWindow, TheMidiMapChoosersFitInsideTheSmallSkin)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const auto& [name, fromTheRight] : { std::pair { "midi-save", 86 }, std::pair { "midi-load", 136 } })
    {
        SCOPED_TRACE (name);
        Session s;
        ASSERT_TRUE (s.openEditor());
        s.host->setChunk (stateWithSkin (*s.host, "Small"));
        ASSERT_TRUE (idleUntil (*s.host, [&] { return s.window.embeddedSize().first < bigSkin::width; }));
        ASSERT_TRUE (s.settle() && s.awaitVeiled (false));

        // The status bar's MIDI button, then the page's button over it; both keep their place
        // from the editor's right and bottom edges on every skin.
        const auto [width, height] = s.window.embeddedSize();
        ASSERT_TRUE (s.click ({ width - 82, height - 10 }, [&] { return true; }) && s.settle());
        s.window.click (width - fromTheRight, height - 39);
        ASSERT_TRUE (s.awaitVeiled (true) && s.settle()) << "no chooser: " << s.keep (name);

        const auto image = X11WindowImage::grab (s.window.getDisplay(), s.window.getWindow(), 0, 0, width, height);
        // The title bar is black from edge to edge above the chooser's folder box.
        int titleBar = 0;
        for (int x = width / 2 + 20; x < width / 2 + 170; ++x)
            titleBar += image.at (x, 12) == 0 ? 1 : 0;
        EXPECT_EQ (titleBar, 150) << "the chooser's title bar is above the editor: " << s.keep (name);

        // The status bar's plain stretch under the chooser shows nothing of it.
        int covered = 0;
        for (int y = height - 12; y < height; ++y)
            for (int x = width / 4; x < width * 2 / 3; ++x)
                covered += image.at (x, y) != image.at (width / 4, height - 6) ? 1 : 0;
        EXPECT_EQ (covered, 0) << "the chooser covers the status bar: " << s.keep (name);
    }
}
