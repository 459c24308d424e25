/*
 * Tests the editor's settings pages and how their choices are stored in the shared user settings
 * file and reach other instances. It starts with the rule that picks the default skin, then checks
 * each page: skins, processing quality, MIDI map and the preset-change warning. It also checks the
 * "Editor" element read and written for the settings. Round trips reset a processor, which writes
 * the settings, and make a new one, which reads them. Later tests set up hard cases on disk or in
 * the list of displays (a broken file, a lock file path taken, another process holding the lock,
 * skin names that are no UTF-8, no display) and check the status-bar message and the stored
 * choice.
 */
#include "tests/editor/EditorTestRig.h"
#include "core/platform/ScopedFileLock.h"
#include "tests/core/LockHolderProcess.h"
#include "core/platform/UntrustedXml.h"
#include "tests/core/ByteNames.h"
#include "plugin/AudioProcessorEditorWrapper.h"
#include "editor/DefaultSettingsComponent.h"
#include "editor/MidiSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetChangedAlert.h"
#include "editor/PresetSettingsComponent.h"

using namespace editortest;

namespace
{
GUISettingsComponent::SkinRecord record (const char* name, int width, int height)
{
    // Builds a record from a name and a size at the origin, with the last part left empty.
    return { name, { 0, 0, width, height }, {} };
}

struct CountingSkinListener : GUISettingsComponent::Listener
{
    void skinSelected (GUISettingsComponent*) override { ++calls; }
    int calls = 0;
};
}

TEST (GUISettingsDefaultSkin, IsTheLargestThatFitsTheMainDisplaysUserArea)
{
    // The sizes are 700x400, 900x600 and 1200x700, given smallest first.
    const juce::Array<GUISettingsComponent::SkinRecord> skins { record ("Small", 700, 400), record ("Big", 900, 600),
                                                                record ("Huge", 1200, 700) };
    struct Case
    {
        std::optional<juce::Rectangle<int>> area;
        const char* expected;
    };

    // A 1000x800 area takes Big, since Huge is 1200 wide, while 1920x1080 takes Huge; when nothing
    // fits or there is no area, the answer is the smallest skin.
    const Case cases[] = {
        { juce::Rectangle<int> (0, 0, 1000, 800), "Big" },
        { juce::Rectangle<int> (0, 0, 1920, 1080), "Huge" },
        { juce::Rectangle<int> (0, 25, 1000, 800), "Small" }, // below a menu bar: nothing fits
        { juce::Rectangle<int> (0, 0, 600, 300), "Small" },
        { std::nullopt, "Small" },                             // headless: no display at all
    };

    for (const auto& c : cases)
        EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin (skins, c.area), c.expected);

    // An empty list gives an empty name.
    EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin ({}, juce::Rectangle<int> (0, 0, 1000, 800)), "");

    // A skin whose picture could not be read sorts first with no size and is passed over.
    const juce::Array<GUISettingsComponent::SkinRecord> withUnreadable { record ("Pipe", 0, 0), record ("Small", 700, 400),
                                                                         record ("Big", 900, 600) };
    // The sizeless Pipe is passed over for the smallest readable skin; only when it is the sole
    // skin is Pipe returned.
    EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin (withUnreadable, std::nullopt), "Small");
    EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin (withUnreadable, juce::Rectangle<int> (0, 0, 1000, 800)), "Big");
    EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin (withUnreadable, juce::Rectangle<int> (0, 0, 600, 300)), "Small");
    EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin ({ record ("Pipe", 0, 0) }, std::nullopt), "Pipe");
}

struct SettingsPages : EditorFixture {};

TEST_F (SettingsPages, TheSkinPageListsInstalledSkinsSmallestFirstAndSelectsByName)
{
    // Installed with Big first, yet listed smallest first.
    installSkins ({ "Big", "Small" });
    auto& e = makeEditor();
    auto* page = e.getUserInterfacePage();
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (page->getRecords().size(), 2);
    EXPECT_EQ (page->getRecords()[0].name, "Small");
    EXPECT_EQ (page->getRecords()[1].name, "Big");
    EXPECT_EQ (page->getHeight(), 20);

    CountingSkinListener listener;
    page->addListener (&listener);
    // An unknown name selects nothing and tells no listener, while "big" below matches Big
    // whatever the case.
    page->selectSkin ("nothing", true);
    EXPECT_EQ (listener.calls, 0);

    page->selectSkin ("big", true);
    EXPECT_EQ (listener.calls, 1);
    ASSERT_NE (page->getSelectedRecord(), nullptr);
    EXPECT_EQ (page->getSelectedRecord()->name, "Big");
    EXPECT_EQ (e.getStoredSkinName(), "Big") << "the editor keeps the choice for the next editor";
    page->removeListener (&listener);
}

TEST_F (SettingsPages, TheOptionsWindowHasItsPagesInOrder)
{
    installSkins ({ "Big", "Small" });
    auto& e = makeEditor();
    auto& container = e.getOptionsWindow()->getPanelContainer();
    juce::StringArray titles;
    for (int i = 0; i < container.getNumPanels(); ++i)
        titles.add (container.getPanel (i)->getTitle());

    // User interface comes last; that page exists only with more than one skin, as the next test
    // shows.
    EXPECT_EQ (titles, juce::StringArray ({ "PROCESSING QUALITY", "PRESETS", "MIDI", "USER INTERFACE" }));
    EXPECT_EQ (e.getOptionsWindow()->getWindowTitle(), "Default Settings");
}

TEST_F (SettingsPages, WithOneSkinThereIsNoUserInterfacePageButTheSkinStillLoads)
{
    installSkins ({ "Small" });
    auto& e = makeEditor();
    auto& container = e.getOptionsWindow()->getPanelContainer();
    // Three panels: with one skin, the user interface page is left out, but that skin is still
    // requested.
    EXPECT_EQ (container.getNumPanels(), 3);
    EXPECT_EQ (e.getRequestedSkinName(), "Small");
}

TEST_F (SettingsPages, TheQualityPageFollowsTheDefaultQualities)
{
    auto& e = makeEditor();
    auto* page = e.getProcessingQualityPage();
    ASSERT_NE (page, nullptr);
    ASSERT_NE (page->getRealtimeCombo(), nullptr);

    plugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    // The parameter change reaches the combo through the message loop, so the test waits; "Ultra"
    // sits at index 3 of its list.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return page->getOfflineCombo()->getSelectedIndex() == 3; }));
    EXPECT_EQ (page->getRealtimeCombo()->getWidth(), 150);
}

TEST_F (SettingsPages, TheMidiPageSetsTheDefaultMap)
{
    auto& e = makeEditor();
    auto& box = e.getMidiPage()->getMapBox();
    EXPECT_FALSE (box.isTicked());

    const auto file = home.temp.folder().getChildFile ("Live.vtccmap");
    // A file set in the map box makes the map the default with that file, and an empty file takes
    // that back.
    box.setFile (file, true);
    EXPECT_TRUE (plugin().getMidiControlMap().isDefault());
    EXPECT_EQ (plugin().getMidiControlMap().getMapFile(), file);

    box.setFile ({}, true);
    EXPECT_FALSE (plugin().getMidiControlMap().isDefault());
}

TEST_F (SettingsPages, ThePathFieldTellsFilesApartAsTheFileSystemDoes)
{
    PathComponent path;
    struct Counter : PathComponent::Listener
    {
        void pathChanged (PathComponent*) override { ++calls; }
        int calls = 0;
    } counter;
    path.addListener (&counter);

    const auto folder = home.temp.folder();
    path.setFile (folder.getChildFile ("Map.vtccmap"), true);
    EXPECT_EQ (counter.calls, 1);
    path.setFile (folder.getChildFile ("Map.vtccmap"), true);
    EXPECT_EQ (counter.calls, 1) << "the same file again";

    path.setFile (folder.getChildFile ("map.vtccmap"), true);
    // "Map" and "map" name the same file where file names ignore case, so the listener hears of a
    // change only where case matters.
    EXPECT_EQ (counter.calls, juce::File::areFileNamesCaseSensitive() ? 2 : 1);
    path.removeListener (&counter);
}

TEST_F (SettingsPages, TheGlobalElementCarriesTheWarningAndTheStoredSkin)
{
    installSkins ({ "Big", "Small" });
    auto& e = makeEditor();
    auto& box = e.getPresetsPage()->getWarningBox();
    EXPECT_FALSE (box.isChecked()) << "unticked until the settings say otherwise";

    juce::XmlElement missing ("Editor");
    // An Editor element without the attribute turns the warning on.
    EXPECT_TRUE (e.loadGlobalSettingsElement (missing));
    EXPECT_TRUE (box.isChecked()) << "a missing attribute counts as on";

    const auto xml = juce::parseXML (R"(<editor presetChangeWarning="0"><Skin name="Big"/></editor>)");
    EXPECT_TRUE (e.loadGlobalSettingsElement (*xml));
    EXPECT_FALSE (box.isChecked());
    EXPECT_EQ (e.getStoredSkinName(), "Big");

    const auto written = e.createGlobalSettingsElement();
    EXPECT_EQ (written->getStringAttribute ("presetChangeWarning"), "0");
    EXPECT_EQ (written->getChildByName ("Skin")->getStringAttribute ("name"), "Big");

    // "Editor" and "editor" were both accepted above, but an element with another name is refused.
    EXPECT_FALSE (e.loadGlobalSettingsElement (juce::XmlElement ("Other")));
}

TEST_F (SettingsPages, TheSkinChoiceAndTheWarningReachTheNextEditorThroughTheUserSettings)
{
    installSkins ({ "Big", "Small" });
    makeProcessor();
    auto* first = BasePluginEditor::of (plugin());
    ASSERT_NE (first->getUserInterfacePage(), nullptr);
    first->getUserInterfacePage()->selectSkin ("Big", true);
    // Set without notification, yet resetting the processor still writes it, as the next editor
    // shows.
    first->getPresetsPage()->getWarningBox().setChecked (true, juce::dontSendNotification);
    processor.reset(); // saves the user settings

    makeProcessor();
    // The new processor reads the file written by the reset above, so its editor starts with Big
    // and the warning on.
    auto* next = BasePluginEditor::of (plugin());
    EXPECT_EQ (next->getStoredSkinName(), "Big");
    EXPECT_EQ (next->getRequestedSkinName(), "Big");
    EXPECT_TRUE (next->getPresetsPage()->isWarningOn());
    ASSERT_NE (next->getUserInterfacePage()->getSelectedRecord(), nullptr);
    EXPECT_EQ (next->getUserInterfacePage()->getSelectedRecord()->name, "Big");
}

namespace
{
/** Settings as an earlier session left them: the "Small" skin and the warning on. */
void writeEarlierSettings (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Settings as an earlier session left them: the Small skin and the warning on.
    file.replaceWithText (R"(<UserSettings application="Valtrune 2">
                               <Editor presetChangeWarning="1"><Skin name="Small"/></Editor></UserSettings>)");
}

// The settings file sits in the folder named by VALTRUNE_USERDATA_DIR.
juce::File settingsFile() { return juce::File (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_USERDATA_DIR", {})).getChildFile ("Valtrune 2.ini"); }
}

// A broken settings file with every name to keep it under taken by folders of the user's: each
// choice was lost at the next start, and nothing said so.
TEST_F (SettingsPages, ABrokenSettingsFileThatCannotBeKeptAsideIsToldAndTheChoiceWaits)
{
    const auto file = settingsFile();
    file.getParentDirectory().createDirectory();
    // The file stops mid-element, so it cannot be parsed.
    file.replaceWithText (R"(<UserSettings application="Valtrune 2"><Broken)");
    // The names for keeping it aside are ".unreadable" for the first, then "-2" up to "-20";
    // keptAside(3) is "Valtrune 2.ini.unreadable-3".
    const auto keptAside = [&] (int i) { return file.getSiblingFile (file.getFileName() + ".unreadable" + (i > 1 ? "-" + juce::String (i) : "")); };
    // Folders take all 20 names, so the broken file cannot be moved anywhere.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE (keptAside (i).createDirectory());

    makeProcessor();
    auto* e = dynamic_cast<BasePluginEditor*> (plugin().getEditor());
    ASSERT_NE (e, nullptr);
    plugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    // With every name taken, the write fails and says why in the status bar.
    EXPECT_FALSE (plugin().writeUserSettings());
    const auto message = e->getStatusBar()->getMessage();
    EXPECT_TRUE (message.startsWith ("The settings were not saved: \"Valtrune 2.ini\" cannot be read and could not be kept aside"))
        << message;

    // Freeing the third name lets the broken file go there, and the fourth folder is left alone.
    ASSERT_TRUE (keptAside (3).deleteFile());
    EXPECT_TRUE (plugin().writeUserSettings());
    processor.reset();
    makeProcessor();
    // The choice made while writes failed is saved by the next write and read back at the next
    // start.
    EXPECT_EQ (plugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
    EXPECT_TRUE (keptAside (3).existsAsFile());
    EXPECT_TRUE (keptAside (4).isDirectory());
}

TEST_F (SettingsPages, ASkinChosenInTheOptionsShowsWhenTheHostOpensTheEditorAgain)
{
    installSkins ({ "Big", "Small" });
    writeEarlierSettings (settingsFile());
    auto& e = makeEditor();
    {
        // A host window around the editor loads the stored Small skin.
        AudioProcessorEditorWrapper window (*processor, e);
        ASSERT_EQ (e.getCurrentSkinName(), "Small");

        e.getUserInterfacePage()->selectSkin ("Big", true);
        valtrune::test::runMessageLoopFor (30);
        EXPECT_EQ (e.getCurrentSkinName(), "Small") << "not under the user's hands while the window is open";
        EXPECT_TRUE (e.getStatusBar()->getMessage().contains ("the next time the editor opens")) << e.getStatusBar()->getMessage();
    }

    // A window opened again applies the skin chosen while the last one was open.
    AudioProcessorEditorWrapper reopened (*processor, e);
    EXPECT_EQ (e.getCurrentSkinName(), "Big");
    EXPECT_EQ (reopened.getWidth(), FakeSkinEditor::sizeOf ("Big").getWidth()) << "the new window opens at the skin's size";

    // Closed and opened again with no new choice: the skin stays.
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });
    AudioProcessorEditorWrapper third (*processor, e);
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
}

TEST_F (SettingsPages, ChoicesMadeInOneInstanceReachNewInstancesAndSurviveAnOlderOneClosing)
{
    installSkins ({ "Big", "Small" });
    writeEarlierSettings (settingsFile());
    // Made before the choices, it holds the earlier settings; closing it must not write them over
    // the new ones.
    auto older = std::make_unique<PluginAudioProcessor>(); // open since before the choices
    makeProcessor();
    auto* e = BasePluginEditor::of (plugin());
    const auto mapFile = home.temp.folder().getChildFile ("Live.vtccmap");

    // Each as the user makes it: the skin combo, a click on the warning box, the quality combo,
    // the MIDI page's path field.
    e->getUserInterfacePage()->selectSkin ("Big", true);
    e->getPresetsPage()->getWarningBox().triggerClick();
    e->getProcessingQualityPage()->getOfflineCombo()->setSelectedIndex (3, true);
    e->getMidiPage()->getMapBox().setFile (mapFile, true);
    // The click and the combo change act through the message loop, so it runs before the warning
    // is checked.
    valtrune::test::runMessageLoopFor (50);
    ASSERT_FALSE (e->getPresetsPage()->isWarningOn());

    const auto expectChoices = [&] (BasePlugin& p, const char* when)
    {
        SCOPED_TRACE (when);
        auto* editor = BasePluginEditor::of (p);
        EXPECT_EQ (editor->getStoredSkinName(), "Big");
        EXPECT_FALSE (editor->getPresetsPage()->isWarningOn());
        EXPECT_EQ (p.getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
        EXPECT_EQ (p.getMidiControlMap().getMapFile(), mapFile);
    };

    {
        // Reads what the choosing instance has already written while that instance is still open.
        PluginAudioProcessor opened;
        expectChoices (opened.getPlugin(), "an instance opened while the choosing one is still open");
    }

    older.reset();
    // The temporary processor lives until the end of the full expression, so its plugin stays
    // valid throughout the checks.
    expectChoices (PluginAudioProcessor().getPlugin(), "after the older instance closed with its copy");
    processor.reset();
    expectChoices (PluginAudioProcessor().getPlugin(), "after the choosing instance closed too");
}

// Two instances open side by side: what the user chose in one holds in the other the moment
// the other uses it or shows it, not only in instances opened later.
TEST_F (SettingsPages, AnOpenInstanceActsOnTheSharedChoicesAsAnotherLeftThem)
{
    installSkins ({ "Big", "Small" });
    writeEarlierSettings (settingsFile());
    makeProcessor();
    PluginAudioProcessor other;
    auto* e = BasePluginEditor::of (plugin());
    auto* o = BasePluginEditor::of (other.getPlugin());
    ASSERT_TRUE (e != nullptr && o != nullptr);
    ASSERT_TRUE (e->getPresetsPage()->isWarningOn());

    auto& drive = param ("Drive");
    // Each click in the other instance flips the warning: off on the first pass, on again on the
    // second.
    for (const bool on : { false, true })
    {
        SCOPED_TRACE (on ? "turned on again" : "turned off");
        o->getPresetsPage()->getWarningBox().triggerClick();
        valtrune::test::runMessageLoopFor (30);
        ASSERT_EQ (o->getPresetsPage()->isWarningOn(), on);

        plugin().resetPresetModified (0);
        // The preset is marked unmodified, then Drive is moved across 0.5 so that its value surely
        // changes and the preset counts as modified.
        drive.setValue (drive.getValue() > 0.5f ? 0.1f : 0.9f, true);
        valtrune::test::runMessageLoopFor (30);
        ASSERT_TRUE (plugin().isPresetModified (0));

        // Going to the next preset with a modified preset asks first only while the warning is on,
        // as set from the other instance.
        e->handleEvent (nullptr, BasePluginEditor::selectNextPresetEvent);
        valtrune::test::runMessageLoopFor (30);
        EXPECT_EQ (e->getPresetChangedAlert() != nullptr, on) << "'>' with a changed preset";
        EXPECT_EQ (e->getPresetsPage()->isWarningOn(), on);
        if (auto* alert = e->getPresetChangedAlert())
            alert->dismiss();
    }

    // The options window opened in the first shows the choices made in the second.
    o->getPresetsPage()->getWarningBox().triggerClick();
    o->getUserInterfacePage()->selectSkin ("Big", true);
    valtrune::test::runMessageLoopFor (30);
    // Opening the options makes the first instance's pages show the shared choices.
    e->handleEvent (nullptr, BasePluginEditor::optionsEvent);
    EXPECT_FALSE (e->getPresetsPage()->isWarningOn());
    EXPECT_EQ (e->getStoredSkinName(), "Big");
    ASSERT_NE (e->getUserInterfacePage()->getSelectedRecord(), nullptr);
    EXPECT_EQ (e->getUserInterfacePage()->getSelectedRecord()->name, "Big");

    // Taken, not changed: closing the first writes none of it back over a later choice.
    o->getPresetsPage()->getWarningBox().triggerClick();
    valtrune::test::runMessageLoopFor (30);
    processor.reset();
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("presetChangeWarning=\"1\"")) << settingsFile().loadFileAsString();
}

namespace
{
/** The desktop as a machine shows it: no display at all (a host's scan, an offline render on a
    server), or one screen of a given size. Restores the real list afterwards. */
struct ScopedDisplays
{
    // Keeps the real list so the destructor can put it back whatever the test did.
    ScopedDisplays() : saved (list()) {}
    ~ScopedDisplays() { list() = saved; }

    void none() { list().clear(); }

    void one (juce::Rectangle<int> area)
    {
        juce::Displays::Display display;
        // The whole area and the user area are the same, with no menu bar or task bar taken off.
        display.totalArea = display.userArea = area;
        display.isMain = true;
        display.scale = 1.0;
        display.dpi = 96.0;
        list() = { display };
    }

    static juce::Array<juce::Displays::Display>& list()
    {
        // Drops the const from the desktop's displays to replace their list in place.
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays;
    }

    juce::Array<juce::Displays::Display> saved;
};
}

// The skin nobody chose is no setting: a first run without a display (a host scanning plug-ins)
// must not leave the smallest skin behind for every editor opened later on a large screen.
TEST_F (SettingsPages, AFirstRunWithoutADisplayStoresNoSkinAndTheEditorOpensOnTheSkinTheDisplayHolds)
{
    installSkins ({ "Big", "Small" });
    ScopedDisplays displays;
    displays.none();

    makeProcessor();
    // The first run writes settings with no display present, and no Skin element may appear in
    // them.
    processor.reset(); // saves the user settings
    const auto settings = juce::parseXML (settingsFile());
    ASSERT_NE (settings, nullptr);
    const auto* element = settings->getChildByName ("Editor");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getChildByName ("Skin"), nullptr) << settings->toString();

    auto& e = makeEditor();
    EXPECT_EQ (e.createGlobalSettingsElement()->getChildByName ("Skin"), nullptr);

    // The host opens its window on a large screen: the skin that screen holds.
    displays.one ({ 0, 0, 1920, 1200 });
    // Showing the editor picks the skin from the display now present, without storing it as a
    // choice.
    e.editorShown();
    EXPECT_EQ (e.getCurrentSkinName(), "Big");
    EXPECT_EQ (e.getUserInterfacePage()->getSelectedRecord()->name, "Big");
    EXPECT_EQ (e.createGlobalSettingsElement()->getChildByName ("Skin"), nullptr) << "still no choice of the user's";

    // Once the user picks one, that is the choice, kept and passed on.
    e.getUserInterfacePage()->selectSkin ("Small", true);
    EXPECT_EQ (e.createGlobalSettingsElement()->getChildByName ("Skin")->getStringAttribute ("name"), "Small");
    // Hiding and showing again keeps the user's choice over what the display would hold.
    e.editorHidden();
    e.editorShown();
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
}

TEST_F (SettingsPages, WithoutAChoiceTheSkinFollowsTheDisplayEachTimeTheEditorOpens)
{
    installSkins ({ "Big", "Small" });
    ScopedDisplays displays;
    displays.one ({ 0, 0, 800, 600 });
    auto& e = makeEditor();
    e.editorShown();
    EXPECT_EQ (e.getCurrentSkinName(), "Small");

    displays.one ({ 0, 0, 1920, 1200 });
    e.editorHidden();
    e.editorShown();
    // Without a choice, each showing picks again from the display: 800x600 gives Small, and
    // 1920x1200 gives Big.
    EXPECT_EQ (e.getCurrentSkinName(), "Big");

    // A skin asked for (a host's state, the status bar's page) stays.
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });
    e.editorHidden();
    e.editorShown();
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
}

// The editor read the first of repeated elements while a write merges into the last: it showed
// choices that the next write did not keep.
TEST_F (SettingsPages, OfRepeatedEditorElementsTheEditorTakesTheOneAWriteKeeps)
{
    installSkins ({ "Big", "Small" });
    const auto file = settingsFile();
    file.getParentDirectory().createDirectory();
    // Of the two Editor elements, the second has the warning off and Big as its last Skin, and
    // that is what the editor must show.
    file.replaceWithText (R"(<UserSettings application="Valtrune 2">
                               <Editor presetChangeWarning="1"><Skin name="Small"/></Editor>
                               <Editor presetChangeWarning="0"><Skin name="Small"/><Skin name="Big"/></Editor></UserSettings>)");
    makeProcessor();
    auto* e = BasePluginEditor::of (plugin());
    EXPECT_EQ (e->getStoredSkinName(), "Big");
    EXPECT_FALSE (e->getPresetsPage()->isWarningOn());

    // Choosing Small and closing writes it, and the next start must read Small back with the
    // warning still off.
    e->getUserInterfacePage()->selectSkin ("Small", true);
    processor.reset();

    makeProcessor();
    e = BasePluginEditor::of (plugin());
    EXPECT_EQ (e->getStoredSkinName(), "Small");
    EXPECT_FALSE (e->getPresetsPage()->isWarningOn());
}

// A settings write that could not be made said nothing: the user learnt of it only when the choice
// was gone at the next start.
TEST_F (SettingsPages, ASettingsWriteThatCannotBeMadeSaysSoAndTheChoiceWaitsForTheNext)
{
    makeProcessor();
    auto* e = dynamic_cast<BasePluginEditor*> (plugin().getEditor());
    ASSERT_NE (e, nullptr);
    ASSERT_TRUE (plugin().writeUserSettings());

    // Something of the user's stands where the lock file goes.
    const auto inTheWay = ScopedFileLock::lockFileOf (plugin().getSettingsFile());
    ASSERT_TRUE (inTheWay.createDirectory() && inTheWay.getChildFile ("theirs").replaceWithText ("x"));

    plugin().getParameterManager().setParameterValue (BasePlugin::defaultOfflineQualityIndex, "Ultra");
    EXPECT_FALSE (plugin().writeUserSettings());
    const auto message = e->getStatusBar()->getMessage();
    EXPECT_TRUE (message.startsWith ("The settings were not saved: \"Valtrune 2.ini\" has a lock file")) << message;
    // The message names the lock file that stands in the way.
    EXPECT_TRUE (message.contains ("\".Valtrune 2.ini.lock\" is in the way")) << message;

    ASSERT_TRUE (inTheWay.deleteRecursively());
    EXPECT_TRUE (plugin().writeUserSettings());
    processor.reset();
    makeProcessor();
    EXPECT_EQ (plugin().getParameterManager().getValueString (BasePlugin::defaultOfflineQualityIndex), "Ultra");
}

// While another process kept the file (a scanner stuck on it), the status bar promised "the next
// change" and a choice with no change after it was lost.
TEST_F (SettingsPages, AChoiceMadeWhileAnotherProcessHoldsTheSettingsIsSavedOnceItLetsGo)
{
    makeProcessor();
    auto* e = BasePluginEditor::of (plugin());
    ASSERT_TRUE (plugin().writeUserSettings());
    const bool wasOn = e->getPresetsPage()->isWarningOn();

    // A separate process takes the settings lock and holds it until letGo.
    LockHolderProcess scanner (plugin().getSettingsFile());
    ASSERT_TRUE (scanner.isHolding());
    e->getPresetsPage()->getWarningBox().triggerClick();
    valtrune::test::runMessageLoopUntil ([&] { return e->getPresetsPage()->isWarningOn() != wasOn; });
    EXPECT_EQ (e->getStatusBar()->getMessage(), "The settings were not saved: \"Valtrune 2.ini\" is kept busy by another instance. "
                                                "Saving once it lets go.");

    scanner.letGo();
    // After letGo the waiting save must happen with no further change; the wait is bounded at
    // 10000.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] {
        const auto written = plugin().readUserSettings();
        const auto* editorElement = written != nullptr ? written->getChildByName ("Editor") : nullptr;
        return editorElement != nullptr && editorElement->getBoolAttribute ("presetChangeWarning") != wasOn;
    }, 10000));
}

// A skin file whose name is bytes that are no UTF-8: its name went into the settings as it stood,
// and every settings write failed for the rest of the session. Written with U+FFFD, it is the
// same skin at the next start.
TEST_F (SettingsPages, ASkinWhoseFileNameIsNoUtf8IsStoredAndReadBack)
{
    installSkins ({ "Big", "Small" });

    // For each byte name, a skin file with that raw stem is made, chosen and written; it must come
    // back as the same stored name after a restart.
    for (const auto& name : bytenames::all)
    {
        SCOPED_TRACE (name.shape);
        const auto stem = bytenames::bytes (name.raw);
        const auto file = skinsFolder().getChildFile (stem + ".zorskin");
        ASSERT_TRUE (bytenames::writeFile (file, "x"));

        makeProcessor();
        auto* first = BasePluginEditor::of (plugin());
        ASSERT_NE (first->getUserInterfacePage(), nullptr);
        first->getUserInterfacePage()->selectSkin (stem, true);
        // The stored name keeps the raw bytes as they are.
        ASSERT_STREQ (first->getStoredSkinName().toRawUTF8(), name.raw);
        EXPECT_TRUE (plugin().writeUserSettings());
        processor.reset();

        const auto settings = parseUntrustedXmlFile (settingsFile());
        ASSERT_NE (settings, nullptr) << "the next start refuses the settings";
        const auto* skin = settings->getChildByName ("Editor") != nullptr ? settings->getChildByName ("Editor")->getChildByName ("Skin") : nullptr;
        ASSERT_NE (skin, nullptr);
        // The file holds the name in its read-back form.
        EXPECT_EQ (skin->getStringAttribute ("name"), juce::String::fromUTF8 (name.readBack));

        makeProcessor();
        EXPECT_STREQ (BasePluginEditor::of (plugin())->getStoredSkinName().toRawUTF8(), name.raw) << "the next start lost the choice";
        processor.reset();
        // Removing the file lets the next case start with only Big and Small installed.
        ASSERT_TRUE (file.deleteFile());
    }
}
