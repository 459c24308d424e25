/*
 * An edit-in-place field. Gaining focus takes a copy of the text unless the edit is only resuming.
 * Losing focus finishes the edit unless it is waiting for the window, and Return also finishes it.
 * Escape or a drop cancels: the copy is restored, the edit finishes, then listeners hear of the
 * cancel. Listeners are called from last added to first. After each call a weak reference is
 * checked, and if a listener deleted the editor, no more members are touched.
 */
#include "widgets/ModalTextEditor.h"

using namespace juce;

ModalTextEditor::ModalTextEditor (const String& name)
    : TypingField (name)
{
    setWantsKeyboardFocus (true);
    setPopupMenuEnabled (false);
    setSelectAllOnFocus (true);
    // A drop ends the edit the way Escape does.
    onDrop = [this] { cancelEditing(); };
    addListener (this);
}

ModalTextEditor::~ModalTextEditor()
{
    removeListener (this);
}

void ModalTextEditor::addModalListener (ModalListener* listener)
{
    // Null pointers are ignored, and so is a listener that was already added.
    if (listener != nullptr)
        modalListeners.addIfNotAlreadyThere (listener);
}

void ModalTextEditor::removeModalListener (ModalListener* listener)
{
    modalListeners.removeFirstMatchingValue (listener);
}

template <typename Callback>
void ModalTextEditor::callListeners (Callback&& callback)
{
    // A listener may hide or delete the editor: stop as soon as it is gone.
    WeakReference<ModalTextEditor> self (this);

    for (int i = modalListeners.size() - 1; i >= 0; --i)
    {
        // A listener may remove others while it is called. Example: with three listeners, if the
        // one at 2 removes two, the size is 1; the loop's i of 1 clamps to 0. If every listener is
        // gone, i is -1 and the loop stops.
        i = jmin (i, modalListeners.size() - 1);

        if (i < 0)
            break;

        callback (*modalListeners.getUnchecked (i));

        if (self == nullptr)
            return;
    }
}

void ModalTextEditor::focusGained (FocusChangeType cause)
{
    // The window giving the focus back is no new edit: Escape still goes back to where it began.
    if (! isResumingEdit())
        textAtFocus = getText();

    TypingField::focusGained (cause);
    repaint();
}

void ModalTextEditor::focusLost (FocusChangeType cause)
{
    WeakReference<ModalTextEditor> self (this);
    // The base's focusLost may lead to the editor being deleted, so the weak reference is checked
    // before anything else runs.
    TypingField::focusLost (cause);

    if (self != nullptr && ! isWaitingForTheWindow())
        finishEditing();
}

void ModalTextEditor::finishEditing()
{
    WeakReference<ModalTextEditor> self (this);
    setHighlightedRegion ({});

    // The copy is updated after a commit, so a second finish, as with Return followed by focus
    // loss, reports finished but does not commit again.
    if (getText() != textAtFocus)
    {
        callListeners ([this] (ModalListener& l) { l.modalTextCommitted (this); });

        if (self == nullptr)
            return;

        textAtFocus = getText();
    }

    callListeners ([this] (ModalListener& l) { l.modalEditingFinished (this); });

    if (self != nullptr)
        repaint();
}

void ModalTextEditor::textEditorTextChanged (TextEditor&)
{
    callListeners ([this] (ModalListener& l) { l.modalTextChanged (this); });
}

void ModalTextEditor::textEditorReturnKeyPressed (TextEditor&)
{
    finishEditing();
}

void ModalTextEditor::textEditorEscapeKeyPressed (TextEditor&)
{
    cancelEditing();
}

void ModalTextEditor::cancelEditing()
{
    WeakReference<ModalTextEditor> self (this);
    // false sends no change message, so modalTextChanged stays silent. The restored text equals
    // the copy, so finishEditing reports finished without a commit, and the cancel comes after it.
    setText (textAtFocus, false);
    finishEditing();

    if (self != nullptr)
        callListeners ([this] (ModalListener& l) { l.modalEditingCancelled (this); });
}
