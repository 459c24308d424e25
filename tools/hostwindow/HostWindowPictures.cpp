// Pictures of the editor as a user sees it in a host: the built module opened by the test host in
// an X window, driven through the X server, each picture what the server shows. Run it under Xvfb
// (scripts/pictures.sh does); the process sets nothing a host would not.
//
//   valtrune_window_pictures <output folder>
//
// Writes "editor-big*.png" and "editor-small*.png" (see takeEditorPictures) and "editor-no-skins.png".

#include "tests/plugin/EditorPictures.h"
#include "tests/plugin/EditorWindowHosting.h"
#include "tests/support/X11HostWindow.h"

#include <filesystem>
#include <iostream>

using namespace valtrune::test;

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: valtrune_window_pictures <output folder>\n";
        return 2;
    }

    const std::filesystem::path output (argv[1]);
    std::filesystem::create_directories (output);

    const bool atomsMade = makeWindowManagerAtoms();
    X11HostWindow window (1300, 900);
    if (! atomsMade || ! window.isOpen())
    {
        std::cerr << "no X display with the XTest extension (run it under xvfb-run)\n";
        return 1;
    }

    const VstModule module (VALTRUNE_VST_MODULE);
    if (module.getEntry() == nullptr)
    {
        std::cerr << module.getError() << "\n";
        return 1;
    }

    std::vector<WindowPicture> pictures;
    {
        const PluginFoldersInstalled folders ({ "Big", "Small" }, true);
        for (const char* skin : { "Big", "Small" })
            for (auto& picture : takeEditorPictures (module, window, skin))
                pictures.push_back (std::move (picture));
    }
    {
        const PluginFoldersInstalled folders ({}, true);
        pictures.push_back (takeNoSkinsPicture (module, window));
    }

    bool ok = pictures.size() > 1;
    for (const auto& picture : pictures)
    {
        const auto file = output / (picture.name + ".png");
        if (writePng (picture, file.string()))
            std::cout << file.string() << " (" << picture.width << " x " << picture.height << ")\n";
        else
        {
            std::cerr << "cannot write " << file.string() << "\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
