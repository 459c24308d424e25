#include "tests/plugin/EditorPictures.h"
#include "tests/plugin/BigSkinLayout.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/support/X11HostWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace valtrune::test
{
namespace
{
using bigSkin::driveKnob, bigSkin::browseButton, bigSkin::saveButton, bigSkin::aboutButton, bigSkin::optionsButton;

constexpr uint32_t optionsPanelHeader = 0xff737373;
constexpr uint32_t browserPanel = 0xffa2a2a2;

/** The options window's panels, top to bottom, as the product's editor adds them. */
const char* const optionsPanels[] = { "quality", "presets", "midi", "user-interface" };

std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return text;
}

/** One plug-in instance with its editor open in the host's window. */
class EditorSession
{
public:
    EditorSession (const VstModule& module, X11HostWindow& w, const std::string& skinName)
        : host (module), window (w), scale (skinName == "Small" ? 0.75 : 1.0)
    {
        if (host.getEffect() == nullptr)
            return;

        if (! skinName.empty())
            host.setChunk (stateWithSkin (host, skinName));

        // One opening, as a user opens it: the first show applies the project's skin and grows or
        // shrinks the window, and the picture shows what that first show paints.
        open = host.dispatch (vst2::effEditOpen, 0, 0, window.handle()) != 0;
        if (! open)
            return;
        awaitEditorWindow (host, window);
        window.takeFocus();
    }

    ~EditorSession()
    {
        if (open)
            host.dispatch (vst2::effEditClose);
    }

    bool isOpen() const noexcept { return open; }

    void click (bigSkin::Point p, unsigned int button = 1)
    {
        clickAt ((int) std::lround (p.x * scale), (int) std::lround (p.y * scale), button);
    }

    /** A click, and idle calls until the window shows what it did. */
    void clickAt (int x, int y, unsigned int button = 1)
    {
        awaitChange ([&] { window.click (x, y, button); });
    }

    void typeText (const std::string& text)
    {
        awaitChange ([&] {
            window.press (XK_a, true);
            window.typeWithoutReturn (text);
        });
    }

    /** The editor as the server shows it, with the pointer moved off it so nothing shows hover. */
    WindowPicture grab (const std::string& name, int settleMs = 0)
    {
        auto size = editorRect (host);
        // A move inside first: the editor then hears the pointer leave the control it was over as
        // an ordinary move, which it never misses, before the pointer leaves the window.
        window.moveMouseTo (1, 1);
        idleFor (host, 150);
        window.moveMouseTo (size.width + 10, 5);
        idleUntil (host, [&] {
            size = editorRect (host);
            return window.embeddedSize() == std::make_pair (size.width, size.height);
        });
        idleFor (host, settleMs);

        // On a loaded machine the plug-in may still be painting: take what stays the same.
        WindowPicture picture;
        picture.name = name;
        picture.pixels = window.grab (size.width, size.height);
        for (int attempt = 0, unchanged = 0; attempt < 12 && unchanged < 2; ++attempt)
        {
            idleFor (host, 250);
            auto again = window.grab (size.width, size.height);
            unchanged = again == picture.pixels ? unchanged + 1 : 0;
            picture.pixels = std::move (again);
        }
        if (! picture.pixels.empty())
            picture.width = size.width, picture.height = size.height;
        return picture;
    }

    EditorSize size() { return editorRect (host); }

private:
    template <typename Action>
    void awaitChange (Action action) { awaitChangeAfter (host, window, action); }

    VstHost host;
    X11HostWindow& window;
    double scale;
    bool open = false;
};

/** Centres of the options window's panel headers, top to bottom. */
std::vector<std::pair<int, int>> panelHeaders (const WindowPicture& picture)
{
    std::vector<std::pair<int, int>> headers;
    int bandTop = -1, bandX = 0;

    for (int y = 0; y <= picture.height; ++y)
    {
        int runStart = -1, longest = 0, longestStart = 0;
        for (int x = 0; y < picture.height && x < picture.width; ++x)
        {
            if (picture.at (x, y) == optionsPanelHeader)
            {
                if (runStart < 0)
                    runStart = x;
                if (x - runStart + 1 > longest)
                    longest = x - runStart + 1, longestStart = runStart;
            }
            else
                runStart = -1;
        }

        const bool inHeader = longest >= 200;
        if (inHeader && bandTop < 0)
            bandTop = y, bandX = longestStart;
        else if (! inHeader && bandTop >= 0)
        {
            // A header is 24 rows high; the status bar under the window is lower.
            if (y - bandTop >= 20)
                headers.emplace_back (bandX + 60, (bandTop + y) / 2);
            bandTop = -1;
        }
    }

    return headers;
}
}

int colourDistance (uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift : { 0, 8, 16 })
        largest = std::max (largest, std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)));
    return largest;
}

std::vector<PanelButton> findPanelButtons (const WindowPicture& picture)
{
    // A button is a band of rows, each crossed by one stretch of other colours between panel pixels.
    struct Span { int left, right; };
    std::vector<PanelButton> buttons;
    std::vector<PanelButton> open;

    const auto isPanel = [&] (int x, int y) { return picture.at (x, y) == browserPanel; };

    for (int y = 0; y <= picture.height; ++y)
    {
        std::vector<Span> spans;
        for (int x = 1; y < picture.height && x < picture.width; ++x)
        {
            if (! isPanel (x - 1, y) || isPanel (x, y))
                continue;
            int end = x;
            while (end < picture.width && ! isPanel (end, y))
                ++end;
            if (end < picture.width && end - x >= 40)
                spans.push_back ({ x, end - 1 });
            x = end;
        }

        std::vector<PanelButton> stillOpen;
        for (auto& button : open)
        {
            const auto match = std::find_if (spans.begin(), spans.end(), [&] (const Span& s) {
                return std::abs (s.left - button.left) <= 2 && std::abs (s.right - button.right) <= 2;
            });
            if (match != spans.end())
            {
                button.bottom = y;
                button.left = std::min (button.left, match->left);
                button.right = std::max (button.right, match->right);
                spans.erase (match);
                stillOpen.push_back (button);
            }
            else if (button.bottom - button.top >= 12)
                buttons.push_back (button);
        }
        for (const auto& s : spans)
            stillOpen.push_back ({ s.left, y, s.right, y, 0, 0 });
        open = std::move (stillOpen);
    }

    for (auto& button : buttons)
    {
        std::map<uint32_t, int> counts;
        for (int y = button.top; y <= button.bottom; ++y)
            for (int x = button.left; x <= button.right; ++x)
                ++counts[picture.at (x, y)];
        button.colour = std::max_element (counts.begin(), counts.end(),
                                          [] (const auto& a, const auto& b) { return a.second < b.second; })->first;
        for (const auto& [colour, count] : counts)
            if (colourDistance (colour, button.colour) >= 96)
                button.textPixels += count;
    }

    std::sort (buttons.begin(), buttons.end(), [] (const PanelButton& a, const PanelButton& b) {
        return a.left / 8 != b.left / 8 ? a.left < b.left : a.top < b.top;
    });
    return buttons;
}

std::vector<WindowPicture> takeEditorPictures (const VstModule& module, X11HostWindow& window, const std::string& skin)
{
    std::vector<WindowPicture> pictures;
    const auto prefix = "editor-" + lowerCase (skin);
    const auto keep = [&pictures] (WindowPicture picture) {
        if (! picture.isEmpty())
            pictures.push_back (std::move (picture));
    };

    {
        EditorSession session (module, window, skin);
        if (! session.isOpen())
            return pictures;
        keep (session.grab (prefix));
    }

    {
        EditorSession session (module, window, skin);
        session.click (optionsButton);
        const auto closed = session.grab ("options");
        const auto headers = panelHeaders (closed);
        for (size_t i = 0; i < headers.size(); ++i)
        {
            session.clickAt (headers[i].first, headers[i].second);
            const std::string panel = i < std::size (optionsPanels) ? optionsPanels[i] : std::to_string (i + 1);
            keep (session.grab (prefix + "-options-" + panel));
            session.clickAt (headers[i].first, headers[i].second);
        }
    }

    {
        EditorSession session (module, window, skin);
        session.click (driveKnob, 3);
        keep (session.grab (prefix + "-parameter"));
    }

    {
        // One tag of the first filter column on: the first column of buttons is the sources'.
        EditorSession session (module, window, skin);
        session.click (browseButton);
        const auto browsing = session.grab ("browser");
        const auto buttons = findPanelButtons (browsing);
        const auto tag = std::find_if (buttons.begin(), buttons.end(), [&] (const PanelButton& b) {
            return b.left > buttons.front().right;
        });
        if (tag != buttons.end())
            session.clickAt (tag->centreX(), tag->centreY());
        keep (session.grab (prefix + "-browser"));
    }

    {
        // Save As: its name field is right-aligned in the docked browser's bottom row.
        EditorSession session (module, window, skin);
        session.click (saveButton);
        const auto size = session.size();
        session.clickAt (size.width - 273, size.height - 31);
        session.typeText ("My Crunch");
        keep (session.grab (prefix + "-saveas"));
    }

    {
        // The credits rise from below the box; a user who waits a little sees their first lines.
        EditorSession session (module, window, skin);
        session.click (aboutButton);
        keep (session.grab (prefix + "-about", 4500));
    }

    return pictures;
}

WindowPicture takeNoSkinsPicture (const VstModule& module, X11HostWindow& window)
{
    EditorSession session (module, window, {});
    return session.isOpen() ? session.grab ("editor-no-skins") : WindowPicture {};
}
}
