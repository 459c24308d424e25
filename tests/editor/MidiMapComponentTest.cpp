/*
 * Tests the MIDI map page on the editor's status bar from start to finish. Each test builds the
 * editor through the EditorFixture and works the page's file chooser as a user would: it picks a
 * file, types in the name field, presses the confirm button or answers the overwrite alert. It
 * then checks the plug-in's MidiControlMap and the files in a scratch "maps" folder. The fixture's
 * helpers reach the page, the map and that folder, and each test creates the folder itself before
 * it opens a chooser. Every outcome is read back as the controller assigned to the "Drive"
 * parameter.
 */
#include "tests/editor/EditorTestRig.h"

using namespace editortest;

namespace
{
struct MidiMapPage : EditorFixture
{
    // Reaches the page through the status bar of the editor that makeEditor returns, so the editor
    // exists before the page is used.
    MidiMapComponent& page() { return makeEditor().getStatusBar()->getMidiMapPage(); }
    MidiControlMap& map() { return plugin().getMidiControlMap(); }
    // Only names a child of the fixture's temp folder without creating it, so every test calls
    // createDirectory before it points a chooser there.
    juce::File folder() const { return home.temp.folder().getChildFile ("maps"); }
};
}

TEST_F (MidiMapPage, SavingReplacesTheExtensionAndWritesTheMap)
{
    auto& p = page();
    folder().createDirectory();
    // Controller 21 is the value the reload at the end must bring back, which proves the written
    // file holds this assignment.
    map().assign (&param ("Drive"), 21);

    p.chooseFileToSave();
    auto* chooser = p.getChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_TRUE (chooser->isVisible());
    // The chooser must have a parent, so it is shown inside the editor and not left unattached.
    EXPECT_EQ (chooser->getParentComponent() != nullptr, true);

    // The user goes to the folder, types a name with another extension and presses Save.
    chooser->getBrowser().setRoot (folder());
    // The typed ".txt" must not survive: the file is expected as live.vtccmap, and no live.txt may
    // appear.
    chooser->getNameField().setText ("live.txt");
    chooser->getConfirmButton().triggerClick();
    // The save can finish on the message loop, so the loop runs until the chooser hides before the
    // file checks below look at the folder.
    valtrune::test::runMessageLoopUntil ([&] { return ! chooser->isVisible(); });
    const auto written = folder().getChildFile ("live.vtccmap");
    EXPECT_EQ (MidiMapComponent::getMapFileExtension (plugin()), ".vtccmap");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_FALSE (folder().getChildFile ("live.txt").exists());
    EXPECT_FALSE (chooser->isVisible());

    // Controller -1 clears the assignment, so a 21 read back afterwards can only come from the
    // file.
    map().assign (&param ("Drive"), -1);
    EXPECT_TRUE (map().loadFromFile (written));
    EXPECT_EQ (map().getControllerOf (&param ("Drive")), 21);
}

TEST_F (MidiMapPage, SavingOverAnExistingMapAsksFirst)
{
    auto& p = page();
    folder().createDirectory();
    const auto existing = folder().getChildFile ("live.vtccmap");
    existing.replaceWithText ("keep me");

    p.chooseFileToSave();
    auto* chooser = p.getChooser();
    // Choosing a file that already exists must raise the alert before anything is written, which
    // is why the marker text is still there.
    chooser->choose (existing);
    auto* alert = chooser->getOverwriteAlert();
    ASSERT_NE (alert, nullptr) << "no question asked";
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // Cancel keeps the file.
    alert->finish (1);
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return ! chooser->getOverwriteAlert()->isVisible(); }));
    // Extra loop time lets any deferred write happen before the content is checked again.
    valtrune::test::runMessageLoopFor (20);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // Overwrite replaces it.
    chooser->choose (existing);
    chooser->getOverwriteAlert()->finish (0);
    // The overwrite is awaited by polling the file's content, and the new content must then pass
    // the map's own validity check.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return existing.loadFileAsString() != "keep me"; }));
    EXPECT_TRUE (MidiControlMap::isValidXml (juce::parseXML (existing).get()));
}

TEST_F (MidiMapPage, LoadingAFileThatIsNoMapSaysSoAndKeepsTheMap)
{
    auto& p = page();
    folder().createDirectory();
    const auto bogus = folder().getChildFile ("bogus.vtccmap");
    // The XML is well formed and carries the map extension but has the wrong root, so only the
    // map's own check can reject it.
    bogus.replaceWithText ("<NotAMap/>");
    map().assign (&param ("Drive"), 9);

    p.chooseFileToLoad();
    p.getChooser()->choose (bogus);
    // The earlier assignment of 9 is still there, so a rejected load leaves the map untouched.
    EXPECT_EQ (map().getControllerOf (&param ("Drive")), 9);
    // The plug-in object's own editor is the one the page reports to.
    EXPECT_TRUE (BasePluginEditor::of (plugin())->getStatusBar()->getMessage().contains ("not a MIDI CC map"));
}

// A good map loaded after a bad one says so in place of the old complaint, so it does not look failed.
TEST_F (MidiMapPage, AGoodLoadAfterABadOneReplacesTheComplaint)
{
    auto& p = page();
    folder().createDirectory();
    folder().getChildFile ("bogus.vtccmap").replaceWithText ("<NotAMap/>");
    map().assign (&param ("Drive"), 21);
    const auto good = folder().getChildFile ("good.vtccmap");
    // The map writes the good file itself and the assignment is cleared afterwards, so a 21 after
    // the load can only come from the file.
    ASSERT_TRUE (map().saveToFile (good));
    map().assign (&param ("Drive"), -1);
    auto* statusBar = BasePluginEditor::of (plugin())->getStatusBar();

    p.chooseFileToLoad();
    p.getChooser()->choose (folder().getChildFile ("bogus.vtccmap"));
    // Stops here if the complaint never appeared, because the checks that follow would then prove
    // nothing.
    ASSERT_TRUE (statusBar->getMessage().contains ("not a MIDI CC map"));

    p.chooseFileToLoad();
    p.getChooser()->choose (good);
    EXPECT_EQ (map().getControllerOf (&param ("Drive")), 21);
    EXPECT_FALSE (statusBar->getMessage().contains ("not a MIDI CC map")) << statusBar->getMessage();
    // The success message names the file, and it takes the complaint's place in the status bar.
    EXPECT_TRUE (statusBar->getMessage().contains ("good.vtccmap")) << statusBar->getMessage();
}

// The Load chooser takes a typed name as the Save chooser does; the extension may be left out.
TEST_F (MidiMapPage, LoadOpensATypedName)
{
    auto& p = page();
    folder().createDirectory();
    map().assign (&param ("Drive"), 21);
    ASSERT_TRUE (map().saveToFile (folder().getChildFile ("live.vtccmap")));
    map().assign (&param ("Drive"), -1);

    p.chooseFileToLoad();
    auto* chooser = p.getChooser();
    ASSERT_NE (chooser, nullptr);
    // The Load chooser shows the name field too, not just the Save one.
    EXPECT_TRUE (chooser->isNameFieldShown());
    EXPECT_TRUE (chooser->getNameField().isVisible());

    chooser->getBrowser().setRoot (folder());
    // No extension is typed, so the chooser must add the map extension itself to find
    // live.vtccmap.
    chooser->getNameField().setText ("live");
    // Return in the name field confirms just as the button does, and the load must be complete
    // when this returns, because no message loop runs before the checks.
    chooser->textEditorReturnKeyPressed (chooser->getNameField());
    EXPECT_FALSE (chooser->isVisible());
    EXPECT_EQ (map().getControllerOf (&param ("Drive")), 21);
}
