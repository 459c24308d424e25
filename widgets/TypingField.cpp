#include "widgets/TypingField.h"

using namespace juce;

TypingField::TypingField (const String& name)
    : TextEditor (name)
{
    // Selecting on focus is done here, where a focus the window gives back can be told apart.
    TextEditor::setSelectAllWhenFocused (false);
}

TypingField::~TypingField()
{
    stopWaiting();
}

void TypingField::dropEdit()
{
    if (onDrop == nullptr || ! isVisible())
        return;

    stopWaiting();
    onDrop();
}

namespace
{
void collectFields (Component& c, Array<Component::SafePointer<TypingField>>& fields)
{
    for (auto* child : c.getChildren())
    {
        if (auto* field = dynamic_cast<TypingField*> (child))
            fields.add (field);

        collectFields (*child, fields);
    }
}
}

void TypingField::dropEditsInPlace (Component& root)
{
    // Found first: what a dropped edit's owner does may change the tree.
    Array<Component::SafePointer<TypingField>> fields;
    collectFields (root, fields);

    for (auto& field : fields)
        if (field != nullptr)
            field->dropEdit();
}

Component* TypingField::FocusTraverser::getDefaultComponent (Component* parent)
{
    if (parent != nullptr)
    {
        Array<Component::SafePointer<TypingField>> fields;
        collectFields (*parent, fields);

        for (auto& field : fields)
            if (field->isWaitingForTheWindow() && field->isShowing() && field->getWantsKeyboardFocus())
                return field.getComponent();
    }

    return KeyboardFocusTraverser::getDefaultComponent (parent);
}

bool TypingField::isResumingEdit() const
{
    return focused || (waitingForTheWindow && getText() == textWhenTheWindowTookFocus);
}

void TypingField::focusGained (FocusChangeType cause)
{
    // The window giving the focus back, or a second notice of a focus the field has, is no new
    // focus: the caret and the selection stay.
    const bool resumed = isResumingEdit();
    focused = true;
    stopWaiting();
    TextEditor::focusGained (cause);

    if (! resumed && selectAllOnFocus)
    {
        selectAll();
        clickSelectedAll = cause == focusChangedByMouseClick;
    }
}

void TypingField::focusLost (FocusChangeType cause)
{
    focused = false;
    clickSelectedAll = false;

    // No component has the focus: the window lost it, or closed. The edit waits for it.
    if (getCurrentlyFocusedComponent() == nullptr && isVisible())
    {
        if (! waitingForTheWindow)
            Desktop::getInstance().addFocusChangeListener (this);

        waitingForTheWindow = true;
        textWhenTheWindowTookFocus = getText();
        repaint();
        return;
    }

    stopWaiting();
    TextEditor::focusLost (cause);
}

void TypingField::globalFocusChanged (Component*)
{
    // Told a while after the change: what counts is where the focus is now.
    auto* now = getCurrentlyFocusedComponent();

    if (! waitingForTheWindow || now == nullptr || now == this || now->getTopLevelComponent() != getTopLevelComponent())
        return;

    // The focus went on to another component of the window (a click elsewhere) while the window
    // had it away: the loss the framework never reported.
    stopWaiting();
    focusLost (focusChangedByMouseClick);
}

void TypingField::stopWaiting()
{
    if (waitingForTheWindow)
        Desktop::getInstance().removeFocusChangeListener (this);

    waitingForTheWindow = false;
}

void TypingField::mouseDown (const MouseEvent& e)
{
    if (! clickSelectedAll)
        TextEditor::mouseDown (e);
}

void TypingField::mouseDrag (const MouseEvent& e)
{
    if (! clickSelectedAll)
        TextEditor::mouseDrag (e);
}

void TypingField::mouseUp (const MouseEvent& e)
{
    if (clickSelectedAll)
        clickSelectedAll = false;
    else
        TextEditor::mouseUp (e);
}
