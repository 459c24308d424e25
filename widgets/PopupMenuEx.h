#pragma once

#include "widgets/ModalComponent.h"

/** The program's own popup menu: items with ids, texts, ticks, enabled flags and sub-menus, shown
    inside a parent component on a ModalComponent rather than in a desktop window.

    Sub-menus open on hover after a short delay. The chosen item, or the dismissal, reaches the
    listeners asynchronously on the message thread, after the menu has closed.
*/
class PopupMenuEx : public juce::AsyncUpdater
{
public:
    /** Hears of choices and dismissals; both arrive after the menu has closed. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void popupMenuItemChosen (PopupMenuEx* menu, int id, bool wasTicked) = 0;
        virtual void popupMenuDismissed (PopupMenuEx*) {}
    };

    /** One entry of a menu. */
    struct Item
    {
        /** The text shown for the chosen item elsewhere, e.g. on a combo box face. */
        const juce::String& getDisplayText() const noexcept { return displayText; }

        PopupMenuEx* owner = nullptr;
        int id = 0;
        juce::String text, displayText;
        bool ticked = false, enabled = true;
        bool subtreeTicked = false, subtreeEnabled = false;
        std::unique_ptr<PopupMenuEx> subMenu;
    };

    class PopupMenuComponent;
    class Window;

    /** Where a menu window opens relative to its anchor rectangle. */
    enum Placement
    {
        besideAnchor = 2,
        belowAnchor = 16
    };

    explicit PopupMenuEx (const juce::String& title = {});
    PopupMenuEx (const PopupMenuEx&);
    PopupMenuEx& operator= (const PopupMenuEx&);
    ~PopupMenuEx() override;

    /** Appends a plain item; an empty displayText means the text. */
    Item* addItem (int id, const juce::String& text, bool ticked = false, bool enabled = true,
                   const juce::String& displayText = {});

    /** Appends an item that opens a copy of the given menu. */
    Item* addSubMenu (const juce::String& text, const PopupMenuEx& subMenu, int id = 0);

    /** Ticks or unticks every item with the id, in sub-menus too; exclusive unticks every other plain item. */
    void setItemTicked (int id, bool ticked, bool exclusive);

    /** The first item with the id, depth first (a sub-menu before the items after it), or null. */
    Item* findItem (int id) const;

    int getNumItems() const noexcept { return items.size(); }
    Item* getItem (int index) const noexcept { return items[index]; }

    const juce::String& getTitle() const noexcept { return title; }
    void setTitle (const juce::String& newTitle) { title = newTitle; }
    int getLevel() const noexcept { return level; }

    void setDotTicks (bool shouldUseDots) { dotTicks = shouldUseDots ? 1 : 0; }
    void setTicksOnRight (bool onRight) { ticksOnRight = onRight ? 1 : 0; }
    bool usesDotTicks() const noexcept { return dotTicks != 0; }
    bool hasTicksOnRight() const noexcept { return ticksOnRight == 1; }

    void addListener (Listener*);
    void removeListener (Listener*);

    /** The name of the component the menu was last shown in; empty when never shown or when that
        component is gone. */
    juce::String getShownInName() const;

    /** Opens the menu in the parent, anchored at the target rectangle (in the parent's
        coordinates; empty means the parent's whole area). */
    void show (juce::Component* parent, juce::Rectangle<int> targetRect = {}, int placement = belowAnchor);

    /** Takes the open menu off the screen now; the listeners hear it was dismissed, as after a
        click outside it. Nothing when the menu is not open. */
    void close();

    /** True while the menu is showing. */
    bool isOpen() const noexcept { return component != nullptr; }

    /** The component showing the menu, while open. */
    PopupMenuComponent* getComponent() const noexcept { return component.get(); }

    void handleAsyncUpdate() override;

private:
    friend class PopupMenuComponent;
    friend class Window;

    void copyItemsFrom (const PopupMenuEx&);
    void renumber (int newLevel);
    bool updateSubtreeFlags();
    void setTickedRecursively (int id, bool ticked, bool exclusive);
    void repaintOpenComponent();
    void closeComponent();
    void choose (const Item&);
    void dismiss();

    int dotTicks = 1, ticksOnRight = 1;
    juce::Array<Listener*> listeners;
    juce::String title;
    int level = 0;
    juce::OwnedArray<Item> items;
    std::unique_ptr<PopupMenuComponent> component;
    juce::Component::SafePointer<juce::Component> parent;
    int placement = belowAnchor;
    juce::Rectangle<int> targetRect;
    bool choicePending = false, chosenWasTicked = false, dismissPending = false;
    int chosenId = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PopupMenuEx)
    JUCE_LEAK_DETECTOR (PopupMenuEx)
};

//==============================================================================
/** Covers the whole editor while a menu is open and holds one window per open level. */
class PopupMenuEx::PopupMenuComponent : public ModalComponent,
                                        private juce::Timer
{
public:
    explicit PopupMenuComponent (PopupMenuEx& topMenu);
    ~PopupMenuComponent() override;

    /** Opens a menu level at the rectangle, now or after the hover delay. */
    void openMenu (PopupMenuEx* menuToOpen, juce::Rectangle<int> rect, int placement, bool immediate);

    int getNumWindows() const noexcept { return windows.size(); }
    Window* getWindow (int index) const noexcept { return windows[index]; }
    PopupMenuEx* getOpenMenu() const noexcept { return openMenuPtr; }

    void updatePosition() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override;

    void stopHoverTimer() { stopTimer(); }

    /** The menu this component shows, the top of the open levels. */
    PopupMenuEx& getTopMenu() const noexcept { return menu; }

private:
    void timerCallback() override;
    void openNow (PopupMenuEx* menuToOpen, juce::Rectangle<int> rect, int placement);
    void closeTopWindow();

    juce::OwnedArray<Window> windows;
    PopupMenuEx& menu;
    PopupMenuEx* pendingMenu = nullptr;
    PopupMenuEx* openMenuPtr = nullptr;
    juce::Rectangle<int> pendingRect;
    int pendingPlacement = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuComponent)
};

//==============================================================================
/** One open level of a menu. */
class PopupMenuEx::Window : public juce::Component
{
public:
    Window (PopupMenuComponent& owner, PopupMenuEx& menu);

    static constexpr int rowHeight = 16;

    PopupMenuEx& getMenu() const noexcept { return menu; }
    Item* getHoverItem() const noexcept { return hoverItem; }
    Item* getOpenItem() const noexcept { return openItem; }
    void setOpenItem (Item* item);

    /** The item row under a y position in this window, which may be outside the items. */
    static int rowAt (int y);

    /** Sizes the window to its items in its font. */
    void updateSize();

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

private:
    Item* itemAt (int y) const;
    void hoverOver (Item&, int row);

    PopupMenuComponent& owner;
    PopupMenuEx& menu;
    juce::Font font;
    Item* hoverItem = nullptr;
    Item* openItem = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
};
