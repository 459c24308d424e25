#pragma once

#include "tests/plugin/StateChunk.h"
#include "tests/plugin/VstHost.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/*  What the editor-window tests share: private plug-in folders holding the skins the build draws
    (and, when asked, the factory package), the editor size the host reads, and the host's idle
    calls that run the plug-in's message loop.
*/
namespace valtrune::test
{
/** Application and user data folders of the test's own, named to the plug-in through its
    environment overrides for as long as this lives. */
class PluginFoldersInstalled
{
public:
    PluginFoldersInstalled (std::initializer_list<const char*> skins, bool withFactoryPackage)
    {
        char pattern[] = "/tmp/valtrune-window-XXXXXX";
        const char* made = mkdtemp (pattern);
        if (made == nullptr)
            return;

        folder = made;
        std::filesystem::create_directories (appData() / "Skins");
        for (auto* name : skins)
        {
            const auto file = std::string (name) + ".zorskin";
            std::filesystem::copy_file (std::filesystem::path (VALTRUNE_SKINS_DIR) / file, appData() / "Skins" / file);
        }

        if (withFactoryPackage)
        {
            const std::filesystem::path package (VALTRUNE_FACTORY_PACKAGE);
            std::filesystem::create_directories (appData() / "Presets");
            std::filesystem::copy_file (package, appData() / "Presets" / package.filename());
        }

        std::filesystem::create_directories (userData());
        setenv ("VALTRUNE_APPDATA_DIR", appData().c_str(), 1);
        setenv ("VALTRUNE_USERDATA_DIR", userData().c_str(), 1);
    }

    ~PluginFoldersInstalled()
    {
        unsetenv ("VALTRUNE_APPDATA_DIR");
        unsetenv ("VALTRUNE_USERDATA_DIR");
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }

    PluginFoldersInstalled (const PluginFoldersInstalled&) = delete;
    PluginFoldersInstalled& operator= (const PluginFoldersInstalled&) = delete;

    bool isInstalled() const { return ! folder.empty(); }
    std::filesystem::path appData() const { return folder / "app"; }
    std::filesystem::path userData() const { return folder / "user"; }
    /** Where the plug-in keeps the presets the user saves. */
    std::filesystem::path userPresets() const { return userData() / "UserStore" / "Presets"; }

private:
    std::filesystem::path folder;
};

/** User presets of those names in the folder, each with the Drive at 30. */
inline void writeUserPresets (const std::filesystem::path& folder, std::initializer_list<const char*> names)
{
    std::filesystem::create_directories (folder);
    for (auto* name : names)
        std::ofstream (folder / (std::string (name) + ".vtprs2"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset application=\"Valtrune 2\" version=\"1.0\">"
               "<Parameters><param name=\"Drive\" value=\"30\"/></Parameters></Preset>\n";
}

/** A zip of one stored file, as an export of one preset is, written without the plug-in's code. */
inline void writeOneEntryZip (const std::filesystem::path& zip, const std::string& entryName, const std::string& content)
{
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : content)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;

    std::string bytes;
    const auto put16 = [&] (uint32_t v) { bytes += (char) (v & 0xff); bytes += (char) ((v >> 8) & 0xff); };
    const auto put32 = [&] (uint32_t v) { put16 (v & 0xffff); put16 (v >> 16); };
    const auto size = (uint32_t) content.size();
    const auto nameLength = (uint32_t) entryName.size();

    put32 (0x04034b50); put16 (20); put16 (0); put16 (0); put16 (0); put16 (0x21);
    put32 (crc); put32 (size); put32 (size); put16 (nameLength); put16 (0);
    bytes += entryName + content;

    const auto directoryStart = (uint32_t) bytes.size();
    put32 (0x02014b50); put16 (20); put16 (20); put16 (0); put16 (0); put16 (0); put16 (0x21);
    put32 (crc); put32 (size); put32 (size); put16 (nameLength); put16 (0); put16 (0); put16 (0); put16 (0);
    put32 (0); put32 (0);
    bytes += entryName;
    const auto directorySize = (uint32_t) bytes.size() - directoryStart;

    put32 (0x06054b50); put16 (0); put16 (0); put16 (1); put16 (1); put32 (directorySize); put32 (directoryStart); put16 (0);
    std::ofstream (zip, std::ios::binary) << bytes;
}

/** A home folder of the test's own for as long as this lives: the choosers start there. */
struct HomeOfOurOwn
{
    HomeOfOurOwn()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        char pattern[] = "/tmp/valtrune-home-XXXXXX";
        if (const char* made = mkdtemp (pattern))
            folder = made;
        setenv ("HOME", folder.c_str(), 1);
    }

    ~HomeOfOurOwn()
    {
        setenv ("HOME", previous.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    std::filesystem::path folder;
    std::string previous;
};

struct EditorSize
{
    int width = 0, height = 0;
    bool operator== (const EditorSize& other) const { return width == other.width && height == other.height; }
};

/** The editor's size as the host reads it. */
inline EditorSize editorRect (VstHost& host)
{
    vst2::ERect* rect = nullptr;
    host.dispatch (vst2::effEditGetRect, 0, 0, &rect);
    return rect != nullptr ? EditorSize { rect->right - rect->left, rect->bottom - rect->top } : EditorSize {};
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

/** Idle calls until the plug-in asks the host for a new window size; the requests, in order
    (none when none came in time). */
inline std::vector<std::pair<int, int>> awaitSizeRequests (VstHost& host)
{
    std::vector<std::pair<int, int>> requests;
    idleUntil (host, [&] {
        for (auto& r : host.takeSizeWindowRequests())
            requests.push_back (r);
        return ! requests.empty();
    });
    return requests;
}

/** The state with the editor's element asking for the skin. */
inline std::vector<uint8_t> stateWithSkin (VstHost& host, const std::string& skin)
{
    auto xml = unwrapChunkXml (host.getChunk());
    xml = std::regex_replace (xml, std::regex ("<Editor>[\\s\\S]*?</Editor>|<Editor/>"), "");
    const auto end = xml.rfind ("</PluginState>");
    xml.insert (end, "<Editor><Skin name=\"" + skin + "\"/></Editor>");
    return wrapXmlAsChunk (xml);
}

/** Idle calls until the plug-in's X window in the host's window (an X11HostWindow) has the size
    the host reads for the editor. */
template <typename HostWindow>
bool awaitEditorWindow (VstHost& host, HostWindow& window)
{
    return idleUntil (host, [&] {
        const auto size = editorRect (host);
        return size.width > 0 && window.embeddedSize() == std::make_pair (size.width, size.height);
    });
}

/** Does what a user does, then idle calls until the editor shows something else or has another
    size; whether it did in time. */
template <typename HostWindow, typename Action>
bool awaitChangeAfter (VstHost& host, HostWindow& window, Action action)
{
    const auto before = editorRect (host);
    const auto shown = window.grab (before.width, before.height);
    action();
    return idleUntil (host, [&] {
        const auto now = editorRect (host);
        return ! (now == before) || window.grab (now.width, now.height) != shown;
    });
}

/** Idle calls until the editor has shown the same for a few of them in a row (what a click set
    off, done in several steps, is then through); whether it did in time. */
template <typename HostWindow>
bool awaitStill (VstHost& host, HostWindow& window)
{
    std::vector<uint32_t> last;
    int same = 0;
    return idleUntil (host, [&] {
        const auto size = editorRect (host);
        auto now = window.grab (size.width, size.height);
        same = now == last ? same + 1 : 0;
        last = std::move (now);
        return same >= 3;
    });
}

/** Idle calls for a while, as a host gives them between user actions. */
inline void idleFor (VstHost& host, int milliseconds)
{
    idleUntil (host, [] { return false; }, milliseconds);
}
}
