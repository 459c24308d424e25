// The editor in a host's real X window (runs under Xvfb; skipped without a display): the window the
// host reads takes the skin's size plus the status bar, and a skin switch asks the host to resize.

#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"
#include "tests/support/X11HostWindow.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

/** An application data folder of the test's own, holding the skins the build draws. */
class SkinsInstalled
{
public:
    SkinsInstalled()
    {
        char pattern[] = "/tmp/valtrune-skins-XXXXXX";
        if (const char* made = mkdtemp (pattern))
        {
            folder = made;
            std::filesystem::create_directories (folder / "Skins");
            for (auto* name : { "Big.zorskin", "Small.zorskin" })
                std::filesystem::copy_file (std::filesystem::path (VALTRUNE_SKINS_DIR) / name, folder / "Skins" / name);
            setenv ("VALTRUNE_APPDATA_DIR", folder.c_str(), 1);
        }
    }

    ~SkinsInstalled()
    {
        unsetenv ("VALTRUNE_APPDATA_DIR");
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

private:
    std::filesystem::path folder;
};

struct Size
{
    int width = 0, height = 0;
    bool operator== (const Size& other) const { return width == other.width && height == other.height; }
};

Size editorRect (VstHost& host)
{
    vst2::ERect* rect = nullptr;
    host.dispatch (vst2::effEditGetRect, 0, 0, &rect);
    return rect != nullptr ? Size { rect->right - rect->left, rect->bottom - rect->top } : Size {};
}

/** The host's idle calls, which run the plug-in's message loop, until the condition holds. */
template <typename Condition>
bool idleUntil (VstHost& host, Condition done, int timeoutMs = 3000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        host.dispatch (vst2::effEditIdle);
        if (done())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return false;
}

/** The state with the editor's element asking for the skin. */
std::vector<uint8_t> stateWithSkin (VstHost& host, const std::string& skin)
{
    auto xml = unwrapChunkXml (host.getChunk());
    xml = std::regex_replace (xml, std::regex ("<Editor>[\\s\\S]*?</Editor>|<Editor/>"), "");
    const auto end = xml.rfind ("</PluginState>");
    xml.insert (end, "<Editor><Skin name=\"" + skin + "\"/></Editor>");
    return wrapXmlAsChunk (xml);
}
}

TEST (PluginEditorWindow, TheHostWindowTakesTheSkinSizeAndFollowsASkinSwitch)
{
    X11HostWindow window (1600, 900);
    if (! window.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    SkinsInstalled skins;
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    VstHost host (pluginModule());

    const auto before = editorRect (host);
    ASSERT_NE (0, host.dispatch (vst2::effEditOpen, 0, 0, window.handle()));
    idleUntil (host, [] { return false; }, 200);

    // Opened on a skin: not the 800 x 616 of an editor without one.
    const auto first = editorRect (host);
    EXPECT_FALSE ((first == Size { 800, 616 }));
    EXPECT_TRUE ((before == first)) << "the size asked before opening is the size opened";

    // The project asks for the other skin; the editor asks the host for its new size.
    host.takeSizeWindowRequests();
    const auto state = unwrapChunkXml (host.getChunk());
    const bool onBig = state.find ("name=\"Big\"") != std::string::npos;
    host.setChunk (stateWithSkin (host, onBig ? "Small" : "Big"));

    std::vector<std::pair<int, int>> requests;
    ASSERT_TRUE (idleUntil (host, [&] {
        for (auto& r : host.takeSizeWindowRequests())
            requests.push_back (r);
        return ! requests.empty();
    })) << "no resize request reached the host";

    const auto second = editorRect (host);
    EXPECT_FALSE ((second == first));
    EXPECT_EQ (requests.back().first, second.width);
    EXPECT_EQ (requests.back().second, second.height);

    // And back again.
    requests.clear();
    host.setChunk (stateWithSkin (host, onBig ? "Big" : "Small"));
    ASSERT_TRUE (idleUntil (host, [&] {
        for (auto& r : host.takeSizeWindowRequests())
            requests.push_back (r);
        return ! requests.empty();
    }));
    EXPECT_TRUE ((editorRect (host) == first));

    host.dispatch (vst2::effEditClose);
}
