#pragma once

#include "browser/ContentBrowser.h"
#include "core/content/ContentItem.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "tests/core/PresetsTestRig.h"
#include "tests/widgets/AlertTestHelpers.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "tools/browser/PluginContentFolders.h"

/*  The browser over the product plug-in's real content: the signed "Factory" package built from the
    shipped presets and a user presets folder of the test's own, shown inside a stand-in editor.
    Tests drive it with clicks, keys and prompt answers and look at the files on disk.
*/
namespace browsertest
{
/** Writes a user preset: a shipped preset's settings under a new name, with the given tags. */
inline juce::File writeUserPreset (const juce::File& folder, const juce::String& name, const juce::String& tags,
                                   const juce::String& shipped = "Hot Rod")
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".vtprs2");
    presets::shippedPresetsFolder().getChildFile (shipped + ".vtprs2").copyFileTo (file);
    Preset::writeTagsToFile (file, TagCategories (tags));
    return file;
}

struct BrowserFixture : ::testing::Test
{
    valtrune::test::ScopedDefaultLookAndFeel lookAndFeel;
    presets::Folders folders;
    const bool packageWritten = presets::writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg"));
    std::unique_ptr<PluginAudioProcessor> processor = presets::makeValtrune();
    BasePlugin& plugin = processor->getPlugin();
    valtrune::test::OnScreenTestDesktop editor { 1000, 560 };
    std::unique_ptr<ContentBrowser> browser;

    ~BrowserFixture() override
    {
        browser.reset();
    }

    juce::File userFolder() const { return folders.userPresetsFolder(); }
    juce::File userFile (const juce::String& name) const { return userFolder().getChildFile (name + ".vtprs2"); }
    juce::File addUserPreset (const juce::String& name, const juce::String& tags = {}, const juce::String& shipped = "Hot Rod")
    {
        return writeUserPreset (userFolder(), name, tags, shipped);
    }

    /** Makes the browser over the plug-in's sources, windowed, inside the stand-in editor, and opens it. */
    ContentBrowser& openBrowser()
    {
        browser = std::make_unique<ContentBrowser> (plugin, "Presets", plugin.getPackageFileExtension());
        PluginContentFolders::connect (*browser, plugin);
        editor.addChildComponent (*browser);
        browser->setWindowSize (900, 420);
        browser->open();
        settle();
        return *browser;
    }

    ContentResults& results() { return browser->getResults(); }

    /** Lets asynchronous updates (column rebuilds, alert results, button clicks) run. */
    static void settle() { valtrune::test::runMessageLoopFor (30); }

    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (int i = 0; i < results().getNumRows(); ++i)
            names.add (results().getRowItem (i)->getName());
        return names;
    }

    int rowOf (const juce::String& name)
    {
        for (int i = 0; i < results().getNumRows(); ++i)
            if (results().getRowItem (i)->getName() == name)
                return i;
        return -1;
    }

    /** A mouse press on the row's name button, with the given modifiers. */
    void clickRow (const juce::String& name, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const int row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        auto& button = *results().getRowButton (row);
        results().mouseDown (valtrune::test::mouseAt (button, { 5, 5 }, mods));
        settle();
    }

    void doubleClickRow (const juce::String& name)
    {
        clickRow (name);
        auto& button = *results().getRowButton (rowOf (name));
        results().mouseDoubleClick (valtrune::test::mouseAt (button, { 5, 5 }));
        settle();
    }

    static void click (juce::Button& b)
    {
        b.triggerClick();
        settle();
    }

    /** Answers the alert that is open with the button of that result code. */
    static void answer (Zor::AlertWindow* alert, int code)
    {
        valtrune::test::clickAlertButton (alert, code);
        settle();
    }

    /** A press and release at the component's centre through the stand-in editor's window, as a
        host's window delivers them (the framework then moves the keyboard focus as it does for
        a user's click). */
    void clickThroughWindow (juce::Component& c)
    {
        static juce::int64 time = 1000000;
        auto* peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);
        time += 1000;
        const auto at = editor.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, time);
        peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, time + 50);
        settle();
    }

    /** Renames the row's item in place to the typed text, ended by Return. */
    void renameInPlace (const juce::String& name, const juce::String& typed)
    {
        clickRow (name);
        results().startRename (false);
        results().getRenameEditor().setText (typed);
        results().textEditorReturnKeyPressed (results().getRenameEditor());
        settle();
    }

    /** Clicks the tag's button in the filter column of its category. */
    void clickFilterTag (const juce::String& category, const juce::String& tag)
    {
        auto* column = browser->getFilters().getContainer().findColumn (category);
        ASSERT_NE (column, nullptr) << category;
        for (int i = 0; i < column->getNumItems(); ++i)
        {
            if (column->getItem (i)->getButtonText() == tag)
            {
                click (*column->getItem (i));
                return;
            }
        }
        FAIL() << "no tag " << tag;
    }

    juce::StringArray userFilesOnDisk() const
    {
        juce::StringArray names;
        for (const auto& f : userFolder().findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());
        names.sort (true);
        return names;
    }
};
}
