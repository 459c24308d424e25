// The editor's file choosers and questions in a host's real X window, with the module loaded as a
// host loads it (runs under Xvfb; skipped without a display): each one goes with the editor when
// the host closes the window or the plug-in, the choosers take a typed name and Escape, a question
// gives the keys back to the field it came from and keeps them after a click beside it, Save As
// from the preset-change warning is painted at once, a click inside the field being typed in only
// moves the caret, and a close drops a half-typed value or rename but keeps Save As where the
// typing stopped. A failing look writes the picture it saw.

#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/plugin/BigSkinLayout.h"
#include "tests/support/X11HostWindow.h"
#include "tests/support/X11WindowImage.h"

#include <cmath>
#include <fstream>
#include <functional>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

using namespace bigSkin;

/** Whether a file of that name is anywhere under the folder. */
bool fileUnder (const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ignored;
    for (auto i = std::filesystem::recursive_directory_iterator (folder, ignored); i != std::filesystem::recursive_directory_iterator(); i.increment (ignored))
        if (i->path().filename() == name)
            return true;
    return false;
}

/** A colour the plug-in never paints: where it shows, nothing was painted. */
constexpr uint32_t hostBackground = 0xff00ff;

/** The mean grey level of an area. */
double level (const X11WindowImage& image, int x, int y, int w, int h)
{
    double sum = 0.0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
        {
            const auto p = image.at (col, row);
            sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        }
    return sum / (3.0 * w * h);
}

/** One plug-in instance in the host's window, over the factory package and two user presets. */
struct Session
{
    Session()
    {
        writeUserPresets (folders.userPresets(), { "Alpha", "Beta" });
        host = std::make_unique<VstHost> (pluginModule());
    }

    /** Opens the editor and idles until the plug-in's window has the editor's size and is
        painted; then the host takes the keyboard back, as hosts do. */
    bool openEditor()
    {
        if (! window.isOpen() || host->dispatch (vst2::effEditOpen, 0, 0, window.handle()) == 0)
            return false;
        const bool shown = awaitEditorWindow (*host, window) && idleUntil (*host, [&] {
            const auto size = editorRect (*host);
            const auto image = grab();
            return image.isValid() && image.count (0, 0, size.width, size.height, hostBackground) == 0;
        });
        window.takeFocus();
        return shown;
    }

    void closeEditor()
    {
        host->dispatch (vst2::effEditClose);
        idleUntil (*host, [&] { return window.embeddedSize().first == 0; });
    }

    /** A click, and idle calls until the window shows what it did. */
    void click (Point p)
    {
        awaitChange ([&] { window.click (p.x, p.y); });
    }

    /** A click whose effect the caller waits for. */
    void clickOnly (Point p) { window.click (p.x, p.y); }

    void press (KeySym key, bool withControl = false)
    {
        awaitChange ([&] { window.press (key, withControl); });
    }

    template <typename Action>
    void awaitChange (Action action) { awaitChangeAfter (*host, window, action); }

    X11WindowImage grab() { return X11WindowImage::grab (window.getDisplay(), window.getWindow()); }

    /** What shows in a small area around a point. */
    std::vector<uint32_t> around (Point p)
    {
        const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow(), p.x - 40, p.y - 8, 80, 16);
        return { image.pixels.begin(), image.pixels.end() };
    }

    /** Clicks, then idle calls until the area around `watched` shows something else. */
    bool clickAndAwaitChange (Point p, Point watched)
    {
        const auto before = around (watched);
        clickOnly (p);
        return idleUntil (*host, [&] { return around (watched) != before; });
    }

    /** A click, and idle calls until the plug-in's window has the X focus that it takes on a
        press: a real window manager (openbox) drops keys typed while it moves the focus. */
    bool clickAndAwaitTheKeys (Point p)
    {
        clickOnly (p);
        return idleUntil (*host, [&] {
            ::Window focused = 0, root = 0, parent = 0, *children = nullptr;
            int revert = 0;
            unsigned int count = 0;
            XGetInputFocus (window.getDisplay(), &focused, &revert);
            bool inPlugin = false;
            if (XQueryTree (window.getDisplay(), window.getWindow(), &root, &parent, &children, &count) != 0 && count > 0)
                inPlugin = focused == children[0];
            if (children != nullptr)
                XFree (children);
            return inPlugin;
        });
    }

    /** Two clicks in a row, as fast as a user double-clicks. */
    bool doubleClickAndAwaitChange (Point p)
    {
        const auto before = around (p);
        window.click (p.x, p.y);
        window.click (p.x, p.y);
        return idleUntil (*host, [&] { return around (p) != before; });
    }

    /** How many windows are up over the editor: each veils what is below it (the logo corner
        too) in a quarter of white. */
    int veils()
    {
        const double shown = level (X11WindowImage::grab (window.getDisplay(), window.getWindow(), 20, 8, 150, 40), 0, 0, 150, 40);
        if (bare < 0.0)
            bare = shown;
        return (int) std::lround (std::log ((255.0 - shown) / (255.0 - bare)) / std::log (0.75));
    }

    /** Idle calls until that many windows are up (a question comes a message or two after its
        key); how many are up then. */
    int awaitVeils (int expected)
    {
        int now = veils();
        idleUntil (*host, [&] { return (now = veils()) == expected; });
        return now;
    }

    /** Idle calls until a button of the window on top has the keys: it wears a white frame,
        which nothing else in the editor draws. */
    bool awaitFocusedButton()
    {
        return idleUntil (*host, [&] {
            const auto image = grab();
            for (int y = 0; y < image.height; ++y)
                for (int x = 0, run = 0; x < image.width; ++x)
                    if ((run = image.at (x, y) == 0xffffff ? run + 1 : 0) >= 40)
                        return true;
            return false;
        });
    }

    /** Saves what the window shows, for a person to look at; the path to print. */
    std::string keep (const std::string& name)
    {
        const auto path = (std::filesystem::temp_directory_path() / ("valtrune-dialogs-" + name + ".ppm")).string();
        grab().writePpm (path);
        return path;
    }

    // The choosers start in the home folder: one of the test's own takes what they write.
    HomeOfOurOwn home;
    X11HostWindow window { 1400, 980, hostBackground };
    PluginFoldersInstalled folders { { "Big" }, true };
    std::unique_ptr<VstHost> host;
    double bare = -1.0;
};

/** A chooser or question the editor opens, the clicks and keys that open it, and how many
    windows are then up. */
struct Dialog
{
    const char* name;
    std::function<void (Session&)> open;
    int windows = 1;
};

/** Clicks the first user preset, and waits until it is the one loaded. */
void selectFirstUserPreset (Session& s)
{
    s.clickOnly (firstUserPreset);
    idleUntil (*s.host, [&] { return unwrapChunkXml (s.host->getChunk()).find ("\"Alpha\"") != std::string::npos; });
}

void openEditMode (Session& s)
{
    // The browser is there once the window has grown for it.
    s.host->takeSizeWindowRequests();
    s.clickOnly (browseButton);
    awaitSizeRequests (*s.host);
    s.click (editModeButton);
    // Edit Mode lays the browser out again in steps; the rows are in place once it is still.
    awaitStill (*s.host, s.window);
}

const Dialog dialogs[] = {
    { "export", [] (Session& s) { openEditMode (s); selectFirstUserPreset (s); s.click (exportButton); } },
    { "import", [] (Session& s) { openEditMode (s); s.click (importButton); } },
    { "delete", [] (Session& s) { openEditMode (s); selectFirstUserPreset (s); s.click (deleteButton); } },
    { "midi-save", [] (Session& s) { s.click (midiButton); s.click (midiPageSave); } },
    { "midi-load", [] (Session& s) { s.click (midiButton); s.click (midiPageLoad); } },
    { "default-map", [] (Session& s) {
          s.click (optionsButton);
          s.click (midiPanelHeader);
          s.click (midiMapBox);
          s.click (midiMapBrowse); }, 2 },
    { "bad-name", [] (Session& s) {
          s.click (saveButton);
          s.click (saveAsNameField);
          s.press (XK_a, true);
          s.press (XK_BackSpace);
          s.press (XK_Return); } },
    { "preset-change", [] (Session& s) {
          // The warning is off until the user turns it on.
          s.click (optionsButton);
          s.click (presetsPanelHeader);
          s.click (presetWarningBox);
          s.click (optionsCloseButton);
          s.click (nextPresetButton);
          s.click (lowCutSwitch);
          s.click (nextPresetButton); } },
};

bool displayMissing()
{
    X11HostWindow probe (10, 10);
    return ! probe.isOpen() || ! windowManagerAtomsMade;
}
}

// Whatever the host does while a chooser or question is up (closing the plug-in with its window
// open, or closing the window, opening it again and then closing the plug-in), nothing is left
// behind to crash, and a window opened again shows none of what the closed one asked.
TEST (EditorDialogsWindow, EveryChooserAndQuestionGoesWithTheEditorAndThePlugIn)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();

    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE (dialog.name);
        {
            Session s;
            ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
            ASSERT_EQ (s.veils(), 0) << s.keep ("start");
            dialog.open (s);
            ASSERT_EQ (s.awaitVeils (dialog.windows), dialog.windows) << dialog.name << " did not open: " << s.keep (dialog.name);
            // The host closes the plug-in with its window still open.
        }
        {
            Session s;
            ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
            ASSERT_EQ (s.veils(), 0);
            dialog.open (s);
            ASSERT_EQ (s.awaitVeils (dialog.windows), dialog.windows) << dialog.name << " did not open: " << s.keep (dialog.name);

            s.closeEditor();
            ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
            EXPECT_EQ (s.awaitVeils (0), 0) << dialog.name << " is still open in the new window: " << s.keep (dialog.name + std::string ("-again"));
            s.closeEditor();
        }
    }
}

// The MIDI CC map's save window and Export take the name typed at once, Return writes once, and
// Escape leaves without a file.
TEST (EditorDialogsWindow, TheChoosersTakeATypedNameAndEscapeLeaves)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
    ASSERT_EQ (s.veils(), 0);
    const std::filesystem::path home (std::getenv ("HOME"));

    s.click (midiButton);
    s.click (midiPageSave);
    ASSERT_EQ (s.awaitVeils (1), 1) << s.keep ("midi-save");
    s.window.type ("Live Map");
    EXPECT_TRUE (idleUntil (*s.host, [&] { return fileUnder (s.folders.userData(), "Live Map.vtccmap"); }))
        << "no map written: " << s.keep ("midi-typed");
    EXPECT_EQ (s.awaitVeils (0), 0);

    openEditMode (s);
    selectFirstUserPreset (s);
    s.click (exportButton);
    ASSERT_EQ (s.awaitVeils (1), 1) << s.keep ("export");
    s.press (XK_Escape);
    EXPECT_EQ (s.awaitVeils (0), 0) << "Escape left the chooser open: " << s.keep ("export-escape");
    EXPECT_FALSE (fileUnder (home, "Valtrune 2 - Presets.vtzip"));

    s.click (exportButton);
    ASSERT_EQ (s.awaitVeils (1), 1);
    s.window.type ("Live Set");
    EXPECT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (home / "Live Set.vtzip"); }))
        << "no package written: " << s.keep ("export-typed");
    EXPECT_EQ (s.awaitVeils (0), 0);
    s.closeEditor();
}

// After "the name will not do", the Save As name field has the keys again: select, delete, type,
// Return.
TEST (EditorDialogsWindow, AfterTheBadNameQuestionTheNameFieldTakesTheKeys)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
    ASSERT_EQ (s.veils(), 0);
    dialogs[6].open (s);
    ASSERT_EQ (s.awaitVeils (1), 1) << s.keep ("bad-name");
    ASSERT_TRUE (s.awaitFocusedButton()) << "the question's button never took the keys: " << s.keep ("bad-name-focus");

    s.press (XK_Return);
    ASSERT_EQ (s.awaitVeils (0), 0) << "Return did not answer the question: " << s.keep ("bad-name-answered");
    s.press (XK_a, true);
    s.press (XK_BackSpace);
    s.window.type ("Focus Back");
    EXPECT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (s.folders.userPresets() / "Focus Back.vtprs2"); }))
        << "the typing went nowhere: " << s.keep ("focus-back");
    s.closeEditor();
}

// "Yes" on the preset-change warning opens Save As under the skin; the window grows, and what it
// grows by is painted straight away, not when the mouse next moves.
TEST (EditorDialogsWindow, SaveAsFromThePresetChangeWarningIsPaintedAtOnce)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
    ASSERT_EQ (s.veils(), 0);
    dialogs[7].open (s);
    ASSERT_EQ (s.awaitVeils (1), 1) << s.keep ("warning");
    ASSERT_TRUE (s.awaitFocusedButton()) << "\"Yes\" never took the keys: " << s.keep ("warning-focus");
    const auto closed = editorRect (*s.host);

    s.host->takeSizeWindowRequests();
    s.window.press (XK_Return);
    // The answer has taken effect once the warning is gone and the host was asked for room.
    ASSERT_EQ (s.awaitVeils (0), 0) << "Return did not answer the warning: " << s.keep ("warning-yes");
    ASSERT_FALSE (awaitSizeRequests (*s.host).empty()) << "Save As did not grow the window: " << s.keep ("warning-yes");

    const auto open = editorRect (*s.host);
    ASSERT_GT (open.height, closed.height);
    // Without the pointer moving or anything else the user does.
    int unpainted = -1;
    idleUntil (*s.host, [&] {
        const auto image = s.grab();
        unpainted = image.isValid() ? image.count (0, 0, open.width, open.height, hostBackground) : -1;
        return unpainted == 0;
    });
    EXPECT_EQ (unpainted, 0) << "pixels of the grown editor nobody painted: " << s.keep ("save-as-painted");
    s.closeEditor();
}

// '>' on a changed "Kick Thump", "Yes" on the warning, a name typed into Save As and Return: the
// preset is saved and the move goes on to "Lo-Fi Crunch"; Escape in Save As instead stays on the
// changed "Kick Thump". With and without a window manager that takes the focus on every click.
TEST (EditorDialogsWindow, YesOnThePresetChangeWarningSavesAndThenMovesOn)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const bool focusOnEveryClick : { false, true })
        for (const bool cancel : { false, true })
        {
            const auto name = std::string ("warning-yes") + (focusOnEveryClick ? "-focus" : "") + (cancel ? "-cancel" : "-save");
            SCOPED_TRACE (name);
            Session s;
            s.window.giveFocusOnEveryClick (focusOnEveryClick);
            ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
            ASSERT_EQ (s.veils(), 0);
            dialogs[7].open (s);
            ASSERT_EQ (s.awaitVeils (1), 1) << s.keep (name);
            ASSERT_TRUE (s.awaitFocusedButton()) << s.keep (name);

            s.host->takeSizeWindowRequests();
            s.window.press (XK_Return);
            ASSERT_EQ (s.awaitVeils (0), 0) << s.keep (name);
            ASSERT_FALSE (awaitSizeRequests (*s.host).empty()) << s.keep (name);
            awaitStill (*s.host, s.window);

            const auto chunk = [&] { return unwrapChunkXml (s.host->getChunk()); };
            if (cancel)
            {
                s.window.press (XK_Escape);
                awaitSizeRequests (*s.host);
                awaitStill (*s.host, s.window);
                EXPECT_NE (chunk().find ("<Preset name=\"Kick Thump\""), std::string::npos) << s.keep (name);
                EXPECT_FALSE (fileUnder (s.folders.userPresets(), "On The Way.vtprs2"));
            }
            else
            {
                s.window.type ("On The Way");
                EXPECT_TRUE (idleUntil (*s.host, [&] { return fileUnder (s.folders.userPresets(), "On The Way.vtprs2"); }))
                    << "not saved: " << s.keep (name);
                EXPECT_TRUE (idleUntil (*s.host, [&] { return chunk().find ("<Preset name=\"Lo-Fi Crunch\"") != std::string::npos; }))
                    << "the move was dropped: " << s.keep (name);
            }
            s.closeEditor();
        }
}

namespace
{
/** A field or chooser that a click opens, the keys a user then presses, and what shows that
    they arrived. */
struct KeysAfterClicks
{
    const char* name;
    std::function<bool (Session&)> open;
    std::function<void (Session&)> keys;
    std::function<bool (Session&)> arrived;
};

bool openBrowser (Session& s)
{
    s.host->takeSizeWindowRequests();
    s.clickOnly (browseButton);
    return ! awaitSizeRequests (*s.host).empty();
}

/** The browser, then its Save As with the name field up. */
bool openSaveAs (Session& s)
{
    return openBrowser (s) && s.clickAndAwaitChange (saveButton, saveAsNameField);
}

const KeysAfterClicks keysAfterClicks[] = {
    { "save-as-after-browse",
      openSaveAs,
      [] (Session& s) { s.window.type ("Typed After Browse"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Typed After Browse.vtprs2"); } },
    { "save-as-field-clicked",
      [] (Session& s) { return openSaveAs (s)
                               && s.clickAndAwaitTheKeys (saveAsNameField); },
      [] (Session& s) { s.window.press (XK_a, true); s.window.type ("Typed After Click"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Typed After Click.vtprs2"); } },
    { "export",
      [] (Session& s) { openEditMode (s); selectFirstUserPreset (s); s.clickOnly (exportButton); return s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.type ("Typed Set"); },
      [] (Session& s) { return std::filesystem::exists (s.home.folder / "Typed Set.vtzip"); } },
    { "import-typed-name",
      [] (Session& s) {
          writeOneEntryZip (s.home.folder / "Gamma Set.vtzip", "Gamma.vtprs2",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset application=\"Valtrune 2\" version=\"1.0\">"
                            "<Parameters><param name=\"Drive\" value=\"70\"/></Parameters></Preset>\n");
          openEditMode (s);
          s.clickOnly (importButton);
          return s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.type ("Gamma Set"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Gamma.vtprs2"); } },
    { "import-escape",
      [] (Session& s) { openEditMode (s); s.clickOnly (importButton); return s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.press (XK_Escape); },
      [] (Session& s) { return s.veils() == 0; } },
    { "rename-in-place",
      [] (Session& s) { openEditMode (s); return s.doubleClickAndAwaitChange (firstUserPreset); },
      [] (Session& s) { s.window.type ("Renamed In Place"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Renamed In Place.vtprs2"); } },
    { "preset-name-display",
      [] (Session& s) { return s.clickAndAwaitChange (presetNameDisplay, presetNameDisplay); },
      [] (Session& s) { s.window.press (XK_a, true); s.window.type ("Typed Display"); },
      [] (Session& s) { return unwrapChunkXml (s.host->getChunk()).find ("\"Typed Display\"") != std::string::npos; } },
    { "drive-value",
      [] (Session& s) { return s.doubleClickAndAwaitChange (driveValue); },
      [] (Session& s) { s.window.press (XK_a, true); s.window.type ("60"); },
      [] (Session& s) { return unwrapChunkXml (s.host->getChunk()).find ("name=\"Drive\" value=\"60\"") != std::string::npos; } },
    { "midi-map-save",
      [] (Session& s) { s.click (midiButton); return s.clickAndAwaitChange (midiPageSave, midiPageSave) && s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.type ("Typed Map"); },
      [] (Session& s) { return fileUnder (s.folders.userData(), "Typed Map.vtccmap"); } },
    { "midi-map-load",
      [] (Session& s) {
          // In every folder of the user's data, so in the one the chooser starts in.
          std::error_code ignored;
          std::vector<std::filesystem::path> folders { s.folders.userData() };
          for (auto i = std::filesystem::recursive_directory_iterator (s.folders.userData(), ignored);
               i != std::filesystem::recursive_directory_iterator(); i.increment (ignored))
              if (i->is_directory())
                  folders.push_back (i->path());
          for (const auto& folder : folders)
              std::ofstream (folder / "Typed Map.vtccmap") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                             "<MidiControlMap name=\"Valtrune 2\"><assign CC=\"21\" param=\"Drive\"/></MidiControlMap>\n";
          s.click (midiButton);
          return s.clickAndAwaitChange (midiPageLoad, midiPageLoad) && s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.type ("Typed Map"); },
      [] (Session& s) { return unwrapChunkXml (s.host->getChunk()).find ("param=\"Drive\"") != std::string::npos; } },
    { "import-name-of-no-file",
      [] (Session& s) { openEditMode (s); s.clickOnly (importButton); return s.awaitVeils (1) == 1; },
      [] (Session& s) { s.window.type ("No Such Set"); },
      [] (Session& s) { return s.veils() == 2; } },
};
}

// A window manager that gives the host's window the X focus on every click (openbox does) makes
// the plug-in's window lose the focus, see the click and get the focus back in one go: the keys
// still go where the click put them, whichever field or chooser it opened.
TEST (EditorDialogsWindow, KeysGoWhereTheLastClickPutThemUnderAFocusTakingWindowManager)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const auto& c : keysAfterClicks)
    {
        SCOPED_TRACE (c.name);
        Session s;
        s.window.giveFocusOnEveryClick (true);
        ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
        ASSERT_EQ (s.veils(), 0);
        ASSERT_TRUE (c.open (s)) << c.name << " did not open: " << s.keep (c.name);
        // A user types once the click is through: by then the plug-in has the keys again.
        EXPECT_TRUE (idleUntil (*s.host, [&] { return s.window.focusIsInside(); })) << "the plug-in did not take the keys back";
        c.keys (s);
        EXPECT_TRUE (idleUntil (*s.host, [&] { return c.arrived (s); })) << "the keys went elsewhere: " << s.keep (c.name);
        s.closeEditor();
    }
}

// The host closes its window while Save As has a typed name, and opens it again: Return saves
// under that name, with no click into the field first.
TEST (EditorDialogsWindow, AReopenedSaveAsFieldHasTheKeys)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
    ASSERT_TRUE (openSaveAs (s)) << s.keep ("save-as");
    const auto empty = s.around (saveAsNameField);
    s.window.typeWithoutReturn ("Kept Over Reopening");
    ASSERT_TRUE (idleUntil (*s.host, [&] { return s.around (saveAsNameField) != empty; })) << s.keep ("typed");
    s.closeEditor();

    ASSERT_NE (0, s.host->dispatch (vst2::effEditOpen, 0, 0, s.window.handle()));
    // The host keeps the keyboard, as it does whenever it opens a window.
    s.window.takeFocus();
    s.window.moveMouseTo (saveAsNameField.x, saveAsNameField.y);
    const auto file = s.folders.userPresets() / "Kept Over Reopening.vtprs2";
    // Return until the preset is there: a field without the keys never saves, however long.
    EXPECT_TRUE (idleUntil (*s.host, [&] {
        s.window.press (XK_Return);
        return std::filesystem::exists (file);
    })) << "Return did not reach the field: " << s.keep ("reopened-save-as");
    s.closeEditor();
}

namespace
{
/** The preset the state names, as the host reads it. */
bool stateHas (Session& s, const std::string& text)
{
    return unwrapChunkXml (s.host->getChunk()).find (text) != std::string::npos;
}

/** Where Save As shows the start of a typed name (the field's middle is right of a short one). */
constexpr Point saveAsNameText { 760, 798 };

/** Keys typed, and idle calls until the area around a point shows them. */
bool typeAndAwait (Session& s, const std::string& text, Point shownAt)
{
    const auto before = s.around (shownAt);
    s.window.typeWithoutReturn (text);
    return idleUntil (*s.host, [&] { return s.around (shownAt) != before; });
}

/** A field being typed in, half the text typed, a click inside it, the rest, and what shows that
    the whole text arrived. */
struct ClickInsideAnEdit
{
    const char* name;
    std::function<bool (Session&)> openAndTypeHalf;
    Point inside;
    std::function<void (Session&)> typeTheRest;
    std::function<bool (Session&)> arrived;
};

const ClickInsideAnEdit clicksInsideEdits[] = {
    { "drive-value",
      [] (Session& s) { return s.doubleClickAndAwaitChange (driveValue)
                               && (s.window.press (XK_a, true), typeAndAwait (s, "5", driveValue)); },
      driveValue,
      [] (Session& s) { s.window.press (XK_End); s.window.type ("5"); },
      [] (Session& s) { return stateHas (s, "name=\"Drive\" value=\"55\""); } },
    { "save-as",
      [] (Session& s) { return openSaveAs (s)
                               && (s.window.press (XK_a, true), typeAndAwait (s, "Hot", saveAsNameText)); },
      // Right of the short name.
      saveAsNameField,
      [] (Session& s) { s.window.type ("Mix"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "HotMix.vtprs2"); } },
    { "rename-in-place",
      [] (Session& s) { openEditMode (s); return s.doubleClickAndAwaitChange (firstUserPreset)
                                                 && typeAndAwait (s, "Part", firstUserPreset); },
      firstUserPreset,
      [] (Session& s) { s.window.press (XK_End); s.window.type ("More"); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "PartMore.vtprs2"); } },
};
}

// Under a window manager that takes the focus on every click, a click inside the field being
// typed in only moves the caret: the edit goes on, with nothing committed or selected by it.
TEST (EditorDialogsWindow, AClickInsideTheFieldBeingTypedInOnlyMovesTheCaret)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const auto& c : clicksInsideEdits)
    {
        SCOPED_TRACE (c.name);
        Session s;
        s.window.giveFocusOnEveryClick (true);
        ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
        ASSERT_TRUE (c.openAndTypeHalf (s)) << c.name << " did not open: " << s.keep (c.name);
        ASSERT_TRUE (s.clickAndAwaitTheKeys (c.inside));
        c.typeTheRest (s);
        EXPECT_TRUE (idleUntil (*s.host, [&] { return c.arrived (s); })) << "the edit did not go on: " << s.keep (c.name);
        s.closeEditor();
    }
}

namespace
{
/** An edit in place, half typed, and what shows that it went through anyway. */
struct UnfinishedEdit
{
    const char* name;
    std::function<bool (Session&)> openAndTypeHalf;
    std::function<bool (Session&)> committed;
};

const UnfinishedEdit unfinishedEdits[] = {
    { "rename-in-place",
      [] (Session& s) { openEditMode (s); return s.doubleClickAndAwaitChange (firstUserPreset)
                                                 && typeAndAwait (s, "Half", firstUserPreset); },
      [] (Session& s) { return std::filesystem::exists (s.folders.userPresets() / "Half.vtprs2")
                               || ! std::filesystem::exists (s.folders.userPresets() / "Alpha.vtprs2"); } },
    { "drive-value",
      [] (Session& s) { return s.doubleClickAndAwaitChange (driveValue)
                               && (s.window.press (XK_a, true), typeAndAwait (s, "6", driveValue)); },
      [] (Session& s) { return stateHas (s, "name=\"Drive\" value=\"6\""); } },
};
}

// The host closes its window in the middle of an edit in place: the edit is dropped, as Escape
// drops it, and nothing half typed is renamed or set, under either kind of window manager.
TEST (EditorDialogsWindow, ClosingTheWindowDropsAnUnfinishedEditInPlace)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const bool focusOnEveryClick : { false, true })
        for (const auto& e : unfinishedEdits)
        {
            SCOPED_TRACE (std::string (e.name) + (focusOnEveryClick ? " (focus on every click)" : ""));
            Session s;
            s.window.giveFocusOnEveryClick (focusOnEveryClick);
            ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
            ASSERT_TRUE (e.openAndTypeHalf (s)) << e.name << " did not open: " << s.keep (e.name);
            s.closeEditor();

            // Whatever the close set off has run once the window is open and painted again.
            ASSERT_TRUE (s.openEditor());
            EXPECT_FALSE (e.committed (s)) << "the half-typed edit went through: " << s.keep (e.name);
            // An edit kept open would take Return now.
            s.window.press (XK_Return);
            awaitStill (*s.host, s.window);
            EXPECT_FALSE (e.committed (s)) << "the edit was still open: " << s.keep (e.name);
            s.closeEditor();
        }
}

// Save As keeps what was typed across a close, and goes on where the typing stopped: the
// reopened field has its caret at the end, not the whole name selected.
TEST (EditorDialogsWindow, AReopenedSaveAsGoesOnWhereTheTypingStopped)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s;
    ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
    ASSERT_TRUE (openSaveAs (s)) << s.keep ("save-as");
    s.window.press (XK_a, true);
    ASSERT_TRUE (typeAndAwait (s, "Reopen Test", saveAsNameText)) << s.keep ("typed");
    s.closeEditor();

    ASSERT_TRUE (s.openEditor());
    // A space until the field shows it: the field has the keys then (a whole name selected would
    // have gone with it).
    ASSERT_TRUE (idleUntil (*s.host, [&] {
        const auto before = s.around (saveAsNameText);
        s.window.press (XK_space);
        return idleUntil (*s.host, [&] { return s.around (saveAsNameText) != before; }, 300);
    })) << "the reopened field never took the keys: " << s.keep ("reopened");
    s.window.type ("Two");
    // Spaces the field took before the caret showed may be one too many: the kept name counts.
    const auto savedOnTheKeptName = [&] {
        std::error_code ignored;
        for (const auto& f : std::filesystem::directory_iterator (s.folders.userPresets(), ignored))
            if (const auto name = f.path().stem().string(); name.rfind ("Reopen Test", 0) == 0 && name.find ("Two") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE (idleUntil (*s.host, savedOnTheKeptName)) << "the name typed on was not added to the kept one: " << s.keep ("reopened-two");
    EXPECT_FALSE (std::filesystem::exists (s.folders.userPresets() / "Two.vtprs2"));
    s.closeEditor();
}

namespace
{
/** Where a click lands beside a message or question in the middle of the editor. */
constexpr Point besideTheQuestion { 120, 300 };

const Dialog questionsAnsweredByReturn[] = {
    { "refused-name", [] (Session& s) {
          s.click (saveButton);
          s.clickAndAwaitTheKeys (saveAsNameField);
          s.press (XK_a, true);
          s.window.type ("AC/DC"); } },
    dialogs[2],
};
}

// Under a window manager that takes the focus on every click, a click beside a message or a
// question leaves it the keys: Return still answers it.
TEST (EditorDialogsWindow, ReturnAnswersAQuestionAfterAClickBesideIt)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const auto& dialog : questionsAnsweredByReturn)
    {
        SCOPED_TRACE (dialog.name);
        Session s;
        s.window.giveFocusOnEveryClick (true);
        ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
        ASSERT_EQ (s.veils(), 0);
        dialog.open (s);
        ASSERT_EQ (s.awaitVeils (1), 1) << s.keep (dialog.name);
        ASSERT_TRUE (s.awaitFocusedButton()) << s.keep (dialog.name + std::string ("-focus"));

        ASSERT_TRUE (s.clickAndAwaitTheKeys (besideTheQuestion));
        s.window.press (XK_Return);
        EXPECT_EQ (s.awaitVeils (0), 0) << "Return did not answer it after a click beside it: " << s.keep (dialog.name + std::string ("-beside"));
        s.closeEditor();
    }
}

// Under a window manager that takes the focus on every click, a click elsewhere in the editor
// still ends a rename in place and commits what was typed, as it does under any other.
TEST (EditorDialogsWindow, AClickElsewhereCommitsARenameInPlace)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    for (const bool focusOnEveryClick : { false, true })
    {
        SCOPED_TRACE (focusOnEveryClick ? "focus on every click" : "focus stays");
        Session s;
        s.window.giveFocusOnEveryClick (focusOnEveryClick);
        ASSERT_TRUE (s.openEditor()) << s.window.whyNotOpen();
        openEditMode (s);
        ASSERT_TRUE (s.doubleClickAndAwaitChange (firstUserPreset) && typeAndAwait (s, "Elsewhere", firstUserPreset)) << s.keep ("rename");
        // "Beta", the row under it.
        s.clickOnly ({ firstUserPreset.x, firstUserPreset.y + 20 });
        EXPECT_TRUE (idleUntil (*s.host, [&] { return std::filesystem::exists (s.folders.userPresets() / "Elsewhere.vtprs2"); }))
            << "the rename was not committed: " << s.keep ("rename-elsewhere");
        // The click's release, which follows the press, reaches the plug-in before the window goes.
        awaitStill (*s.host, s.window);
        s.closeEditor();
    }
}
