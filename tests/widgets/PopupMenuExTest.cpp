/*
 * Tests PopupMenuEx in two parts: the item model (exclusive ticks across sub-menus, depth-first
 * lookup, deep copies) and the shown menu, where show puts a component over the whole desktop that
 * holds one Window per open level. The fixture menu has an ordinary item, a ticked one, a disabled
 * one and a "More" sub-menu of items 10 to 12, anchored to a control at (20, 40). Mouse events go
 * straight to the windows, and RecordingListener captures what is chosen or dismissed. Choices and
 * dismissals arrive through the message loop after the menu has closed, so tests wait for them
 * with runMessageLoopUntil.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/PopupMenuEx.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct RecordingListener : public PopupMenuEx::Listener
{
    void popupMenuItemChosen (PopupMenuEx* menu, int id, bool wasTicked) override
    {
        chosen.push_back ({ id, wasTicked });
        lastMenu = menu;
        // Recorded to show whether the menu had already closed by the time the choice was
        // reported.
        stillOpenWhenTold = menu->isOpen();
    }

    void popupMenuDismissed (PopupMenuEx* menu) override
    {
        ++dismissed;
        lastMenu = menu;
    }

    std::vector<std::pair<int, bool>> chosen;
    int dismissed = 0;
    PopupMenuEx* lastMenu = nullptr;
    bool stillOpenWhenTold = true;
};

// Returns by value, so callers rely on PopupMenuEx copying; ids run from from to to inclusive,
// with text "Item n".
PopupMenuEx makeNumbers (int from, int to)
{
    PopupMenuEx menu;
    for (int i = from; i <= to; ++i)
        menu.addItem (i, "Item " + String (i));
    return menu;
}

struct MenuFixture : public ::testing::Test
{
    MenuFixture()
    {
        anchor.setName ("Anchor");
        anchor.setBounds (20, 40, 120, 20);
        desktop.addAndMakeVisible (anchor);

        menu.addItem (1, "One");
        menu.addItem (2, "Two", true);
        menu.addItem (3, "Disabled", false, false);
        auto sub = makeNumbers (10, 12);
        menu.addSubMenu ("More", sub);
        menu.addListener (&listener);
    }

    PopupMenuEx::Window* window (int i) const { return menu.getComponent()->getWindow (i); }
    // Rows are 16 pixels high; row 1 gives (20, 30), well inside that row.
    static Point<int> rowCentre (int row) { return { 20, 6 + 16 * row + 8 }; }

    ScopedDefaultLookAndFeel look;
    TestDesktop desktop { 400, 300 };
    Component anchor;
    PopupMenuEx menu { "Main" };
    RecordingListener listener;
};
}

TEST (PopupMenuExModel, ExclusiveTickReachesIntoSubMenus)
{
    auto menu = makeNumbers (1, 4);
    auto sub = makeNumbers (5, 9);
    sub.setItemTicked (7, true, false);
    menu.addSubMenu ("Sub", sub, 100);
    menu.setItemTicked (2, true, false);

    // An exclusive tick clears every other tick in the tree, including 7 in the sub-menu and 2 at
    // the top.
    menu.setItemTicked (5, true, true);

    for (int id = 1; id <= 9; ++id)
        EXPECT_EQ (menu.findItem (id)->ticked, id == 5) << id;

    // The sub-menu's own item carries subtreeTicked while anything below it is ticked, and loses
    // it once item 5 is unticked.
    EXPECT_TRUE (menu.findItem (100)->subtreeTicked);
    menu.setItemTicked (5, false, false);
    EXPECT_FALSE (menu.findItem (100)->subtreeTicked);
}

TEST (PopupMenuExModel, FindItemIsDepthFirstInItemOrder)
{
    PopupMenuEx sub;
    sub.addItem (7, "In the sub-menu");
    PopupMenuEx menu;
    menu.addSubMenu ("Sub", sub, 1);
    menu.addItem (7, "After the sub-menu");

    // Ids need not be unique: the search enters the sub-menu before the later item with the same
    // id, and a sub-menu item is found by its own id.
    EXPECT_EQ (menu.findItem (7)->text, "In the sub-menu");
    EXPECT_EQ (menu.findItem (1)->text, "Sub");
    EXPECT_EQ (menu.findItem (99), nullptr);
}

TEST (PopupMenuExModel, CopiesAreDeepAndRenumbered)
{
    PopupMenuEx inner;
    inner.addItem (30, "Deep", false, false);
    PopupMenuEx middle;
    middle.addItem (20, "Middle");
    middle.addSubMenu ("Inner", inner, 21);

    PopupMenuEx original ("Title");
    original.setDotTicks (false);
    original.addItem (1, "One", false, true, "First");
    original.addSubMenu ("Middle", middle, 2);
    RecordingListener listener;
    original.addListener (&listener);

    PopupMenuEx copy (original);
    EXPECT_EQ (copy.getTitle(), "Title");
    EXPECT_FALSE (copy.usesDotTicks());
    EXPECT_EQ (copy.findItem (1)->getDisplayText(), "First");
    EXPECT_EQ (copy.findItem (30)->owner->getLevel(), 2);
    EXPECT_EQ (copy.findItem (20)->owner->getLevel(), 1);
    // Items are new objects whose owners point into the copy, at levels 0, 1 and 2 by depth.
    EXPECT_NE (copy.findItem (30), original.findItem (30));
    EXPECT_EQ (copy.findItem (30)->owner, copy.findItem (21)->subMenu.get());
    // Item 21's sub-menu holds only the disabled item 30, so its subtree counts as disabled; item
    // 2 still reaches the enabled item 20.
    EXPECT_FALSE (copy.findItem (21)->subtreeEnabled);
    EXPECT_TRUE (copy.findItem (2)->subtreeEnabled);

    PopupMenuEx assigned;
    assigned = original;
    EXPECT_EQ (assigned.getNumItems(), 2);
    EXPECT_EQ (assigned.findItem (1)->text, "One");
    // Assignment rebuilds the items with their owner set to the assigned menu.
    EXPECT_EQ (assigned.findItem (1)->owner, &assigned);
}

TEST_F (MenuFixture, OpensBelowItsParentSizedToItsItems)
{
    menu.show (&anchor);
    ASSERT_TRUE (menu.isOpen());
    auto* component = menu.getComponent();
    // The menu's component covers the whole desktop, and the first level is its only window.
    EXPECT_EQ (component->getBounds(), desktop.getLocalBounds());
    ASSERT_EQ (component->getNumWindows(), 1);

    const auto font = DefaultLookAndFeel::getDefaultBoldFont();
    const int widest = jmax (font.getStringWidth ("One"), font.getStringWidth ("Two"),
                             font.getStringWidth ("Disabled"), font.getStringWidth ("More"));
    // The window sits under the anchor at (20, 40 + 20 = 60); its width is the widest bold label
    // plus 36 and its height four 16-pixel rows plus 8.
    EXPECT_EQ (window (0)->getBounds(), Rectangle<int> (20, 60, widest + 36, 4 * 16 + 8));
    EXPECT_EQ (menu.getShownInName(), "Anchor");
}

TEST_F (MenuFixture, AChoiceArrivesAfterTheMenuHasClosed)
{
    menu.show (&anchor);
    window (0)->mouseDown (mouseAt (*window (0), rowCentre (1)));
    // A click on the ticked item "Two" is not reported at once.
    EXPECT_TRUE (listener.chosen.empty());

    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! listener.chosen.empty(); }));
    // The pair holds the id and the tick state the item had: 2, ticked.
    EXPECT_EQ (listener.chosen.front(), std::make_pair (2, true));
    EXPECT_FALSE (listener.stillOpenWhenTold);
    EXPECT_EQ (listener.lastMenu, &menu);
    // The covering component is gone as well.
    EXPECT_EQ (desktop.getNumChildComponents(), 1); // only the anchor is left
}

TEST_F (MenuFixture, ADisabledItemDoesNothing)
{
    menu.show (&anchor);
    window (0)->mouseDown (mouseAt (*window (0), rowCentre (2)));
    runMessageLoopFor (30);
    // A click on the disabled row leaves the menu open and reports nothing.
    EXPECT_TRUE (menu.isOpen());
    EXPECT_TRUE (listener.chosen.empty());
    EXPECT_EQ (listener.dismissed, 0);
}

TEST_F (MenuFixture, AClickOutsideDismisses)
{
    menu.show (&anchor);
    auto* component = menu.getComponent();
    // (390, 290) is inside the covering component but outside any window, which dismisses the
    // menu.
    component->mouseDown (mouseAt (*component, { 390, 290 }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return listener.dismissed == 1; }));
    EXPECT_TRUE (listener.chosen.empty());
    EXPECT_FALSE (menu.isOpen());
}

TEST_F (MenuFixture, SubMenusOpenOnlyAfterTheHoverDelay)
{
    menu.show (&anchor);
    auto* w = window (0);

    w->mouseMove (mouseAt (*w, rowCentre (3)));
    runMessageLoopFor (40);
    w->mouseMove (mouseAt (*w, rowCentre (0)));
    // Hovering "More" for 40 ms and then moving to row 0 cancels the pending open, so 150 ms later
    // there is still one window.
    runMessageLoopFor (150);
    EXPECT_EQ (menu.getComponent()->getNumWindows(), 1);
    EXPECT_EQ (w->getHoverItem(), menu.getItem (0));

    w->mouseMove (mouseAt (*w, rowCentre (3)));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return menu.getComponent()->getNumWindows() == 2; }, 1000));

    auto* sub = window (1);
    EXPECT_EQ (sub->getX(), w->getRight() + 5);
    // The sub-menu opens 5 pixels right of its parent and level with row 3, at the parent's y plus
    // 3 times 16.
    EXPECT_EQ (sub->getY(), w->getY() + 3 * 16);
    EXPECT_EQ (w->getOpenItem(), menu.getItem (3));

    sub->mouseDown (mouseAt (*sub, rowCentre (2)));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! listener.chosen.empty(); }));
    EXPECT_EQ (listener.chosen.front().first, 12);
    // A choice in a sub-menu is reported by the top-level menu the listener was added to.
    EXPECT_EQ (listener.lastMenu, &menu);
}

TEST_F (MenuFixture, HoveringAPlainItemClosesDeeperLevels)
{
    menu.show (&anchor);
    auto* w = window (0);
    w->mouseMove (mouseAt (*w, rowCentre (3)));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return menu.getComponent()->getNumWindows() == 2; }, 1000));

    w->mouseMove (mouseAt (*w, rowCentre (0)));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return menu.getComponent()->getNumWindows() == 1; }, 1000));
    EXPECT_EQ (w->getOpenItem(), nullptr);
}

TEST_F (MenuFixture, AWindowNearTheBottomFlipsUpward)
{
    anchor.setBounds (20, 240, 120, 20);
    menu.show (&anchor);
    const int h = 4 * 16 + 8;
    // Below the anchor the 72-pixel window would pass the 300-pixel desktop (260 + 72 = 332), so
    // it flips up: 260 + 24 - 72 = 212.
    EXPECT_EQ (window (0)->getY(), 260 + 24 - h);
}

TEST_F (MenuFixture, WindowsStayInsideTheEditor)
{
    anchor.setBounds (350, 280, 120, 20);
    menu.show (&anchor);
    const auto bounds = window (0)->getBounds();
    EXPECT_TRUE (desktop.getLocalBounds().contains (bounds)) << bounds.toString();
    // Anchored at x 350, the window is pushed left until its right edge meets the desktop's at
    // 400.
    EXPECT_EQ (bounds.getRight(), 400);
}

TEST_F (MenuFixture, AMenuWhoseControlIsGoneAnswersAnEmptyName)
{
    {
        Component shortLived;
        shortLived.setName ("Gone");
        shortLived.setBounds (0, 0, 10, 10);
        desktop.addAndMakeVisible (shortLived);
        menu.show (&shortLived);
        EXPECT_EQ (menu.getShownInName(), "Gone");
        menu.getComponent()->mouseDown (mouseAt (*menu.getComponent(), { 300, 200 }));
        runMessageLoopUntil ([&] { return listener.dismissed == 1; });
    }
    // Once the control it was shown in is destroyed, the menu answers an empty name instead of the
    // old one.
    EXPECT_EQ (menu.getShownInName(), "");
}

TEST_F (MenuFixture, ReplacingTheItemsOfAnOpenMenuClosesIt)
{
    menu.show (&anchor);
    window (0)->mouseMove (mouseAt (*window (0), rowCentre (3)));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return menu.getComponent()->getNumWindows() == 2; }, 1000));

    // Assigning new items to an open menu closes it and its sub-menu at once, with one dismissal
    // reported later.
    menu = makeNumbers (1, 2);
    EXPECT_FALSE (menu.isOpen());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return listener.dismissed == 1; }));
    EXPECT_EQ (menu.getNumItems(), 2);
}

TEST_F (MenuFixture, AListenerMayDeleteTheMenu)
{
    struct Deleter : public PopupMenuEx::Listener
    {
        void popupMenuItemChosen (PopupMenuEx*, int, bool) override { owned.reset(); ++calls; }
        std::unique_ptr<PopupMenuEx> owned;
        int calls = 0;
    };

    Deleter first, second;
    auto owned = std::make_unique<PopupMenuEx> (menu);
    owned->addListener (&first);
    owned->addListener (&second);
    auto* raw = owned.get();
    // The menu now belongs to the second listener, the one added last.
    second.owned = std::move (owned);

    raw->show (&anchor);
    auto* w = raw->getComponent()->getWindow (0);
    w->mouseDown (mouseAt (*w, rowCentre (0)));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return second.calls == 1; }));
    runMessageLoopFor (20);
    // The later-added listener is told first and deletes the menu, so the earlier one is never
    // called.
    EXPECT_EQ (first.calls, 0); // the menu was gone before the earlier listener's turn
}

TEST_F (MenuFixture, WindowDrawing)
{
    // The exclusive tick on item 1 also clears the tick on "Two".
    menu.setItemTicked (1, true, true);
    menu.show (&anchor);
    auto* w = window (0);
    w->mouseMove (mouseAt (*w, rowCentre (1)));

    const auto image = render (*w);
    const int width = w->getWidth();
    EXPECT_TRUE (pixelIs (image, width / 2, 2, Colour (0xffe3e3e3)));       // background
    EXPECT_TRUE (pixelIs (image, width / 2, 0, Colours::black, 40));         // outline
    EXPECT_TRUE (pixelIs (image, width - 4, 16 + 6, Colour (0xffadadad)));   // hover highlight, row 1
    // Row 0 is the ticked one, and its dot is drawn near the right edge.
    EXPECT_TRUE (pixelIs (image, width - 10, 9 + 2, Colours::black, 60));    // tick dot on the right, row 0

    bool arrowDrawn = false;
    // Scans x from width - 14 to width - 7 on row 3, at y 60, for a dark pixel of the sub-menu
    // arrow; on failure the image is saved and its path printed.
    for (int x = width - 14; x < width - 6; ++x)
        arrowDrawn = arrowDrawn || image.getPixelAt (x, 9 + 3 * 16 + 3).getBrightness() < 0.5f;
    EXPECT_TRUE (arrowDrawn) << saveImageForInspection (image).getFullPathName();
}
