// Renders a skin's main panel to PNG: the panel is built through the plug-in's own skin loader and
// bound to a plug-in object, so the picture shows the controls at the parameters' default values, as
// the editor would, with the editor's look set on a stand-in for it. The build renders the test skin
// with it (every control kind once); the product skins are pictured in a host's window.
//
//   valtrune_skinshot <archive.zorskin> <output.png>

#include "plugin/Valtrune.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "tools/skins/SkinToolSupport.h"
#include "widgets/DefaultLookAndFeel.h"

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

    // The editor's look reaches the panel as it does in the editor: from the parent it joins.
    DefaultLookAndFeel look;
    juce::Component editor;
    editor.setLookAndFeel (&look);
    editor.setSize (panel->getWidth(), panel->getHeight());
    editor.addAndMakeVisible (*panel);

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
        editor.removeChildComponent (panel.get());
        editor.setLookAndFeel (nullptr);
        return false;
    }
    editor.removeChildComponent (panel.get());
    editor.setLookAndFeel (nullptr);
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
