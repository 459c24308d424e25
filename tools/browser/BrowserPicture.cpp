// Renders the preset browser in Edit Mode for people to look at (the pictures of the editor in a
// host's window show it browsing and in Save As): the factory presets and a few user presets of a
// temporary user folder, one user preset selected, in a stand-in editor with the editor's look.
//
//   valtrune_browser_picture [output folder]

#include "core/content/ContentItem.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tools/browser/PluginContentFolders.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
/** Stands in for the editor that the browser's windows and alerts cover. */
struct StandInEditor : public Component,
                       public ModalComponent::Desktop
{
    // The 980 by 480 size is the whole picture, and the browser's window size below is taken from
    // it.
    StandInEditor() { setSize (980, 480); }
    // This component reports its own local bounds as its desktop area, so windows and alerts that
    // look for a ModalComponent::Desktop are placed inside the 980 by 480 frame and not on a
    // screen.
    Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
    // The editor paints every pixel, so the snapshot has no transparent areas outside the browser.
    void paint (Graphics& g) override { g.fillAll (Colour (0xff3a3f45)); }
};

// Runs the message loop for the given milliseconds, so posted messages and timers take effect
// before the next step or the snapshot. The default is 60 ms.
void settle (int ms = 60)
{
    MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Snapshots the component at scale 1 with its children. The old file is deleted first because
// FileOutputStream writes onto the end of an existing file. The function returns false if the
// stream did not open or the PNG could not be written.
bool savePicture (Component& c, const File& file)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    FileOutputStream out (file);
    return out.openedOk() && PNGImageFormat().writeImageToStream (image, out);
}

// Clicks every item in the named filter column whose text equals the tag. If no column has that
// name, nothing is clicked, but the loop still settles.
void clickTag (ContentBrowser& browser, const String& category, const String& tag)
{
    if (auto* column = browser.getFilters().getContainer().findColumn (category))
        for (int i = 0; i < column->getNumItems(); ++i)
            if (column->getItem (i)->getButtonText() == tag)
                column->getItem (i)->triggerClick();
    settle();
}

// Each row with a matching name is selected in turn with a single-select left click. If no row
// matches, the selection stays as it was.
void selectRow (ContentBrowser& browser, const String& name)
{
    auto& results = browser.getResults();
    for (int i = 0; i < results.getNumRows(); ++i)
        if (results.getRowItem (i)->getName() == name)
            results.selectIndex (i, ContentResults::singleSelect, ContentResults::leftClickCode, true);
    settle();
}
}

int main (int argc, char** argv)
{
    // A relative argument is resolved against the working directory. getChildFile returns an
    // absolute argument unchanged.
    const File outputFolder = argc > 1 ? File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : File::getCurrentWorkingDirectory();
    outputFolder.createDirectory();

    // The last argument 0 makes setenv keep any value the caller has already exported.
    setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
    // The folders redirect the plug-in's data directories through environment variables. For that
    // reason they are created before the processor, and they outlive it to the end of main.
    PluginContentFolders folders (File (VALTRUNE_FACTORY_PACKAGE), File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets"));
    // Three of these presets carry Strength:Crunch, the tag clicked below. Vocal Air carries Warm
    // instead. The names 2 and 10 test how the browser orders numbered names.
    folders.addUserPreset ("My Crunch 2", "British Crunch", "Strength:Crunch;Destination:Guitar");
    folders.addUserPreset ("My Crunch 10", "Edge of Breakup", "Strength:Crunch;Destination:Guitar|Keys");
    folders.addUserPreset ("Studio Bass", "Bass Grit", "Strength:Crunch;Destination:Bass");
    folders.addUserPreset ("Vocal Air", "Vocal Presence", "Strength:Warm;Destination:Vocals");

    int failures = 0;
    {
        // The initialiser is scoped so that JUCE shuts down only after the processor, editor and
        // browser in the inner block are gone.
        ScopedJuceInitialiser_GUI juceInit;
        DefaultLookAndFeel look;

        {
            PluginAudioProcessor processor (&createPluginObject);
            auto& plugin = processor.getPlugin();

            StandInEditor editor;
            editor.setLookAndFeel (&look);
            ContentBrowser browser (plugin, "Presets", plugin.getPackageFileExtension());
            PluginContentFolders::connect (browser, plugin);
            editor.addChildComponent (browser);
            // The browser window is 940 by 420, which leaves a 40 by 60 margin of editor around
            // it.
            browser.setWindowSize (editor.getWidth() - 40, editor.getHeight() - 60);
            browser.open();
            settle();

            clickTag (browser, "Strength", "Crunch");
            // Edit mode is switched on for the picture and switched off again after it, before the
            // browser is closed.
            browser.getEditModeButton().triggerClick();
            settle();
            selectRow (browser, "Studio Bass");
            failures += savePicture (editor, outputFolder.getChildFile ("browser-edit.png")) ? 0 : 1;
            browser.getEditModeButton().triggerClick();
            settle();
            // Teardown runs in this order: close the browser, detach it, then clear the look. The
            // look must outlive every component that still uses it.
            browser.close (true);
            editor.removeChildComponent (&browser);
            editor.setLookAndFeel (nullptr);
        }
    }

    if (failures == 0)
        std::printf ("browser pictures written to %s\n", outputFolder.getFullPathName().toRawUTF8());
    return failures == 0 ? 0 : 1;
}
