#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keyboard focus inside a plug-in's editor where the user's last action put it.

    A host's window manager may move the X focus to the host's own window on every click, so the
    editor's window sees "focus out", the click and "focus in" in one go. On "focus in" the
    framework gives the focus back to the component that had it at "focus out", even when the
    click has since given it to another one (a name field the click opened): the keys then go
    to the old one. The keeper keeps that component from taking the focus until the click's
    messages are through, so the focus stays where the click put it.

    It also follows the text field being typed into, so when the host closes its window and
    opens it again that field has the keys at once, as it had before. A host that only hides its
    window and shows it again (Ardour) takes the X focus from the editor's window on the way, and
    gives the framework no "focus in" when it shows it: whatever had the keys then gets them
    back, or they would reach the window and go nowhere until the next click.

    The root calls `rootFocusChanged` from its `focusOfChildComponentChanged`, `rootHidden` and
    `rootShown` when the host closes and opens its window, and `rootReshown` when the host shows
    the window it hid. Message thread only.
*/
class FocusKeeper : private juce::FocusChangeListener,
                    private juce::Timer
{
public:
    explicit FocusKeeper (juce::Component& rootToWatch);
    ~FocusKeeper() override;

    /** The focus came into the root or left it. */
    void rootFocusChanged();

    /** The host is closing its window. */
    void rootHidden();

    /** The host is opening its window: a field that was being typed into gets the keys once on
        screen. */
    void rootShown();

    /** The host shows again the window it hid, the editor kept: what had the keys in it when it
        went gets them back once on screen. */
    void rootReshown();

private:
    void globalFocusChanged (juce::Component* focused) override;
    void timerCallback() override;
    bool canTakeFocus (juce::Component* c) const;
    void unmute();
    void giveKeysBackTo (juce::Component* c);

    juce::Component& root;
    // The component a window "focus in" would bring back, kept from wanting the focus meanwhile.
    juce::Component::SafePointer<juce::Component> muted;
    juce::Component::SafePointer<juce::Component> typingInto;
    // The last component inside the root that had the keys; kept when the window loses them.
    juce::Component::SafePointer<juce::Component> lastFocused;
    juce::Component::SafePointer<juce::Component> returning;
    int showAttemptsLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusKeeper)
};
