/*
 * Tests for the alert windows: each test shows an alert on a test desktop, ends it the way a user
 * would (a button, a key, the close button, a click beside the buttons) and checks what the
 * alert's caller hears. Answers travel through the message loop, so most tests act, then run the
 * loop until RecordingCaller has an answer. AlertFixture gives each test a look-and-feel, a 600 by
 * 400 desktop and a caller. The AlertOnScreen tests and AlertClickedBeside use
 * OnScreenTestDesktop, whose peer lets them check keyboard focus, real mouse and key events, and
 * deletion while a window is showing.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/AlertWindow.h"
#include "widgets/InputTextWindow.h"
#include "widgets/ReplaceAlertWindow.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Records every answer in arrival order. It can also own an alert and delete it from inside that
// alert's own callback, to test deletion during delivery.
struct RecordingCaller : public Zor::AlertWindow::Caller
{
    void alertWindowResult (Zor::AlertWindow* alert, int code) override
    {
        // Recorded before any deletion, so the pointer is kept even when the next step deletes
        // that alert. Tests only compare it and never dereference it.
        results.push_back ({ alert, code });

        // Only has an effect when a test has put the alert in `owned`. Resetting then destroys the
        // alert that is still calling back.
        if (deleteOnResult)
            owned.reset();
    }

    bool answered() const { return ! results.empty(); }
    // -100 is not among the codes 0 to 11 or -1 that these tests use, so a check on an unanswered
    // caller fails instead of matching.
    int lastCode() const { return results.empty() ? -100 : results.back().second; }

    std::vector<std::pair<Zor::AlertWindow*, int>> results;
    std::unique_ptr<Zor::AlertWindow> owned;
    // Set after `owned` is filled; until then a result leaves `owned` alone.
    bool deleteOnResult = false;
};

// Members are destroyed in reverse order: the caller, then the desktop, then the look-and-feel.
// Alerts held in a test body's locals are gone before any of them.
struct AlertFixture : public ::testing::Test
{
    ScopedDefaultLookAndFeel look;
    TestDesktop desktop { 600, 400 };
    RecordingCaller caller;
};

// If the pointer is null, ASSERT_NE returns from this helper, not from the test, so the test goes
// on and its next check fails instead.
void click (Button* b)
{
    ASSERT_NE (b, nullptr);
    b->triggerClick();
}
}

TEST (AlertWindowCodes, LabelsOfResultCodes)
{
    // Labels are indexed by code, so code 4 is "Overwrite" and code 5 is "SaveAs", the code that
    // saveAsCode stands for below.
    const char* expected[] = { "Cancel", "No", "Yes", "OK", "Overwrite", "SaveAs", "Discard",
                               "Replace", "Skip", "Replace All", "Skip All", "Rename" };

    for (int code = 0; code < 12; ++code)
        EXPECT_EQ (Zor::AlertWindow::getLabelForCode (code), expected[code]);

    // Codes outside 0 to 11 have no label and give an empty string.
    EXPECT_EQ (Zor::AlertWindow::getLabelForCode (12), "");
    EXPECT_EQ (Zor::AlertWindow::getLabelForCode (-1), "");
}

TEST_F (AlertFixture, YesNoAnswersAfterTheClickNotDuringIt)
{
    auto alert = Zor::AlertWindow::showYesNo (&caller, "Question", "Really?", &desktop);

    ASSERT_EQ (alert->getNumButtons(), 2);
    EXPECT_EQ (alert->getButton (0)->getButtonText(), "Yes");
    EXPECT_EQ (alert->getButton (1)->getButtonText(), "No");
    EXPECT_LT (alert->getButton (0)->getX(), alert->getButton (1)->getX());
    EXPECT_EQ (alert->getDefaultButton(), alert->getButton (0));
    EXPECT_EQ (alert->getEscapeButton(), alert->getButton (1));
    EXPECT_TRUE (alert->isVisible());
    // Centred on the 600 by 400 desktop gives a centre of (300, 200).
    EXPECT_EQ (alert->getBounds().getCentre(), Point<int> (300, 200));

    // The click hides the alert at once but only posts the answer. The caller has heard nothing
    // until the loop runs.
    alert->buttonClicked (alert->getButton (0));
    EXPECT_FALSE (caller.answered());
    EXPECT_FALSE (alert->isVisible());

    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::yesCode);
    // The pointer handed back is the alert itself, so a caller with several alerts can tell them
    // apart.
    EXPECT_EQ (caller.results.back().first, alert.get());
}

TEST_F (AlertFixture, ClosingTheWindowAnswersCancel)
{
    auto alert = Zor::AlertWindow::showOk (&caller, "Note", "Done.", &desktop);
    // The title bar's close button answers code 0, the code labelled "Cancel".
    click (&alert->getCloseButton());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), 0);
    EXPECT_FALSE (alert->isVisible());
}

TEST_F (AlertFixture, NoCodesMeansNoButtons)
{
    // -1 ends the code list, so the 3 after it adds no button, and the 3 given as escape and
    // default codes matches no button.
    auto alert = Zor::AlertWindow::show (&caller, "T", "M", { -1, 3 }, 3, 3, &desktop);
    EXPECT_EQ (alert->getNumButtons(), 0);
    EXPECT_EQ (alert->getDefaultButton(), nullptr);
}

TEST_F (AlertFixture, AButtonClickReachesTheCallerThroughTheMessageLoop)
{
    // Codes 4, 5 and 0 become buttons 0, 1 and 2, so button 1 carries code 5. A single click gives
    // exactly one answer.
    auto alert = Zor::AlertWindow::show (&caller, "T", "M", { 4, 5, 0, -1 }, 0, 5, &desktop);
    click (alert->getButton (1));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::saveAsCode);
    EXPECT_EQ (caller.results.size(), 1u);
}

TEST_F (AlertFixture, EscapeActsOnlyWithAnEscapeButton)
{
    auto withEscape = Zor::AlertWindow::showYesNo (&caller, "T", "M", &desktop);
    // keyPressed returns true when Escape has been handled. Here Escape acts as the "No" button.
    EXPECT_TRUE (withEscape->keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::noCode);

    auto withoutEscape = Zor::AlertWindow::show (&caller, "T", "M", { 2, -1 }, -1, 2, &desktop);
    // With the escape code -1, neither Escape nor any other key is taken, and the alert stays
    // open.
    EXPECT_FALSE (withoutEscape->keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_FALSE (withoutEscape->keyPressed (KeyPress ('a')));
    EXPECT_TRUE (withoutEscape->isVisible());
}

TEST_F (AlertFixture, ButtonLabelsFromCodesOrText)
{
    Zor::AlertWindow alert (&caller, "T", "M");
    // Without explicit text a button is labelled from its code; an unknown code such as 42 gets no
    // label, and given text wins over the code's label.
    EXPECT_EQ (alert.addButton (4, false, false)->getButtonText(), "Overwrite");
    EXPECT_EQ (alert.addButton (42, false, false)->getButtonText(), "");
    EXPECT_EQ (alert.addButton (3, false, false, "Fine")->getButtonText(), "Fine");
    // Button indices follow the order of addButton calls, so index 1 is the 42 button.
    EXPECT_EQ (alert.getButtonCode (1), 42);
}

TEST_F (AlertFixture, WidthFollowsALongMessageAndStaysAtLeast250)
{
    auto shortAlert = Zor::AlertWindow::showOk (&caller, "T", "Hi", &desktop);
    // A short message still gives the minimum width of 250.
    EXPECT_EQ (shortAlert->getWidth(), 250);

    // On a desktop wide enough for the message, as a window never reaches past its desktop.
    TestDesktop wide { 3000, 400 };
    const String longText = String::repeatedString ("A long message line ", 20);
    auto longAlert = Zor::AlertWindow::showOk (&caller, "T", longText, &wide);
    const int textWidth = (int) DefaultLookAndFeel::getDefaultBoldFont().getStringWidthFloat (longText);
    // The alert is 18 pixels wider than the message in the bold default font. A message 1500
    // pixels wide, for example, gives an alert 1518 wide.
    EXPECT_EQ (longAlert->getWidth(), textWidth + 18);
    EXPECT_GE (longAlert->getMessageLabel().getWidth(), textWidth);

    // The row sits at the bottom right of the content, 10 pixels below the message.
    const auto content = longAlert->getContentBounds();
    // The button row shares its right and bottom edges with the content area.
    EXPECT_EQ (longAlert->getButtonRow().getBounds().getRight(), content.getRight());
    EXPECT_EQ (longAlert->getButtonRow().getBounds().getBottom(), content.getBottom());
    EXPECT_EQ (longAlert->getMessageLabel().getBottom() + 10, longAlert->getButtonRow().getY());

    // On a narrower one it is cut to the desktop, its title bar and buttons in reach.
    auto cut = Zor::AlertWindow::showOk (&caller, "T", longText, &desktop);
    // A rectangle equal to itself constrained within the desktop lies wholly inside it. With the
    // 600-wide desktop, the width comes out at exactly 600.
    EXPECT_EQ (cut->getBounds(), cut->getBounds().constrainedWithin (desktop.getLocalBounds()));
    EXPECT_EQ (cut->getWidth(), desktop.getWidth());
}

TEST_F (AlertFixture, ACallerMayDeleteTheAlertInItsCallback)
{
    // The caller owns this alert and deletes it when it answers. Button 1 is "No".
    caller.owned = Zor::AlertWindow::showYesNo (&caller, "T", "M", &desktop);
    caller.deleteOnResult = true;
    click (caller.owned->getButton (1));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    // `owned` is null, so the alert was deleted inside its own callback.
    EXPECT_EQ (caller.owned, nullptr);
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::noCode);
    // The further loop run lets any work the alert posted before its deletion come through, and
    // the desktop still ends up with no children.
    runMessageLoopFor (20);
    EXPECT_EQ (desktop.getNumChildComponents(), 0);
}

TEST_F (AlertFixture, AnAlertDeletedBeforeItsAnswerArrivesIsNotReported)
{
    auto alert = Zor::AlertWindow::showOk (&caller, "T", "M", &desktop);
    // The answer is posted here, and the alert is deleted before the loop delivers it. The pending
    // answer must then be dropped, not delivered for a dead alert.
    alert->buttonClicked (alert->getButton (0));
    alert.reset();
    runMessageLoopFor (30);
    EXPECT_FALSE (caller.answered());
}

TEST_F (AlertFixture, WithNowhereToShowTheCallerHearsCancel)
{
    // With no desktop the alert has nowhere to show. The caller still gets an answer through the
    // loop, code 0.
    auto alert = Zor::AlertWindow::showYesNo (&caller, "T", "M", nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), 0);
}

TEST_F (AlertFixture, TabMovesRoundTheButtons)
{
    // Codes 2, 1 and 0 give three buttons.
    auto alert = Zor::AlertWindow::show (&caller, "T", "M", { 2, 1, 0, -1 }, 0, 2, &desktop);
    auto traverser = alert->createKeyboardFocusTraverser();
    auto* b0 = alert->getButton (0);
    auto* b2 = alert->getButton (2);

    EXPECT_EQ (traverser->getNextComponent (b0), alert->getButton (1));
    // Traversal wraps: after the last button comes the first, and before the first comes the last.
    EXPECT_EQ (traverser->getNextComponent (b2), b0);
    // Starting from the alert itself, Tab goes to the first button and Shift-Tab to the last.
    EXPECT_EQ (traverser->getNextComponent (alert.get()), b0);
    EXPECT_EQ (traverser->getPreviousComponent (b0), b2);
    EXPECT_EQ (traverser->getPreviousComponent (alert.get()), b2);
    EXPECT_EQ (traverser->getDefaultComponent (alert.get()), nullptr);

    Zor::AlertWindow empty (&caller, "T", "M");
    // An alert without buttons has nothing to traverse to.
    EXPECT_EQ (empty.createKeyboardFocusTraverser()->getNextComponent (&empty), nullptr);
}

TEST_F (AlertFixture, AlertDimsTheEditorAndUsesThePopupFont)
{
    desktop.background = Colours::black;
    auto alert = Zor::AlertWindow::showOk (&caller, "T", "M", &desktop);
    EXPECT_TRUE (alert->dimsBackground());
    // The point (2, 2) lies outside the centred alert. A black background there reads as 0x404040
    // once the alert dims it.
    EXPECT_TRUE (pixelIs (render (desktop), 2, 2, Colour (0xff404040)));
    EXPECT_TRUE (alert->getMessageLabel().getFont().isBold());
}

TEST_F (AlertFixture, InputWindowReturnsTheTypedText)
{
    auto window = Zor::InputTextWindow::show (&caller, "Name", "Please enter a name", "Preset 1", &desktop);
    // The input window offers OK and a second button that serves as its escape button. The field
    // starts with the text it was given.
    ASSERT_EQ (window->getNumButtons(), 2);
    EXPECT_EQ (window->getButton (0)->getButtonText(), "OK");
    EXPECT_EQ (window->getDefaultButton(), window->getButton (0));
    EXPECT_EQ (window->getEscapeButton(), window->getButton (1));
    EXPECT_EQ (window->getText(), "Preset 1");

    // The prompt keeps room for its text above the field, and the field sits above the buttons.
    const auto label = window->getMessageLabel().getBounds();
    const auto field = window->getTextEditor().getBounds();
    EXPECT_GE (label.getHeight(), (int) window->getMessageLabel().getFont().getHeight());
    // The field starts 4 pixels below the prompt and is 20 pixels tall.
    EXPECT_EQ (field.getY(), label.getBottom() + 4);
    EXPECT_EQ (field.getHeight(), 20);
    EXPECT_LE (field.getBottom(), window->getButtonRow().getY());

    window->getTextEditor().setText ("Lead", false);
    // Return in the field answers OK, and getText then returns the edited text, not the text the
    // window started with.
    window->textEditorReturnKeyPressed (window->getTextEditor());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::okCode);
    EXPECT_EQ (window->getText(), "Lead");

    caller.results.clear();
    auto second = Zor::InputTextWindow::show (&caller, "Name", "Prompt", "x", &desktop);
    // Escape in the field answers code 0.
    second->textEditorEscapeKeyPressed (second->getTextEditor());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), 0);
}

TEST_F (AlertFixture, ReplaceAlertOffersSixChoices)
{
    auto alert = Zor::ReplaceAlertWindow::show (&caller, "Save", "Lead", "Lead 2", &desktop);
    // The message is built from the existing name, "Lead"; the suggested name "Lead 2" does not
    // appear in it.
    EXPECT_EQ (alert->getMessage(), "'Lead' already exists. Please choose an option:");

    // In the labels' terms: Replace, Replace All, Rename, Skip, Skip All, Cancel. Button 3 is
    // therefore Skip.
    const int codes[] = { 7, 9, 11, 8, 10, 0 };
    ASSERT_EQ (alert->getNumButtons(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (alert->getButtonCode (i), codes[i]);
    EXPECT_EQ (alert->getEscapeButton(), alert->getButton (5));
    // There is no default button, so Return picks none of the six.
    EXPECT_EQ (alert->getDefaultButton(), nullptr);

    alert->buttonClicked (alert->getButton (3));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::skipCode);
}

TEST_F (AlertFixture, RenameCancelledKeepsTheReplaceAlertOpen)
{
    auto alert = Zor::ReplaceAlertWindow::show (&caller, "Save", "Lead", "Lead 2", &desktop);
    // Button 2 is Rename. Instead of answering, it opens a rename window over the alert and leaves
    // the alert showing.
    alert->buttonClicked (alert->getButton (2));

    auto* rename = alert->getRenameWindow();
    ASSERT_NE (rename, nullptr);
    EXPECT_EQ (rename->getWindowTitle(), "Rename");
    EXPECT_EQ (rename->getMessage(), "Please enter new name");
    // The field is preset to the suggested name.
    EXPECT_EQ (rename->getText(), "Lead 2");
    EXPECT_TRUE (rename->isVisible());
    EXPECT_TRUE (alert->isVisible());

    // Cancelling the rename reports nothing, and the replace alert stays as it was, with its six
    // buttons.
    rename->buttonClicked (rename->getEscapeButton());
    runMessageLoopFor (30);
    EXPECT_FALSE (caller.answered());
    EXPECT_TRUE (alert->isVisible());
    EXPECT_EQ (alert->getNumButtons(), 6);

    alert->buttonClicked (alert->getButton (2));
    rename = alert->getRenameWindow();
    rename->getTextEditor().setText ("Lead 3", false);
    // Confirming the rename answers renameCode with the typed name. The rename window is then gone
    // and the replace alert is hidden.
    rename->buttonClicked (rename->getDefaultButton());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::renameCode);
    EXPECT_EQ (alert->getNewName(), "Lead 3");
    EXPECT_EQ (alert->getRenameWindow(), nullptr);
    EXPECT_FALSE (alert->isVisible());
}

// The editor may delete an alert that is still open on screen (a new question replaces it, or
// the editor goes away); the alert's own parts must not be laid out while they are torn down.
TEST (AlertOnScreen, AlertsDeletedWhileShowing)
{
    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 600, 400 };
    RecordingCaller caller;

    auto yesNo = Zor::AlertWindow::showYesNo (&caller, "Question", "Load the next preset?", &desktop);
    auto input = Zor::InputTextWindow::show (&caller, "Save preset", "Please enter a name", "Lead", &desktop);
    auto replace = Zor::ReplaceAlertWindow::show (&caller, "Import", "Hot Rod", "Hot Rod 2", &desktop);
    // The loop runs so that the windows are really on screen before the isShowing checks.
    runMessageLoopFor (50);

    ASSERT_TRUE (yesNo->isShowing());
    ASSERT_TRUE (input->isShowing());
    // After this click the replace alert has a second window open over it, so the deletions below
    // also cover an alert with a child window still showing.
    replace->buttonClicked (replace->getButton (2)); // Rename: a second window over the first
    ASSERT_NE (replace->getRenameWindow(), nullptr);
    EXPECT_TRUE (replace->getRenameWindow()->isShowing());

    // Each alert is deleted while it is still showing, the replace alert first with its rename
    // window open. None may send an answer, and none may leave a window behind.
    replace.reset();
    input.reset();
    yesNo.reset();
    runMessageLoopFor (50);

    EXPECT_TRUE (caller.results.empty());
    EXPECT_EQ (desktop.getNumChildComponents(), 0);
}

// However an alert ends, the keys go back to the field it came from: a user told that a name
// will not do types the next one straight away.
TEST (AlertOnScreen, ClosingGivesTheFocusBackToTheFieldThatOpenedIt)
{
    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 600, 400 };
    RecordingCaller caller;

    TextEditor field;
    field.setBounds (10, 10, 200, 20);
    desktop.addAndMakeVisible (field);

    // Four ways one alert can end. Each run below gives the field the keys first, then checks they
    // come back to it.
    const std::pair<const char*, std::function<void (Zor::AlertWindow&)>> endings[] = {
        { "its OK button", [] (Zor::AlertWindow& a) { click (a.getDefaultButton()); } },
        { "Escape", [] (Zor::AlertWindow& a) { a.keyPressed (KeyPress (KeyPress::escapeKey)); } },
        { "its close button", [] (Zor::AlertWindow& a) { click (&a.getCloseButton()); } },
        { "being dismissed", [] (Zor::AlertWindow& a) { a.dismiss(); } },
    };

    for (const auto& [how, end] : endings)
    {
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));

        auto alert = Zor::AlertWindow::showOk (&caller, "Save", "A preset name cannot be empty.", &desktop);
        runMessageLoopFor (20);
        // Once the alert is shown, it gives the keys to its default button.
        ASSERT_TRUE (alert->getDefaultButton()->hasKeyboardFocus (false)) << how;

        end (*alert);
        runMessageLoopFor (20);
        EXPECT_FALSE (alert->isVisible()) << how;
        // On failure, the message names whatever holds the focus instead.
        EXPECT_TRUE (field.hasKeyboardFocus (false)) << "after " << how << " the focus is on "
            << (Component::getCurrentlyFocusedComponent() != nullptr ? Component::getCurrentlyFocusedComponent()->getName() : "nothing");
    }

    // A field that went away meanwhile is not brought back.
    field.grabKeyboardFocus();
    auto alert = Zor::AlertWindow::showOk (&caller, "Save", "Gone.", &desktop);
    runMessageLoopFor (20);
    // The field is hidden while the alert is open, so the alert must not hand the keys back to it.
    field.setVisible (false);
    click (alert->getDefaultButton());
    runMessageLoopFor (20);
    EXPECT_FALSE (field.hasKeyboardFocus (false));
}

namespace
{
/** A question on screen, its default button with the keys, then a press and release on its
    message through the desktop's window, as a user's click beside the buttons arrives: the
    framework gives the keys to the alert itself. */
struct AlertClickedBeside : public ::testing::Test
{
    // The constructor body runs after all members exist, so the alert is already shown on the
    // desktop.
    AlertClickedBeside()
    {
        runMessageLoopFor (20);
        EXPECT_TRUE (alert->getDefaultButton()->hasKeyboardFocus (false));

        auto& label = alert->getMessageLabel();
        // The centre of the message label in desktop coordinates, as floats because the peer takes
        // float positions.
        const auto at = desktop.getLocalPoint (&label, label.getLocalBounds().getCentre()).toFloat();
        const auto mouse = MouseInputSource::InputSourceType::mouse;
        // A second after the last test's click: never a double click.
        static int64 time = 2000000;
        // The static value grows by 1000 for each fixture built, so clicks in consecutive tests
        // are always that far apart.
        time += 1000;
        // A press with the left button, then a release 50 later at the same point, make one click.
        desktop.getPeer()->handleMouseEvent (mouse, at, ModifierKeys::leftButtonModifier, MouseInputSource::defaultPressure, 0.0f, time);
        desktop.getPeer()->handleMouseEvent (mouse, at, {}, MouseInputSource::defaultPressure, 0.0f, time + 50);
    }

    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 600, 400 };
    RecordingCaller caller;
    // Declared last, so the alert is created after the caller and the desktop it uses, and
    // destroyed before them.
    std::unique_ptr<Zor::AlertWindow> alert = Zor::AlertWindow::showYesNo (&caller, "Question", "Load the next preset?", &desktop);
};
}

// The keys the alert has after the click go on to its default button, so Tab and Return work
// from there.
TEST_F (AlertClickedBeside, TheKeysGoOnToTheDefaultButton)
{
    // Right after the click the alert itself has the keys. After a loop run they are on the
    // default button, and nothing has been answered.
    ASSERT_TRUE (alert->hasKeyboardFocus (false)) << "the click gave the keys elsewhere";
    runMessageLoopFor (20);
    EXPECT_TRUE (alert->getDefaultButton()->hasKeyboardFocus (false));
    EXPECT_FALSE (caller.answered());
}

// Return typed straight after the click, before the button has the keys back, is still the
// default button's.
TEST_F (AlertClickedBeside, ReturnTypedBeforeTheButtonHasTheKeysAnswers)
{
    ASSERT_TRUE (alert->hasKeyboardFocus (false)) << "the click gave the keys elsewhere";
    // Return reaches the alert before the keys move on. It still answers through the default
    // button, "Yes".
    desktop.getPeer()->handleKeyPress (KeyPress (KeyPress::returnKey));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return caller.answered(); }));
    EXPECT_EQ (caller.lastCode(), Zor::AlertWindow::yesCode);
}

TEST (AlertOnScreen, AnAlertKeptClearOfAnAreaLeavesItInSight)
{
    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 800, 600 };
    RecordingCaller caller;

    struct Case { Rectangle<int> rows; const char* where; };
    // Each case gives an area the alert must stay clear of and where it should end up.
    const Case cases[] = {
        { { 300, 290, 200, 20 }, "above" },     // the row under the centred alert
        { { 300, 100, 200, 220 }, "below" },    // no room above
        { { 100, 40, 200, 540 }, "beside" },    // a column as tall as the desktop
        { { 10, 10, 50, 20 }, "centred" },      // nowhere near it
    };

    for (const auto& c : cases)
    {
        auto alert = Zor::AlertWindow::showYesNo (&caller, "Delete confirmation", "Do you want to delete selected files?", &desktop);
        // The centred position is taken before keepClearOf moves the alert.
        const auto centred = alert->getBounds();
        alert->keepClearOf (c.rows, &desktop);
        // The alert's bounds are converted from its parent's coordinates into the desktop's, the
        // space the area is given in.
        const auto placed = desktop.getLocalArea (alert->getParentComponent(), alert->getBounds());

        EXPECT_FALSE (placed.intersects (c.rows)) << c.where;
        EXPECT_TRUE (desktop.getLocalBounds().contains (placed)) << c.where;
        // `where` is a C string, so it is wrapped in std::string to compare its text rather than a
        // pointer.
        if (std::string (c.where) == "centred")
            EXPECT_EQ (placed, centred);
        else if (std::string (c.where) == "above")
            EXPECT_EQ (placed.getBottom(), c.rows.getY() - 6);
        else if (std::string (c.where) == "below")
            EXPECT_EQ (placed.getY(), c.rows.getBottom() + 6);

        // A new size (a look change) keeps it clear.
        alert->setMessage ("Do you want to delete the selected files? All of them?");
        // The new message resizes the alert, and it must still keep clear of the area.
        EXPECT_FALSE (desktop.getLocalArea (alert->getParentComponent(), alert->getBounds()).intersects (c.rows)) << c.where;
    }
}
