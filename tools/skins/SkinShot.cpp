// Renders a skin's main panel to PNG: the panel is built through the plug-in's own skin loader and
// bound to a plug-in object, so the picture shows the controls at the parameters' default values, as
// the editor would.
//
//   valtrune_skinshot <archive.zorskin> <output.png>

#include "plugin/Valtrune.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "tools/skins/SkinToolSupport.h"

#include <iostream>

namespace
{
/** Shows the meters at a plausible level, so the picture shows what they look like in use. */
void showSomeSignal (juce::Component& panel)
{
    const std::pair<const char*, float> levels[] = { { "LeftVUMeter", 0.74f }, { "RightVUMeter", 0.66f } };
    for (const auto& [name, level] : levels)
        for (auto* child : panel.getChildren())
            if (child->getName() == name)
                if (auto* meter = dynamic_cast<GFXAnimation*> (child))
                    meter->setValue (level);
}

bool render (const juce::File& archive, const juce::File& output)
{
    Valtrune plugin;
    SkinSource source (&plugin, SkinSource::ArchiveFile, archive.getParentDirectory(), archive.getFileNameWithoutExtension());
    auto panel = source.createMainPanel();
    if (panel == nullptr)
    {
        std::cerr << "the skin " << archive.getFullPathName() << " does not load\n";
        return false;
    }

    showSomeSignal (*panel);
    // Parameter values reach the controls asynchronously; let them arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    const auto picture = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (picture, png)
        || ! output.getParentDirectory().createDirectory()
        || ! output.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return false;
    }
    return true;
}
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: valtrune_skinshot <archive.zorskin> <output.png>\n";
        return 2;
    }

    const SkinToolEnvironment environment;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const bool ok = render (cwd.getChildFile (argv[1]), cwd.getChildFile (argv[2]));

    return ok ? 0 : 1;
}
