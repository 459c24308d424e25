#include "widgets/FocusKeeper.h"

using namespace juce;

FocusKeeper::FocusKeeper (Component& rootToWatch) : root (rootToWatch)
{
    Desktop::getInstance().addFocusChangeListener (this);
}

FocusKeeper::~FocusKeeper()
{
    unmute();
    Desktop::getInstance().removeFocusChangeListener (this);
}

bool FocusKeeper::canTakeFocus (Component* c) const
{
    return c != nullptr && root.isParentOf (c) && c->isShowing() && c->getWantsKeyboardFocus();
}

void FocusKeeper::rootFocusChanged()
{
    auto* focused = Component::getCurrentlyFocusedComponent();
    auto* peer = root.getPeer();
    if (focused == nullptr || peer == nullptr || ! root.isParentOf (focused))
        return;

    // What the window would bring back on its next "focus in", even when the focus has moved on
    // since. While it wants no focus, the window leaves the focus where it is; it wants it again
    // once the messages that came with the click are through.
    auto* remembered = peer->getLastFocusedSubcomponent();
    if (! canTakeFocus (remembered) || remembered == muted.getComponent())
        return;

    unmute();
    muted = remembered;
    remembered->setWantsKeyboardFocus (false);
}

void FocusKeeper::unmute()
{
    if (auto* c = muted.getComponent())
        c->setWantsKeyboardFocus (true);
    muted = nullptr;
}

void FocusKeeper::globalFocusChanged (Component* focused)
{
    unmute();

    // Closing the host's window takes the focus away before the editor hears of it, so the
    // field being typed into is followed as the focus moves. Nothing focused (the window lost
    // the focus, or closed) leaves it as it was.
    if (focused != nullptr && root.isParentOf (focused))
        typingInto = dynamic_cast<TextEditor*> (focused) != nullptr ? focused : nullptr;

    // Keys taken by a window of ours elsewhere were not this window's to give back.
    if (focused != nullptr)
        lastFocused = root.isParentOf (focused) ? focused : nullptr;
}

void FocusKeeper::rootHidden()
{
    stopTimer();
    unmute();
}

void FocusKeeper::rootShown()
{
    giveKeysBackTo (typingInto);
}

void FocusKeeper::rootReshown()
{
    giveKeysBackTo (lastFocused);
}

void FocusKeeper::giveKeysBackTo (Component* c)
{
    returning = c;
    if (c == nullptr)
        return;

    // The host puts the window on screen after it has made the editor, and an X window takes
    // the focus only once mapped: tried for a second or so.
    showAttemptsLeft = 50;
    startTimer (20);
}

void FocusKeeper::timerCallback()
{
    auto* wanted = returning.getComponent();

    auto* focused = Component::getCurrentlyFocusedComponent();
    const bool userMovedOn = focused != nullptr && focused != wanted && root.isParentOf (focused);

    if (wanted == nullptr || --showAttemptsLeft < 0 || wanted->hasKeyboardFocus (false) || userMovedOn)
    {
        stopTimer();
        return;
    }

    if (canTakeFocus (wanted) && root.getPeer() != nullptr)
        wanted->grabKeyboardFocus();
}
