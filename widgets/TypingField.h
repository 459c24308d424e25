#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A one-line text field whose edit is not ended by the window losing the keyboard focus.

    The framework tells the focused field that it lost the focus when the whole window loses it:
    when a host's window manager takes the X focus on every click (openbox does), or when the host
    closes the window. For a field being typed in that is no end of the edit: the field hears of a
    focus loss only once the focus has gone to another component of its window, and when the window
    gives the focus back the text, the caret and the selection are as they were, so a click inside
    the field only moves the caret.

    An edit in place (a value, a name typed over a row) is dropped, as Escape drops it, when the
    window closes or the skin changes; `dropEditsInPlace` does that for every such field under a
    component. Other fields keep their text for when the user comes back.
*/
class TypingField : public juce::TextEditor,
                    private juce::FocusChangeListener
{
public:
    explicit TypingField (const juce::String& name = {});
    ~TypingField() override;

    /** Whether a new focus selects the whole text (the framework's select-all-when-focused; the
        window giving the focus back never selects). */
    void setSelectAllOnFocus (bool shouldSelectAll) noexcept { selectAllOnFocus = shouldSelectAll; }

    /** For an edit in place, which a closed window or a new skin drops: ends the edit as Escape
        does, at once (the going window may move the focus on before a key message would come). */
    std::function<void()> onDrop;

    /** Calls `onDrop` unless the field is hidden (its edit is over). */
    void dropEdit();

    /** Drops the edit of every field in place under the component. */
    static void dropEditsInPlace (juce::Component& root);

    /** The keyboard focus traverser for the root of a window that holds such fields.

        A click on something that takes no keys leaves them where they are, but under a window
        manager the window may have lost the focus to it just before the click: with nothing
        focused, the framework hands the keys to the first component under the click's parents
        that takes them, and a field waiting for the window hears of a focus loss and ends its
        edit (a half-typed rename went through). This traverser gives them back to that field
        instead, as the same click does without a window manager.
    */
    class FocusTraverser : public juce::KeyboardFocusTraverser
    {
    public:
        juce::Component* getDefaultComponent (juce::Component* parent) override;
    };

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** True from the window taking the focus away until it gives it back or the focus goes on to
        another component of the window. */
    bool isWaitingForTheWindow() const noexcept { return waitingForTheWindow; }

protected:
    /** In a focus gain, before the base's: true when the window gives the focus back to an edit
        under way (or the field has it already), false for a new focus. */
    bool isResumingEdit() const;

private:
    void globalFocusChanged (juce::Component*) override;
    void stopWaiting();

    bool selectAllOnFocus = false;
    bool focused = false;
    bool waitingForTheWindow = false;
    // A text set meanwhile (the owner began another edit) makes the focus a new one.
    juce::String textWhenTheWindowTookFocus;
    // The click that brought a new focus selected everything: it places no caret.
    bool clickSelectedAll = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypingField)
};
