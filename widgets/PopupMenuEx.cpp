/*
 * Builds a tree of menu items, where each item may own a copied sub-menu, and shows that tree as a
 * stack of windows on a covering component inside a parent. Copying a menu copies the whole tree.
 * renumber then gives every menu its depth and its items' owner pointers, and recomputes the
 * subtree tick and enabled flags that painting uses. show creates the PopupMenuComponent, which
 * opens the top window when it becomes visible. Hovering schedules sub-menu windows through
 * openMenu's timer. A click records a choice and a click outside records a dismissal;
 * handleAsyncUpdate later closes the component and tells the listeners.
 */
#include "widgets/PopupMenuEx.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
// Delay between hovering a row and opening its sub-menu, or closing deeper levels; openMenu starts
// the timer with it unless asked to open immediately.
constexpr int hoverDelayMs = 100;
}

PopupMenuEx::PopupMenuEx (const String& titleToUse)
    : title (titleToUse)
{
}

// Listeners, parent, component and pending results are not copied, so the copy starts closed and
// silent.
PopupMenuEx::PopupMenuEx (const PopupMenuEx& other)
    : dotTicks (other.dotTicks),
      ticksOnRight (other.ticksOnRight),
      title (other.title)
{
    copyItemsFrom (other);
    // The copied items still have null owners and unset flags; renumber (0) points them at this
    // menu and numbers nested sub-menus 1, 2 and so on. addSubMenu renumbers the copy again to its
    // real depth.
    renumber (0);
}

PopupMenuEx& PopupMenuEx::operator= (const PopupMenuEx& other)
{
    // copyItemsFrom clears items before reading the source, so assigning to itself would erase the
    // items it was copying.
    if (this == &other)
        return *this;

    // Open windows point at the items about to be replaced: close them first, and let the
    // listeners know the menu went away without a choice.
    if (component != nullptr)
    {
        closeComponent();
        dismissPending = true;
        triggerAsyncUpdate();
    }

    dotTicks = other.dotTicks;
    ticksOnRight = other.ticksOnRight;
    title = other.title;
    copyItemsFrom (other);
    // Keeps this menu's own depth, so a sub-menu that is assigned to stays correctly numbered
    // inside its parent's tree.
    renumber (level);
    return *this;
}

PopupMenuEx::~PopupMenuEx()
{
    // A choice or dismissal still queued is dropped, so no listener is called on a destroyed menu.
    cancelPendingUpdate();
    component.reset();
}

// Copies only the content fields; owner and the subtree flags are left for renumber to set. A
// sub-menu goes through the copy constructor, so the whole tree below is copied too.
void PopupMenuEx::copyItemsFrom (const PopupMenuEx& other)
{
    items.clear();

    for (auto* source : other.items)
    {
        auto* item = items.add (new Item());
        item->id = source->id;
        item->text = source->text;
        item->displayText = source->displayText;
        item->ticked = source->ticked;
        item->enabled = source->enabled;

        if (source->subMenu != nullptr)
            item->subMenu = std::make_unique<PopupMenuEx> (*source->subMenu);
    }
}

// Example: calling this with 1 sets this menu to level 1, its sub-menus to 2 and theirs to 3.
// openNow compares these levels to decide which windows to close.
void PopupMenuEx::renumber (int newLevel)
{
    level = newLevel;

    for (auto* item : items)
    {
        item->owner = this;

        if (item->subMenu != nullptr)
            item->subMenu->renumber (newLevel + 1);
    }

    updateSubtreeFlags();
}

// Returns whether any plain item in this menu or below it is ticked. A sub-menu item counts as
// enabled when at least one of its direct children is enabled, where a child sub-menu counts
// through its own subtree flag. Example: a sub-menu holding one disabled item and one child
// sub-menu with an enabled item is enabled. An empty sub-menu is neither ticked nor enabled, so it
// paints grey.
bool PopupMenuEx::updateSubtreeFlags()
{
    bool anyTicked = false;

    for (auto* item : items)
    {
        if (item->subMenu != nullptr)
        {
            item->subtreeTicked = item->subMenu->updateSubtreeFlags();

            // The call above has already set the flags of the submenu's own submenus.
            item->subtreeEnabled = false;
            for (auto* child : item->subMenu->items)
                if (child->subMenu != nullptr ? child->subtreeEnabled : child->enabled)
                    item->subtreeEnabled = true;

            anyTicked = anyTicked || item->subtreeTicked;
        }
        else
        {
            anyTicked = anyTicked || item->ticked;
        }
    }

    return anyTicked;
}

PopupMenuEx::Item* PopupMenuEx::addItem (int id, const String& text, bool ticked, bool enabled,
                                         const String& displayText)
{
    // The owner is set here because no renumber follows a plain add. The repaint lets an open
    // window show the new row.
    auto* item = items.add (new Item());
    item->owner = this;
    item->id = id;
    item->text = text;
    item->displayText = displayText.isNotEmpty() ? displayText : text;
    item->ticked = ticked;
    item->enabled = enabled;
    repaintOpenComponent();
    return item;
}

// The given menu is copied, so later changes to the argument never reach this menu. renumber gives
// the copy level + 1 and refreshes the flags, which now depend on the new sub-menu.
PopupMenuEx::Item* PopupMenuEx::addSubMenu (const String& text, const PopupMenuEx& subMenu, int id)
{
    auto* item = addItem (id, text);
    item->subMenu = std::make_unique<PopupMenuEx> (subMenu);
    renumber (level);
    return item;
}

// A matching id ticks or unticks even a sub-menu item. With exclusive, every other plain item is
// unticked, but sub-menu items keep their own ticked flag.
void PopupMenuEx::setTickedRecursively (int id, bool ticked, bool exclusive)
{
    for (auto* item : items)
    {
        if (item->id == id)
            item->ticked = ticked;
        else if (exclusive && item->subMenu == nullptr)
            item->ticked = false;

        if (item->subMenu != nullptr)
            item->subMenu->setTickedRecursively (id, ticked, exclusive);
    }
}

void PopupMenuEx::setItemTicked (int id, bool ticked, bool exclusive)
{
    setTickedRecursively (id, ticked, exclusive);
    // subtreeTicked depends on the ticks below it, so the arrows would show stale state without
    // this.
    updateSubtreeFlags();
    repaintOpenComponent();
}

PopupMenuEx::Item* PopupMenuEx::findItem (int id) const
{
    for (auto* item : items)
    {
        if (item->id == id)
            return item;

        if (item->subMenu != nullptr)
            if (auto* found = item->subMenu->findItem (id))
                return found;
    }

    return nullptr;
}

void PopupMenuEx::repaintOpenComponent()
{
    if (component != nullptr)
        component->repaint();
}

void PopupMenuEx::addListener (Listener* listener)
{
    // Null is ignored, and a listener added twice is still called only once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PopupMenuEx::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

String PopupMenuEx::getShownInName() const
{
    // parent is a SafePointer, so a deleted parent gives an empty name instead of a dangling
    // access.
    return parent != nullptr ? parent->getName() : String();
}

void PopupMenuEx::show (Component* parentToUse, Rectangle<int> target, int placementToUse)
{
    // A null parent leaves the menu closed and queues nothing.
    if (parentToUse == nullptr)
        return;

    if (component == nullptr)
        component = std::make_unique<PopupMenuComponent> (*this);
    else
        component->setVisible (false); // so that showing it again opens afresh

    // These are stored before showAt because visibilityChanged reads them when the component
    // becomes visible, to place the first window.
    parent = parentToUse;
    placement = placementToUse;
    targetRect = target;
    parentToUse->addChildComponent (component.get());
    component->showAt ({ 0, 0 }, parentToUse);
}

void PopupMenuEx::closeComponent()
{
    if (component != nullptr)
    {
        // Resetting deletes the component and with it every open window.
        component->hide();
        component.reset();
    }
}

// The id and tick state are copied now because the item may be changed or destroyed before the
// asynchronous delivery. wasTicked is the state before the choice.
void PopupMenuEx::choose (const Item& item)
{
    choicePending = true;
    chosenId = item.id;
    chosenWasTicked = item.ticked;
    triggerAsyncUpdate();
}

// Does nothing when the menu is not open, so no dismissal is reported for a closed menu.
void PopupMenuEx::close()
{
    if (component == nullptr)
        return;

    closeComponent();
    // A choice already made still reaches the listeners.
    if (! choicePending)
        dismiss();
}

void PopupMenuEx::dismiss()
{
    dismissPending = true;
    triggerAsyncUpdate();
}

void PopupMenuEx::handleAsyncUpdate()
{
    // A choice takes precedence: when both are pending, only the choice flag is cleared and only
    // the choice is reported in this call.
    const bool chosen = choicePending;

    if (! chosen && ! dismissPending)
        return;

    if (chosen)
        choicePending = false;
    else
        dismissPending = false;

    closeComponent();

    // A listener may remove listeners or delete this menu: stop as soon as it is gone.
    WeakReference<PopupMenuEx> self (this);
    // Copied into locals because a listener may change the menu's state, or delete the menu, while
    // others are still to be called.
    const int id = chosenId;
    const bool wasTicked = chosenWasTicked;

    // Calls the most recently added listener first. The clamp keeps the index valid when a
    // callback removes listeners. Example: with 3 listeners, the callback at i = 2 removes two of
    // them; the next index 1 is clamped to 0.
    for (int i = listeners.size() - 1; i >= 0; --i)
    {
        i = jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        if (chosen)
            listeners.getUnchecked (i)->popupMenuItemChosen (this, id, wasTicked);
        else
            listeners.getUnchecked (i)->popupMenuDismissed (this);

        if (self == nullptr)
            return;
    }
}

//==============================================================================
PopupMenuEx::PopupMenuComponent::PopupMenuComponent (PopupMenuEx& topMenu)
    : menu (topMenu)
{
    setWantsKeyboardFocus (false);
}

PopupMenuEx::PopupMenuComponent::~PopupMenuComponent()
{
    // The timer is stopped first so no pending sub-menu opens while the windows are being deleted.
    stopTimer();
    windows.clear();
}

void PopupMenuEx::PopupMenuComponent::updatePosition()
{
    if (isOnCoveringWindow())
        setBounds (getCoveringBounds());
    else if (auto* p = getParentComponent())
        setBounds (p->getLocalBounds());
}

// Each time it becomes visible, it discards earlier windows and pending hovers and opens the top
// menu immediately. The anchor is converted from the parent's coordinates to this component's; an
// empty target means the parent's whole area.
void PopupMenuEx::PopupMenuComponent::visibilityChanged()
{
    if (! isVisible())
        return;

    stopTimer();
    windows.clear();
    pendingMenu = nullptr;
    openMenuPtr = nullptr;

    auto rect = menu.targetRect;
    Component* anchor = menu.parent.getComponent();

    if (rect.isEmpty() && anchor != nullptr)
        rect = anchor->getLocalBounds();

    if (anchor != nullptr)
        rect = getLocalArea (anchor, rect);

    openNow (&menu, rect, menu.placement);
}

// Hovering back onto the level that is already open cancels a pending switch. Any other request
// replaces the pending one and restarts the delay, unless it is immediate.
void PopupMenuEx::PopupMenuComponent::openMenu (PopupMenuEx* menuToOpen, Rectangle<int> rect, int placement,
                                                bool immediate)
{
    pendingMenu = menuToOpen;
    pendingRect = rect;
    pendingPlacement = placement;

    if (pendingMenu == openMenuPtr)
        stopTimer();
    else if (! immediate)
        startTimer (hoverDelayMs);
    else
        openNow (menuToOpen, rect, placement);
}

void PopupMenuEx::PopupMenuComponent::timerCallback()
{
    stopTimer();

    if (pendingMenu != nullptr)
        openNow (pendingMenu, pendingRect, pendingPlacement);
}

// The window of the top menu is never removed here. The level that becomes top again loses its
// open-item highlight.
void PopupMenuEx::PopupMenuComponent::closeTopWindow()
{
    // The top menu's own window stays while the menu is open.
    if (windows.size() > 1)
    {
        windows.removeLast();
        openMenuPtr = &windows.getLast()->getMenu();
        windows.getLast()->setOpenItem (nullptr);
    }
}

void PopupMenuEx::PopupMenuComponent::openNow (PopupMenuEx* menuToOpen, Rectangle<int> rect, int placement)
{
    if (menuToOpen == nullptr)
        return;

    // First drops every window deeper than the requested level, then a different menu at the same
    // level, which is a sibling sub-menu. Example: with windows at levels 0, 1 (A) and 2, hovering
    // sibling B at level 1 removes level 2, then A, then opens B. Hovering a plain item at level 0
    // requests the level-0 menu, which removes all deeper windows and then stops at the check
    // below.
    while (windows.size() > 1 && windows.getLast()->getMenu().level > menuToOpen->level)
        closeTopWindow();

    if (windows.size() > 1 && windows.getLast()->getMenu().level == menuToOpen->level
        && &windows.getLast()->getMenu() != menuToOpen)
        closeTopWindow();

    if (! windows.isEmpty() && &windows.getLast()->getMenu() == menuToOpen)
    {
        openMenuPtr = menuToOpen;
        return;
    }

    auto* window = new Window (*this, *menuToOpen);
    addAndMakeVisible (window);
    // The constructor sized the window with the default font; this picks the look-and-feel font
    // and resizes the window before it is measured.
    window->lookAndFeelChanged();

    const auto area = getLocalBounds();
    const int w = window->getWidth(), h = window->getHeight();
    int x = 0, y = 0;

    if (placement == besideAnchor)
    {
        // Example: in an area 400 wide, an anchor whose right edge is at 350 and a window 100 wide
        // give x = 450, which overflows, so the window flips to the anchor's left side.
        x = rect.getRight();

        if (x + w > area.getWidth())
            x = rect.getX() - w;

        y = rect.getY();
    }
    else if (placement == belowAnchor)
    {
        x = jmax (rect.getX(), 0);

        if (x + w > area.getWidth())
            x = area.getWidth() - w;

        y = rect.getBottom();
    }

    // A window that would run off the bottom is moved up so it ends 24 pixels below its intended
    // top. Example: y = 300, h = 150 and an area 400 high give y = 174.
    if (y + h > area.getHeight())
        y = y + 24 - h;

    // Keep the window inside the editor whatever the anchor: a menu that starts off-screen
    // cannot be used.
    x = jlimit (0, jmax (0, area.getWidth() - w), x);
    y = jlimit (0, jmax (0, area.getHeight() - h), y);
    window->setTopLeftPosition (x, y);

    // Marks the row of the window below that opens this sub-menu, so that row stays highlighted
    // while its sub-menu is open.
    if (! windows.isEmpty())
    {
        auto* below = windows.getLast();

        for (auto* item : below->getMenu().items)
            if (item->subMenu.get() == menuToOpen)
                below->setOpenItem (item);
    }

    windows.add (window);
    openMenuPtr = menuToOpen;
}

void PopupMenuEx::PopupMenuComponent::mouseDown (const MouseEvent&)
{
    // A click outside every window cancels any pending sub-menu and dismisses the whole menu.
    stopTimer();
    menu.dismiss();
}

//==============================================================================
PopupMenuEx::Window::Window (PopupMenuComponent& ownerToUse, PopupMenuEx& menuToShow)
    : owner (ownerToUse), menu (menuToShow)
{
    // This first size uses the default font; openNow resizes the window after lookAndFeelChanged.
    updateSize();
}

void PopupMenuEx::Window::setOpenItem (Item* item)
{
    if (item != openItem)
    {
        openItem = item;
        repaint();
    }
}

int PopupMenuEx::Window::rowAt (int y)
{
    // Rows start 6 pixels below the top. Flooring makes a y value above that margin give a
    // negative row, which matches no item. Example: y = 30 gives 24 / 16 = 1.5, so row 1; y = 2
    // gives row -1.
    return (int) std::floor ((float) (y - 6) / (float) rowHeight);
}

PopupMenuEx::Item* PopupMenuEx::Window::itemAt (int y) const
{
    // OwnedArray's operator[] returns null for an index out of range, so a margin or a row below
    // the items gives no item.
    return menu.items[rowAt (y)];
}

void PopupMenuEx::Window::updateSize()
{
    int widest = 0;

    for (auto* item : menu.items)
        widest = jmax (widest, font.getStringWidth (item->text));

    // The extra width leaves room for the tick mark and the sub-menu arrow; the height adds the
    // top and bottom margins to the rows.
    setSize (widest + 36, menu.items.size() * rowHeight + 8);
}

void PopupMenuEx::Window::lookAndFeelChanged()
{
    if (auto* laf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
        font = laf->getPopupFont();
    else
        font = DefaultLookAndFeel::getDefaultBoldFont();

    updateSize();
    repaint();
}

void PopupMenuEx::Window::hoverOver (Item& item, int row)
{
    // The row's strip widened by 5 pixels on each side, in the covering component's coordinates. A
    // sub-menu placed beside it therefore starts 5 pixels right of this window, or flips left when
    // there is no room.
    const Rectangle<int> anchor (getX() - 5, getY() + row * rowHeight, getWidth() + 10, rowHeight);

    if (item.subMenu != nullptr)
        owner.openMenu (item.subMenu.get(), anchor, besideAnchor, false);
    else
        owner.openMenu (&menu, anchor, besideAnchor, false);
}

void PopupMenuEx::Window::mouseMove (const MouseEvent& e)
{
    const int row = rowAt (e.y);

    // Outside the item rows the hover highlight is kept and no level change is requested.
    if (auto* item = menu.items[row])
    {
        hoverOver (*item, row);

        if (item != hoverItem)
        {
            hoverItem = item;
            repaint();
        }
    }
}

void PopupMenuEx::Window::mouseExit (const MouseEvent&)
{
    if (hoverItem != nullptr)
    {
        hoverItem = nullptr;
        repaint();
    }
}

void PopupMenuEx::Window::mouseDown (const MouseEvent& e)
{
    const int row = rowAt (e.y);
    auto* item = menu.items[row];

    if (item == nullptr)
        return;

    if (item->subMenu != nullptr)
    {
        // Clicking a sub-menu row only requests it, with the same delay as hovering. A disabled
        // plain item ignores the click.
        hoverOver (*item, row);
    }
    else if (item->enabled)
    {
        // Stops a pending sub-menu switch from firing before the asynchronous close.
        owner.stopHoverTimer();
        // The choice goes to the top menu even for items deep in a sub-menu, because listeners and
        // closing are handled there.
        owner.getTopMenu().choose (*item);
    }
}

void PopupMenuEx::Window::paint (Graphics& g)
{
    const int w = getWidth();
    const auto bounds = getLocalBounds();

    DefaultLookAndFeel::fillRoundedRectangle (g, bounds, Colour (0xffe3e3e3), 1.5f);
    DefaultLookAndFeel::drawRoundedRectangle (g, bounds, Colours::black, 1.5f, 1.0f);

    g.setFont (font);
    const bool onRight = menu.hasTicksOnRight();

    for (int i = 0; i < menu.items.size(); ++i)
    {
        const auto& item = *menu.items.getUnchecked (i);
        // Example for row 0: b = 9, so the highlight spans y 4 to 20, the text box starts at y 3
        // and a tick mark at y 9.
        const int b = 9 + rowHeight * i;

        if (&item == hoverItem || &item == openItem)
            DefaultLookAndFeel::fillRoundedRectangle (g, { 1, b - 5, w - 2, rowHeight }, Colour (0xffadadad), 1.5f);

        // A sub-menu row is drawn grey only when nothing reachable under it is enabled.
        const bool enabled = item.subMenu != nullptr ? item.subtreeEnabled : item.enabled;
        const auto textColour = enabled ? Colours::black : Colour (0xff808080);
        g.setColour (textColour);

        if (item.subMenu != nullptr)
        {
            Path arrow;
            arrow.addTriangle (0.0f, 0.5f, 7.0f, 3.5f, 0.0f, 6.5f);
            arrow.applyTransform (AffineTransform::translation ((float) (w - 14), (float) (b - 1)));
            g.strokePath (arrow, PathStrokeType (1.0f));

            // The arrow is filled when any plain item under the sub-menu is ticked.
            if (item.subtreeTicked)
                g.fillPath (arrow);
        }
        else if (item.ticked)
        {
            const Rectangle<float> mark ((float) (onRight ? w - 12 : 7), (float) b, 5.0f, 5.0f);

            if (menu.usesDotTicks())
                g.fillEllipse (mark);
            else
                g.fillRect (mark);
        }

        // With ticks on the left, the text starts at x 22 to leave room for the mark drawn at x 7.
        g.drawText (item.text, onRight ? 6 : 22, b - 6, w - 12, rowHeight, Justification::centredLeft, false);
    }
}
