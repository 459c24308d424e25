#pragma once

#include "widgets/TypingField.h"

/** The one-line field a display control shows over itself while the user types.

    It remembers its text when it gains focus, commits when focus leaves or Return is pressed,
    restores the remembered text on Escape, and reports each step to its modal listeners
    (the last added first). It never hides or deletes itself. It is an edit in place: the window
    losing the focus does not end it, and a closed window drops it as Escape does.
*/
class ModalTextEditor : public TypingField,
                        private juce::TextEditor::Listener
{
public:
    /** Hears of the steps of an edit. */
    struct ModalListener
    {
        virtual ~ModalListener() = default;
        /** The text changed while typing. */
        virtual void modalTextChanged (ModalTextEditor*) {}
        /** Editing ended with a text other than the one it started with. */
        virtual void modalTextCommitted (ModalTextEditor*) {}
        /** Escape restored the text editing started with. */
        virtual void modalEditingCancelled (ModalTextEditor*) {}
        /** Editing ended, whatever the result. */
        virtual void modalEditingFinished (ModalTextEditor*) {}
    };

    explicit ModalTextEditor (const juce::String& name = {});
    ~ModalTextEditor() override;

    void addModalListener (ModalListener*);
    void removeModalListener (ModalListener*);

    /** Two colours the owner may keep here; the editor itself does not use them. */
    juce::Colour ownerColour1, ownerColour2;

    const juce::String& getTextAtFocus() const noexcept { return textAtFocus; }

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    void finishEditing();
    void cancelEditing();
    template <typename Callback> void callListeners (Callback&&);

    juce::Array<ModalListener*> modalListeners;
    juce::String textAtFocus;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModalTextEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTextEditor)
};
