/*
 * Drives a ModalTextEditor by calling its focus and key handlers directly and records, in order,
 * which of the four ModalListener callbacks fire. The fixture gives the editor the text "start"
 * and calls focusGained, so each test begins inside an edit. Typing goes through insertTextAtCaret
 * with a short message-loop run per character, because change reports arrive asynchronously. The
 * tests pin the call sequences for focus loss, Escape, Return, listener order, a window-level
 * focus loss that must not end the edit, and TypingField::dropEditsInPlace.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ModalTextEditor.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct Recorder : public ModalTextEditor::ModalListener
{
    void modalTextChanged (ModalTextEditor*) override { calls.add ("changed"); }
    void modalTextCommitted (ModalTextEditor*) override { calls.add ("committed"); }
    void modalEditingCancelled (ModalTextEditor*) override { calls.add ("cancelled"); }
    void modalEditingFinished (ModalTextEditor*) override { calls.add ("finished"); }
    StringArray calls;
};

struct EditorFixture : public ::testing::Test
{
    EditorFixture()
    {
        editor.setSize (100, 20);
        editor.setText ("start", false);
        // The recorder is added twice and a null listener once; the expected lists below hold each
        // callback once, so a duplicate and a null entry are both ignored.
        editor.addModalListener (&recorder);
        editor.addModalListener (&recorder);
        editor.addModalListener (nullptr);
        editor.focusGained (Component::focusChangedDirectly);
    }

    void type (const String& text)
    {
        for (auto c : text)
        {
            editor.insertTextAtCaret (String::charToString (c));
            runMessageLoopFor (5); // the framework reports typing asynchronously
        }
    }

    void press (int keyCode)
    {
        editor.keyPressed (KeyPress (keyCode));
        runMessageLoopFor (20);
    }

    ModalTextEditor editor;
    Recorder recorder;
};
}

TEST_F (EditorFixture, FocusComingAndGoingWithoutTypingOnlyFinishes)
{
    editor.focusLost (Component::focusChangedDirectly);
    EXPECT_EQ (recorder.calls, StringArray ("finished"));
}

TEST_F (EditorFixture, EscapeRestoresTheTextWithoutCommitting)
{
    editor.setCaretPosition (5);
    type ("abc");
    press (KeyPress::escapeKey);
    // Escape reports finished before cancelled and puts back the text the edit began with,
    // dropping "abc".
    EXPECT_EQ (recorder.calls, StringArray ("changed", "changed", "changed", "finished", "cancelled"));
    EXPECT_EQ (editor.getText(), "start");
}

TEST_F (EditorFixture, ReturnCommitsOnce)
{
    editor.setCaretPosition (5);
    type ("x");
    press (KeyPress::returnKey);
    EXPECT_EQ (recorder.calls, StringArray ("changed", "committed", "finished"));
    // The committed text reads "startx", with no selection left behind.
    EXPECT_EQ (editor.getTextAtFocus(), "startx");
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());

    recorder.calls.clear();
    press (KeyPress::returnKey);
    // A second Return with nothing typed since the commit only finishes.
    EXPECT_EQ (recorder.calls, StringArray ("finished"));
}

TEST_F (EditorFixture, ListenersAreCalledLastAddedFirst)
{
    Recorder later;
    editor.addModalListener (&later);
    struct Order : public ModalTextEditor::ModalListener
    {
        Order (StringArray& log, String n) : calls (log), name (n) {}
        void modalEditingFinished (ModalTextEditor*) override { calls.add (name); }
        StringArray& calls;
        String name;
    };
    StringArray log;
    Order a (log, "a"), b (log, "b");
    editor.addModalListener (&a);
    editor.addModalListener (&b);
    editor.focusLost (Component::focusChangedDirectly);
    // b was added after a, so it is told first; recorder and later also hear the call but write
    // into their own lists.
    EXPECT_EQ (log, StringArray ("b", "a"));
}

// The window losing the keyboard focus (a window manager taking it on every click, the host
// closing the window) leaves no component focused: the edit goes on, and when the focus comes
// back the caret is where the typing stopped and Escape still goes back to the start.
TEST_F (EditorFixture, TheWindowTakingTheFocusAwayAndBackDoesNotEndTheEdit)
{
    editor.setVisible (true);
    editor.setCaretPosition (5);
    type ("abc");
    // focusGained was called by hand, so no component holds the focus, as when the window has lost
    // the keyboard.
    ASSERT_EQ (Component::getCurrentlyFocusedComponent(), nullptr);

    editor.focusLost (Component::focusChangedByMouseClick);
    editor.focusGained (Component::focusChangedDirectly);
    runMessageLoopFor (20);
    EXPECT_EQ (recorder.calls, StringArray ("changed", "changed", "changed"));
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
    // The caret stays after the three typed characters: 5 plus 3 gives 8.
    EXPECT_EQ (editor.getCaretPosition(), 8);

    press (KeyPress::escapeKey);
    EXPECT_EQ (editor.getText(), "start");
    EXPECT_EQ (recorder.calls, StringArray ("changed", "changed", "changed", "finished", "cancelled"));
}

// A closed window drops an edit in place at once, as Escape does; a field that is not shown has
// no edit to drop.
TEST_F (EditorFixture, DroppingAnEditInPlaceCancelsItAtOnce)
{
    Component root;
    root.addChildComponent (editor);
    editor.setCaretPosition (5);
    type ("x");

    // The editor is still hidden, so there is no edit in place to drop and only the earlier change
    // is recorded.
    TypingField::dropEditsInPlace (root);
    EXPECT_EQ (recorder.calls, StringArray ("changed"));

    editor.setVisible (true);
    TypingField::dropEditsInPlace (root);
    EXPECT_EQ (editor.getText(), "start");
    // Once shown, the edit is dropped as Escape drops it: the text is restored, then finished and
    // cancelled are reported.
    EXPECT_EQ (recorder.calls, StringArray ("changed", "finished", "cancelled"));
    root.removeChildComponent (&editor);
}
