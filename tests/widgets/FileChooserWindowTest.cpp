#include "tests/widgets/AlertTestHelpers.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/FileChooserWindow.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** A chooser over a folder of the test's own, shown on a desktop that counts as on screen. */
struct ChooserFixture : public ::testing::Test
{
    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 800, 600 };
    ScopedTempFolder temp;
    Array<File> chosen;

    /** An open chooser can have the save chooser's name field too (`withNameField`). */
    std::unique_ptr<FileChooserWindow> open (int mode, const File& folder, const String& title = "Save MIDI CC map as",
                                             bool withNameField = false)
    {
        auto chooser = std::make_unique<FileChooserWindow> (title, mode, folder, ".vtccmap",
                                                            [this] (const File& f) { chosen.add (f); });
        if (withNameField)
            chooser->showNameField();
        desktop.addChildComponent (*chooser);
        chooser->show();
        runMessageLoopFor (20);
        return chooser;
    }

    /** A key as the window system delivers it: to the focused component, then up its parents. */
    bool press (const KeyPress& key)
    {
        const bool used = desktop.getPeer()->handleKeyPress (key);
        runMessageLoopFor (20);
        return used;
    }
};

/** The text fields a user sees inside the component. */
int showingTextFields (Component& c)
{
    int n = dynamic_cast<TextEditor*> (&c) != nullptr && c.isShowing() ? 1 : 0;
    for (auto* child : c.getChildren())
        n += showingTextFields (*child);
    return n;
}
}

TEST_F (ChooserFixture, ASaveChooserHasOneNameFieldAndItHasTheKeys)
{
    auto chooser = open (FileChooserWindow::saveMode, temp.folder());

    EXPECT_EQ (chooser->getTitle(), "Save MIDI CC map as");
    EXPECT_EQ (chooser->getConfirmButton().getButtonText(), "Save");
    EXPECT_EQ (chooser->getCancelButton().getButtonText(), "Cancel");
    EXPECT_EQ (showingTextFields (*chooser), 1) << "one box to type the name in";
    EXPECT_TRUE (chooser->getNameField().isShowing());
    EXPECT_TRUE (chooser->getNameField().hasKeyboardFocus (false)) << "typing goes to the name at once";

    // Typing a name and Return saves there, with the extension.
    chooser->getNameField().insertTextAtCaret ("live");
    EXPECT_TRUE (press (KeyPress (KeyPress::returnKey)));
    ASSERT_EQ (chosen.size(), 1);
    EXPECT_EQ (chosen[0], temp.folder().getChildFile ("live.vtccmap"));
    EXPECT_FALSE (chooser->isVisible());
}

TEST_F (ChooserFixture, AnOpenChooserListsTheFilesAndHasNoNameField)
{
    temp.folder().getChildFile ("a.vtccmap").replaceWithText ("<MidiControlMap/>");
    auto chooser = open (FileChooserWindow::openMode, temp.folder());

    EXPECT_EQ (chooser->getConfirmButton().getButtonText(), "Open");
    EXPECT_EQ (showingTextFields (*chooser), 0);
    auto* list = dynamic_cast<Component*> (chooser->getBrowser().getDisplayComponent());
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->hasKeyboardFocus (true)) << "the arrow keys move through the files";
}

// Escape, Cancel and the close button each end the choice with nothing chosen, wherever the keys were.
TEST_F (ChooserFixture, EscapeCancelAndCloseEndWithoutAFile)
{
    const std::pair<const char*, std::function<void (FileChooserWindow&)>> endings[] = {
        { "Escape in the name field", [this] (FileChooserWindow& c) { c.getNameField().grabKeyboardFocus(); press (KeyPress (KeyPress::escapeKey)); } },
        { "Escape in the file list", [this] (FileChooserWindow& c) {
              dynamic_cast<Component*> (c.getBrowser().getDisplayComponent())->grabKeyboardFocus();
              press (KeyPress (KeyPress::escapeKey)); } },
        { "Cancel", [] (FileChooserWindow& c) { c.getCancelButton().triggerClick(); } },
        { "the close button", [] (FileChooserWindow& c) { c.getCloseButton().triggerClick(); } },
        { "cancel()", [] (FileChooserWindow& c) { c.cancel(); } },
    };

    for (const auto& [how, end] : endings)
    {
        auto chooser = open (FileChooserWindow::saveMode, temp.folder());
        chooser->getNameField().setText ("kept", false);
        end (*chooser);
        runMessageLoopFor (20);
        EXPECT_FALSE (chooser->isVisible()) << how;
        EXPECT_TRUE (chosen.isEmpty()) << how;
    }
}

TEST_F (ChooserFixture, AFolderThatIsGoneOpensTheHomeFolder)
{
    auto there = open (FileChooserWindow::saveMode, temp.folder());
    EXPECT_EQ (there->getBrowser().getRoot(), temp.folder());

    auto gone = open (FileChooserWindow::openMode, temp.folder().getChildFile ("Desktop"));
    EXPECT_EQ (gone->getBrowser().getRoot(), File::getSpecialLocation (File::userHomeDirectory));
    EXPECT_TRUE (gone->getBrowser().getRoot().isDirectory());
}

// On a desktop lower or narrower than the chooser (a small skin), the whole chooser lies inside it:
// title bar, close button, name field and buttons.
TEST (FileChooserWindowFit, TheChooserLiesInsideASmallDesktop)
{
    ScopedDefaultLookAndFeel look;
    ScopedTempFolder temp;

    for (const auto& [w, h] : { std::pair { 844, 312 }, std::pair { 844, 295 }, std::pair { 1126, 394 }, std::pair { 300, 200 }, std::pair { 800, 600 } })
        for (const int mode : { (int) FileChooserWindow::saveMode, (int) FileChooserWindow::openMode })
        {
            SCOPED_TRACE (String (w) + "x" + String (h) + (mode == FileChooserWindow::saveMode ? " save" : " open"));
            OnScreenTestDesktop desktop { w, h };
            FileChooserWindow chooser ("Load MIDI CC map", mode, temp.folder(), ".vtccmap", [] (const File&) {});
            desktop.addChildComponent (chooser);
            chooser.show();
            runMessageLoopFor (20);

            const auto area = desktop.getLocalArea (chooser.getParentComponent(), chooser.getBounds());
            EXPECT_TRUE (desktop.getLocalBounds().contains (area)) << area.toString().toStdString();
            for (auto* part : { (Component*) &chooser.getCloseButton(), (Component*) &chooser.getConfirmButton(),
                                (Component*) &chooser.getCancelButton() })
                EXPECT_TRUE (desktop.getLocalBounds().contains (desktop.getLocalArea (part, part->getLocalBounds())));
            if (w >= 800)
            {
                EXPECT_EQ (area.getHeight(), chooser.getHeight()) << "a large desktop keeps the chooser's own size";
            }
        }
}

// An open chooser can have the save chooser's name field: a typed name and Return open that file,
// the arrow keys in the field still move through the list, and a file reached names itself.
TEST_F (ChooserFixture, AnOpenChooserWithANameFieldOpensATypedName)
{
    temp.folder().getChildFile ("a.vtccmap").replaceWithText ("<MidiControlMap/>");
    temp.folder().getChildFile ("b.vtccmap").replaceWithText ("<MidiControlMap/>");
    auto chooser = open (FileChooserWindow::openMode, temp.folder(), "Import package", true);
    // The folder is listed on a thread of its own, which a loaded machine may keep waiting.
    auto* list = dynamic_cast<ListBox*> (chooser->getBrowser().getDisplayComponent());
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return list->getModel()->getNumRows() == 2; }));
    runMessageLoopFor (80);

    EXPECT_EQ (showingTextFields (*chooser), 1);
    ASSERT_TRUE (chooser->getNameField().hasKeyboardFocus (false)) << "typing goes to the name at once";

    press (KeyPress (KeyPress::downKey));
    EXPECT_TRUE (chooser->getBrowser().getHighlightedFile().existsAsFile()) << "Down in the field moves through the files";
    EXPECT_EQ (chooser->getNameField().getText(), chooser->getBrowser().getHighlightedFile().getFileName());

    chooser->getNameField().setText ("b.vtccmap");
    EXPECT_TRUE (press (KeyPress (KeyPress::returnKey)));
    ASSERT_EQ (chosen.size(), 1);
    EXPECT_EQ (chosen[0], temp.folder().getChildFile ("b.vtccmap"));

    // A name of no file opens nothing and leaves the chooser up.
    chosen.clear();
    auto again = open (FileChooserWindow::openMode, temp.folder(), "Import package", true);
    again->getNameField().setText ("missing.vtccmap");
    press (KeyPress (KeyPress::returnKey));
    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_TRUE (again->isVisible());
}

// Return on a typed name of no file says so over the chooser, and the name is there to put right
// when the message goes; a typed folder's name goes into that folder.
TEST_F (ChooserFixture, ATypedNameOfNoFileIsToldAndAFolderIsGoneInto)
{
    temp.folder().getChildFile ("maps").createDirectory();
    temp.folder().getChildFile ("maps").getChildFile ("live.vtccmap").replaceWithText ("<MidiControlMap/>");
    auto chooser = open (FileChooserWindow::openMode, temp.folder(), "Load MIDI CC map", true);

    chooser->getNameField().setText ("missing");
    press (KeyPress (KeyPress::returnKey));
    EXPECT_TRUE (chosen.isEmpty());
    auto* message = chooser->getNotFoundAlert();
    ASSERT_NE (message, nullptr) << "Return on a name of no file said nothing";
    EXPECT_TRUE (message->isShowing());
    EXPECT_EQ (message->getTitle(), "Load MIDI CC map");
    EXPECT_TRUE (message->getMessage().contains ("\"missing\"")) << message->getMessage();

    clickAlertButton (message, Zor::AlertWindow::okCode);
    runMessageLoopFor (20);
    EXPECT_EQ (chooser->getNotFoundAlert(), nullptr);
    EXPECT_TRUE (chooser->isVisible());
    EXPECT_TRUE (chooser->getNameField().hasKeyboardFocus (false));
    EXPECT_EQ (chooser->getNameField().getText(), "missing");

    chooser->getNameField().setText ("maps");
    press (KeyPress (KeyPress::returnKey));
    EXPECT_EQ (chooser->getNotFoundAlert(), nullptr);
    EXPECT_EQ (chooser->getBrowser().getRoot(), temp.folder().getChildFile ("maps"));
    EXPECT_TRUE (chosen.isEmpty());

    chooser->getNameField().setText ("live");
    press (KeyPress (KeyPress::returnKey));
    ASSERT_EQ (chosen.size(), 1);
    EXPECT_EQ (chosen[0], temp.folder().getChildFile ("maps").getChildFile ("live.vtccmap"));
}
