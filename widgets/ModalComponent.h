#pragma once

#include "widgets/InheritedLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of every in-editor window, alert and popup menu.

    When shown, the component is placed on its own covering overlay, a transparent child that fills
    the nearest ancestor implementing ModalComponent::Desktop and sits on top of everything there,
    so clicks outside the component land on the overlay instead of the controls behind it.
    A component with no such ancestor is simply shown where it is.

    Hiding gives the keyboard focus back to the component that had it when this one was shown
    (the field or button that opened it), unless the focus has gone elsewhere meanwhile.
*/
class ModalComponent : public juce::Component
{
public:
    /** Implemented by the component (the editor) whose area modal components cover. */
    struct Desktop
    {
        virtual ~Desktop() = default;
        /** The area in which modal components are centred. */
        virtual juce::Rectangle<int> getDesktopArea() = 0;
    };

    /** The overlay a modal component sits on while it is on a desktop. */
    class CoveringWindow : public juce::Component
    {
    public:
        explicit CoveringWindow (ModalComponent& ownerToUse);

        void paint (juce::Graphics&) override;
        void resized() override;
        void parentHierarchyChanged() override;
        void parentSizeChanged() override;

    private:
        void fillParent();

        ModalComponent& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoveringWindow)
    };

    enum PlacementMode
    {
        centredInDesktop = 0,
        atStoredPosition = 1
    };

    ModalComponent();
    ~ModalComponent() override;

    /** Shows the component centred in the desktop area and gives it the keyboard focus when it wants it. */
    void show();

    /** Shows the component with the given placement; the position is in relativeTo's coordinates
        when given. Only the first show positions it; a later show just makes it visible again. */
    void showAt (int mode, juce::Point<int> position, juce::Component* relativeTo);

    /** Shows the component at a position (placement mode 1). */
    void showAt (juce::Point<int> position, juce::Component* relativeTo);

    /** Hides the component and moves its overlay behind everything, so it no longer takes clicks.
        The focus goes back to where it was before the component was shown. */
    void hide();

    /** The desktop the component is shown on, or null. */
    Desktop* getDesktop() const;

    /** The first component from start upwards that is a Desktop, or null. */
    static Desktop* findDesktop (juce::Component* start);

    /** True when the overlay veils the background in translucent white. */
    virtual bool dimsBackground() const { return false; }

    /** Places the component by its placement mode. */
    virtual void updatePosition();

    void resized() override;
    void parentHierarchyChanged() override;

protected:
    /** The overlay's local bounds, for subclasses that fill it. */
    juce::Rectangle<int> getCoveringBounds() const { return coveringWindow.getLocalBounds(); }

    /** True while the component sits on its overlay and the overlay is on a desktop. */
    bool isOnCoveringWindow() const;

    CoveringWindow& getCoveringWindow() noexcept { return coveringWindow; }

private:
    void ensureCoveringWindow();
    void rememberFocus();
    void giveFocusBack (bool focusWasInside);

    InheritedLookAndFeel look;
    juce::Component::SafePointer<juce::Component> focusBeforeShow;
    bool isBeingDeleted = false;
    int placementMode = centredInDesktop;
    juce::Point<int> position;
    // The size the owner gave, and the one a small desktop cut it to: cut once, the window takes its
    // own size back on a desktop that has the room.
    juce::Point<int> askedSize, fittedSize { -1, -1 };
    CoveringWindow coveringWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalComponent)
};
