// The pictures of the editor as a host's real X window shows it (runs under Xvfb; skipped without
// a display), read as a user reads them: no filter tag or source drawn black, and no text drawn
// in the colour of what it sits on. The host process sets no look-and-feel, as no host does.

#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/EditorPictures.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/support/X11HostWindow.h"

#include <algorithm>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

constexpr uint32_t tagOff = 0xff828282, tagOn = 0xff4a6171, tagMixed = 0xff667a8a;
constexpr uint32_t optionsPanelHeader = 0xff737373, statusBar = 0xff444444;

const WindowPicture* find (const std::vector<WindowPicture>& pictures, const std::string& name)
{
    const auto found = std::find_if (pictures.begin(), pictures.end(), [&] (const WindowPicture& p) { return p.name == name; });
    return found != pictures.end() ? &*found : nullptr;
}

/** Pixels of a band of rows that stand out from the colour the band is painted in. */
int pixelsStandingOut (const WindowPicture& picture, int top, int bottom, uint32_t background)
{
    int count = 0, backgroundCount = 0;
    for (int y = std::max (0, top); y < std::min (bottom, picture.height); ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const auto pixel = picture.at (x, y);
            if (pixel == background)
                ++backgroundCount;
            else if (colourDistance (pixel, background) >= 96)
                ++count;
        }
    return backgroundCount > 0 ? count : 0;
}

void keepForInspection (const std::vector<WindowPicture>& pictures)
{
    for (const auto& picture : pictures)
        writePng (picture, ::testing::TempDir() + picture.name + ".png");
    ADD_FAILURE() << "the pictures are in " << ::testing::TempDir();
}
}

TEST (RealWindowPictures, TagsAndTextsAreReadableOnEverySkinAndWithoutSkins)
{
    X11HostWindow window (1300, 900);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();

    std::vector<WindowPicture> all;
    {
        PluginFoldersInstalled folders ({ "Big", "Small" }, true);
        ASSERT_TRUE (folders.isInstalled());
        for (const std::string skin : { "Big", "Small" })
        {
            SCOPED_TRACE (skin);
            const auto pictures = takeEditorPictures (pluginModule(), window, skin);
            all.insert (all.end(), pictures.begin(), pictures.end());
            const auto prefix = "editor-" + std::string (skin == "Big" ? "big" : "small");

            // The docked browser: every tag and source grey or blue, its name legible, one tag on.
            const auto* browser = find (pictures, prefix + "-browser");
            ASSERT_NE (browser, nullptr);
            const auto buttons = findPanelButtons (*browser);
            EXPECT_GE (buttons.size(), 6u) << "the sources and the filter tags";
            int on = 0;
            for (const auto& b : buttons)
            {
                EXPECT_TRUE (b.colour == tagOff || b.colour == tagOn || b.colour == tagMixed)
                    << "a button at (" << b.left << ", " << b.top << ") is drawn in 0x" << std::hex << b.colour;
                EXPECT_GE (b.textPixels, 15) << "the text of the button at (" << b.left << ", " << b.top
                                             << ") is drawn in the colour of the button";
                on += b.colour == tagOn ? 1 : 0;
            }
            EXPECT_GE (on, 1) << "the tag clicked shows on";

            // The options window: each panel's title stands out from its header.
            int panels = 0;
            for (const auto* name : { "-options-quality", "-options-presets", "-options-midi", "-options-user-interface" })
                if (const auto* options = find (pictures, prefix + name))
                {
                    ++panels;
                    std::vector<int> headerRows;
                    for (int y = 0; y < options->height; ++y)
                        if (std::count (options->pixels.begin() + (long) y * options->width,
                                        options->pixels.begin() + (long) (y + 1) * options->width, optionsPanelHeader) >= 200)
                            headerRows.push_back (y);
                    ASSERT_FALSE (headerRows.empty()) << name;
                    EXPECT_GE (pixelsStandingOut (*options, headerRows.front(), headerRows.front() + 24, optionsPanelHeader), 40) << name;
                }
            EXPECT_EQ (panels, 4) << "quality, presets, MIDI and user interface";

            for (const auto* name : { "", "-parameter", "-saveas", "-about" })
                EXPECT_NE (find (pictures, prefix + name), nullptr) << prefix + name;
        }
    }

    {
        // Without skins the status bar's message is what the user reads.
        PluginFoldersInstalled folders ({}, true);
        const auto picture = takeNoSkinsPicture (pluginModule(), window);
        ASSERT_FALSE (picture.isEmpty());
        all.push_back (picture);
        EXPECT_GE (pixelsStandingOut (picture, picture.height - 16, picture.height, statusBar), 400);
    }

    if (::testing::Test::HasFailure())
        keepForInspection (all);
}
