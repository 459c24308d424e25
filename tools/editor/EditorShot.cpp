// Renders the whole editor to PNG for each installed skin: the skin, the status bar and one open
// page (the processing-quality page above its button), as a user sees it on opening the editor.
//
//   valtrune_editorshot <skins folder> <output folder>
//
// Writes "editor-<skin>.png" for every "*.zorskin" in the skins folder (in lower case), and beside
// it the options window with its first panel open ("-options"), the parameter information of
// "Drive", expanded ("-parameter"), the preset browser docked under the skin ("-browser") and the
// about box ("-about").

#include "plugin/PluginAudioProcessor.h"
#include "core/pluginbase/BasePlugin.h"
#include "editor/AboutWindow.h"
#include "editor/BasePluginEditor.h"
#include "editor/CreditsText.h"
#include "editor/OptionsWindow.h"
#include "editor/StatusBar.h"
#include "core/parameters/ParameterManager.h"
#include "tools/skins/SkinToolSupport.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& picture, const juce::File& output)
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (picture, png)
        && output.getParentDirectory().createDirectory()
        && output.replaceWithData (png.getData(), png.getDataSize());
}

/** The first skin control bound to the named parameter, else null. */
juce::Component* controlOf (juce::Component& root, const juce::String& parameterName)
{
    for (auto* child : root.getChildren())
    {
        if (auto* controller = dynamic_cast<GUIController*> (child))
            if (auto* p = controller->getParameter(); p != nullptr && p->getName() == parameterName)
                return child;
        if (auto* found = controlOf (*child, parameterName))
            return found;
    }
    return nullptr;
}

/** The credits start below the box and rise a pixel a tick: step them until their first line is
    near the top, as a user sees them after watching a while. */
void scrollCreditsIntoView (AboutWindow& about)
{
    for (auto* child : about.getChildren())
        if (auto* credits = dynamic_cast<CreditsText*> (child))
            for (int tick = 0; tick < credits->getHeight() - 10; ++tick)
                credits->timerCallback();
}

bool snapshot (BasePluginEditor& editor, const juce::File& output)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    if (! writePng (picture, output))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return false;
    }

    std::cout << output.getFullPathName() << " (" << picture.getWidth() << " x " << picture.getHeight() << ")\n";
    return true;
}

bool render (const juce::String& skinName, const juce::File& output)
{
    PluginAudioProcessor processor;
    auto* editor = BasePluginEditor::of (processor.getPlugin());
    if (editor == nullptr)
        return false;

    editor->loadSkin (skinName);
    editor->editorShown();
    if (! editor->getCurrentSkinName().equalsIgnoreCase (skinName))
    {
        std::cerr << "the editor did not take the skin " << skinName << "\n";
        return false;
    }

    // Parameter values reach the controls asynchronously; let them arrive, then open the page.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    editor->getStatusBar()->getQualityButton().setToggleState (true, juce::sendNotificationSync);
    if (! snapshot (*editor, output))
        return false;

    const auto sibling = [&output] (const char* suffix) {
        return output.getSiblingFile (output.getFileNameWithoutExtension() + suffix + ".png");
    };

    BasePluginEditor::hideFloatingComponent (editor, editor->getFloatingComponent());
    auto* options = editor->getOptionsWindow();
    options->show();
    options->getPanelContainer().getPanel (0)->setExpanded (true, true);
    if (! snapshot (*editor, sibling ("-options")))
        return false;
    options->hide();

    auto* drive = processor.getPlugin().getParameterManager().findParameterByName ("Drive");
    auto* anchor = controlOf (*editor->getSkinPanel(), "Drive");
    editor->showParameterInfo (drive, anchor != nullptr ? anchor : editor->getSkinPanel());
    editor->getParameterInfo()->setExpanded (true, true);
    if (! snapshot (*editor, sibling ("-parameter")))
        return false;

    BasePluginEditor::hideFloatingComponent (editor, editor->getFloatingComponent());
    editor->handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    if (editor->getContentBrowser() == nullptr || ! editor->getContentBrowser()->isVisible())
    {
        std::cerr << "the browser did not open on " << skinName << "\n";
        return false;
    }
    if (! snapshot (*editor, sibling ("-browser")))
        return false;
    editor->handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);

    editor->showAboutWindow();
    auto* about = editor->getAboutWindow();
    if (about == nullptr)
        return false;
    scrollCreditsIntoView (*about);
    return snapshot (*editor, sibling ("-about"));
}
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: valtrune_editorshot <skins folder> <output folder>\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto skins = cwd.getChildFile (argv[1]);
    const auto outputFolder = cwd.getChildFile (argv[2]);

    // The plug-in finds its skins in the application data folder; a private one holds copies, so
    // the pictures never depend on (or touch) what the machine has installed.
    const juce::TemporaryFile appData;
    const auto skinsFolder = appData.getFile().getChildFile ("Skins");
    skinsFolder.createDirectory();
    setenv ("VALTRUNE_APPDATA_DIR", appData.getFile().getFullPathName().toRawUTF8(), 1);
    setenv ("VALTRUNE_USERDATA_DIR", appData.getFile().getChildFile ("user").getFullPathName().toRawUTF8(), 1);

    const auto archives = skins.findChildFiles (juce::File::findFiles, false, "*.zorskin");
    if (archives.isEmpty())
    {
        std::cerr << "no skins in " << skins.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& archive : archives)
        archive.copyFileTo (skinsFolder.getChildFile (archive.getFileName()));

    // The factory presets, so the browser shows what a user sees after installing.
    const juce::File factoryPackage (VALTRUNE_FACTORY_PACKAGE);
    const auto presetsFolder = appData.getFile().getChildFile ("Presets");
    if (factoryPackage.existsAsFile() && presetsFolder.createDirectory())
        factoryPackage.copyFileTo (presetsFolder.getChildFile (factoryPackage.getFileName()));

    const SkinToolEnvironment environment;
    bool ok = true;

    for (const auto& archive : archives)
    {
        const auto name = archive.getFileNameWithoutExtension();
        ok = render (name, outputFolder.getChildFile ("editor-" + name.toLowerCase() + ".png")) && ok;
    }

    appData.getFile().deleteRecursively();
    return ok ? 0 : 1;
}
