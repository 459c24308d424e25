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

    std::unique_ptr<FileChooserWindow> open (int mode, const File& folder)
    {
        auto chooser = std::make_unique<FileChooserWindow> ("Save MIDI CC map as", mode, folder, ".vtccmap",
                                                            [this] (const File& f) { chosen.add (f); });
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
