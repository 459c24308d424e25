// The editor's windows and pop-ups in a host's real X window, with the module loaded as a host
// loads it (runs under Xvfb; skipped without a display): a pop-up open when the host closes its
// window is gone when the window opens again, and on the small skin a window opened from the
// status bar lies wholly inside the editor, clear of its top edge and of the status bar. A failing
// look writes the picture it saw.

#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/support/X11HostWindow.h"
#include "tests/support/X11WindowImage.h"

#include <cstdlib>
#include <memory>
#include <utility>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

/** A colour the plug-in never paints. */
constexpr uint32_t hostBackground = 0xff00ff;

/** Whether two pixels differ by more than a rounding step in any channel. */
bool differ (uint32_t a, uint32_t b, int tolerance = 3)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            return true;
    return false;
}

/** The frames and title bars of the editor's windows are near black. */
bool isDark (uint32_t p)
{
    return ((p >> 16) & 0xff) < 40 && ((p >> 8) & 0xff) < 40 && (p & 0xff) < 40;
}

/** A pixel under the white veil a window spreads over the editor (a quarter of white). */
uint32_t veiled (uint32_t p)
{
    uint32_t out = 0;
    for (int shift : { 0, 8, 16 })
    {
        const int c = (int) ((p >> shift) & 0xff);
        out |= (uint32_t) (c + (255 - c) / 4) << shift;
    }
    return out;
}

/** How many pixels of the row band differ between two pictures, the first one as it looks
    through `look`. */
template <typename Look>
int changedPixels (const X11WindowImage& before, const X11WindowImage& after, int top, int bottom, Look look)
{
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < before.width; ++x)
            changed += differ (look (before.at (x, y)), after.at (x, y)) ? 1 : 0;
    return changed;
}

int changedPixels (const X11WindowImage& before, const X11WindowImage& after)
{
    return changedPixels (before, after, 0, before.height, [] (uint32_t p) { return p; });
}

/** One plug-in instance on one skin in the host's window. */
struct Session
{
    explicit Session (const char* skin) : folders ({ skin }, true) {}

    bool open()
    {
        if (host->dispatch (vst2::effEditOpen, 0, 0, window.handle()) == 0)
            return false;
        size = editorRect (*host);
        return idleUntil (*host, [&] {
            const auto image = grab();
            return image.isValid() && image.at (size.width / 2, size.height / 2) != hostBackground;
        });
    }

    X11WindowImage grab() { return X11WindowImage::grab (window.getDisplay(), window.getWindow(), 0, 0, size.width, size.height); }

    /** The picture once two in a row are the same: everything asked for has been painted. */
    X11WindowImage settled()
    {
        auto last = grab();
        idleUntil (*host, [&] {
            auto now = grab();
            const bool same = changedPixels (last, now) == 0;
            last = std::move (now);
            return same;
        });
        return last;
    }

    std::string keep (const std::string& name)
    {
        const auto path = (std::filesystem::temp_directory_path() / ("valtrune-popups-" + name + ".ppm")).string();
        grab().writePpm (path);
        return path;
    }

    X11HostWindow window { 1400, 980, hostBackground };
    PluginFoldersInstalled folders;
    std::unique_ptr<VstHost> host = std::make_unique<VstHost> (pluginModule());
    EditorSize size;
};

bool displayMissing()
{
    X11HostWindow probe (10, 10);
    return ! probe.isOpen() || ! windowManagerAtomsMade;
}
}

TEST (EditorPopUpsWindow, APopUpOpenWhenTheHostClosesItsWindowIsGoneWhenItOpensAgain)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s ("Big");
    ASSERT_TRUE (s.open());
    s.window.moveMouseTo (bigSkin::driveKnob.x, bigSkin::driveKnob.y);
    const auto bare = s.settled();

    // A right-click on a knob opens its parameter information.
    s.window.click (bigSkin::driveKnob.x, bigSkin::driveKnob.y, 3);
    ASSERT_TRUE (idleUntil (*s.host, [&] { return changedPixels (bare, s.grab()) > 2000; }))
        << "no pop-up came: " << s.keep ("right-click");

    s.host->dispatch (vst2::effEditClose);
    ASSERT_TRUE (s.open());
    EXPECT_TRUE (idleUntil (*s.host, [&] { return changedPixels (bare, s.grab()) < 100; }))
        << "the editor opened again with something over it: " << s.keep ("reopened");
    s.host->dispatch (vst2::effEditClose);
}

TEST (EditorPopUpsWindow, OnTheSmallSkinTheMidiMapChooserLiesWithinTheEditor)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    Session s ("Small");
    ASSERT_TRUE (s.open());
    constexpr int statusBarHeight = 16;
    // The status bar's buttons keep their place from the right edge whatever the skin.
    const int midiButtonX = s.size.width - 82, midiButtonY = s.size.height - 9;
    const int savePageX = s.size.width - 86, savePageY = s.size.height - 38;
    s.window.moveMouseTo (savePageX, savePageY);
    const auto bare = s.settled();

    s.window.click (midiButtonX, midiButtonY);
    ASSERT_TRUE (idleUntil (*s.host, [&] { return changedPixels (bare, s.grab()) > 1000; })) << s.keep ("midi-page");
    s.window.click (savePageX, savePageY);

    // Up: the veil lies over the editor's far corner, which the chooser does not cover.
    const auto corner = [&] (const X11WindowImage& image) { return image.at (s.size.width - 2, s.size.height - 2); };
    ASSERT_TRUE (idleUntil (*s.host, [&] { return ! differ (corner (s.grab()), veiled (corner (bare))); }))
        << "no chooser came: " << s.keep ("midi-save");
    const auto shown = s.settled();

    // Its title bar, a dark band across its top with the close button at the end, is whole:
    // none of it above the editor's top edge.
    constexpr int titleBarHeight = 31;
    const int column = s.size.width / 2 + 150; // past the title, short of the close button
    int top = 0;
    while (top < shown.height && ! isDark (shown.at (column, top)))
        ++top;
    int band = 0;
    while (top + band < shown.height && isDark (shown.at (column, top + band)))
        ++band;
    EXPECT_GE (band, titleBarHeight) << "the title bar is cut at the top edge: " << s.keep ("midi-save-top");

    // Through the veil the status bar looks as it did: none of the chooser (its buttons) lies over it.
    EXPECT_EQ (changedPixels (bare, shown, s.size.height - statusBarHeight, s.size.height, veiled), 0)
        << "over the status bar: " << s.keep ("midi-save-bottom");

    s.host->dispatch (vst2::effEditClose);
}

// A picture the X server could not give (the window off the screen, or framed past its edge by a
// window manager) reads as no colour anywhere: the looks above fail, the program goes on.
TEST (EditorPopUpsWindow, APictureThatCouldNotBeTakenFailsTheLookInsteadOfCrashing)
{
    if (displayMissing())
        GTEST_SKIP() << "no X display with the XTest extension";

    X11HostWindow window (100, 100, hostBackground);
    const auto unreadable = X11WindowImage::grab (window.getDisplay(), window.getWindow(), 0, 0, 100000, 100000);
    EXPECT_FALSE (unreadable.isValid());
    EXPECT_EQ (unreadable.at (50, 50), X11WindowImage::noPixel);

    const auto image = X11WindowImage::grab (window.getDisplay(), window.getWindow());
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.width, 100);
    EXPECT_EQ (image.height, 100);
    EXPECT_EQ (image.at (50, 50), hostBackground);
    const std::pair<int, int> outside[] = { { -1, 0 }, { 0, -1 }, { image.width, 0 }, { 0, image.height } };
    for (const auto& [x, y] : outside)
        EXPECT_EQ (image.at (x, y), X11WindowImage::noPixel) << x << ", " << y;
}
