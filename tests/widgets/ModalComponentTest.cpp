/*
 * Exercises ModalComponent through a small Modal subclass whose only change is a switchable
 * dimsBackground answer. Each test builds a TestDesktop or a plain parent, shows or hides the
 * modal, and checks where it ends up. Showing lifts the modal onto a covering overlay that becomes
 * its parent, so overlayOf reaches that overlay through getParentComponent. The checks cover
 * centring and following desktop resizes, showAt positions that apply only on the first show,
 * later overlays stacking in front, showing in place when there is no desktop, the optional
 * background veil, and the overlay leaving the desktop when the modal is reparented or destroyed.
 */
#include "tests/widgets/WidgetTestHelpers.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct Modal : public ModalComponent
{
    bool dims = false;
    bool dimsBackground() const override { return dims; }
};

// This is the overlay only after show has reparented the modal; before that, or without a desktop,
// it is the ordinary parent.
Component* overlayOf (Component& c) { return c.getParentComponent(); }
}

TEST (ModalComponent, ShowCentresOnACoveringOverlayThatFollowsTheDesktop)
{
    TestDesktop desktop (400, 300);
    Component control;
    desktop.addAndMakeVisible (control);
    Modal modal;
    modal.setSize (100, 50);
    control.addChildComponent (modal);

    modal.show();

    auto* overlay = overlayOf (modal);
    ASSERT_NE (overlay, &control);
    EXPECT_EQ (overlay->getParentComponent(), &desktop);
    EXPECT_EQ (overlay->getBounds(), desktop.getLocalBounds());
    EXPECT_TRUE (overlay->isVisible() && modal.isVisible());
    EXPECT_EQ (desktop.getIndexOfChildComponent (overlay), desktop.getNumChildComponents() - 1);
    // A 100 by 50 modal centred on a 400 by 300 desktop has its centre at (200, 150), so its
    // bounds are (150, 125, 100, 50).
    EXPECT_EQ (modal.getBounds().getCentre(), Point<int> (200, 150));
    EXPECT_EQ (modal.getDesktop(), &desktop);

    desktop.setSize (600, 420);
    EXPECT_EQ (overlay->getBounds(), desktop.getLocalBounds());
    // The overlay tracks the resized desktop and the modal re-centres on it: 600 by 420 gives a
    // centre of (300, 210).
    EXPECT_EQ (modal.getBounds().getCentre(), Point<int> (300, 210));

    modal.setSize (200, 100); // a size change keeps it centred
    EXPECT_EQ (modal.getBounds().getCentre(), Point<int> (300, 210));
}

TEST (ModalComponent, OnlyTheFirstShowPositionsAndHideSendsTheOverlayBack)
{
    TestDesktop desktop;
    Component other;
    desktop.addAndMakeVisible (other);
    Modal modal;
    modal.setSize (50, 50);
    desktop.addChildComponent (modal);

    modal.showAt ({ 10, 20 }, &other);
    EXPECT_EQ (modal.getPosition(), Point<int> (10, 20));

    modal.setTopLeftPosition (70, 80);
    modal.showAt ({ 30, 30 }, nullptr);
    // The second showAt neither moves the modal to (30, 30) nor undoes the manual move to (70,
    // 80).
    EXPECT_EQ (modal.getPosition(), Point<int> (70, 80));

    modal.hide();
    auto* overlay = overlayOf (modal);
    EXPECT_FALSE (modal.isVisible());
    EXPECT_FALSE (overlay->isVisible());
    // A hidden overlay sinks to index 0, behind the other child, rather than staying on top.
    EXPECT_EQ (desktop.getIndexOfChildComponent (overlay), 0);
}

TEST (ModalComponent, StoredPositionIsConvertedFromTheGivenComponent)
{
    TestDesktop desktop;
    Component anchor;
    anchor.setBounds (100, 60, 40, 20);
    desktop.addAndMakeVisible (anchor);
    Modal modal;
    modal.setSize (50, 50);
    desktop.addChildComponent (modal);

    modal.showAt ({ 5, 20 }, &anchor);
    // The point (5, 20) is in the anchor's coordinates; adding the anchor's origin (100, 60) gives
    // (105, 80) on the desktop.
    EXPECT_EQ (modal.getPosition(), Point<int> (105, 80));
}

TEST (ModalComponent, LaterShowsStackInFront)
{
    TestDesktop desktop;
    Modal first, second;
    first.setSize (50, 50);
    second.setSize (50, 50);
    desktop.addChildComponent (first);
    desktop.addChildComponent (second);

    first.show();
    second.show();
    EXPECT_GT (desktop.getIndexOfChildComponent (overlayOf (second)), desktop.getIndexOfChildComponent (overlayOf (first)));

    second.hide();
    first.hide();
    // Showing again after a hide brings the overlay back to the front, above the other modal's
    // hidden overlay.
    first.show();
    EXPECT_EQ (desktop.getIndexOfChildComponent (overlayOf (first)), desktop.getNumChildComponents() - 1);
}

TEST (ModalComponent, WithoutADesktopItIsShownInPlace)
{
    Component plain;
    plain.setSize (200, 200);
    Modal modal;
    modal.setBounds (5, 6, 50, 50);
    plain.addChildComponent (modal);

    modal.show();
    EXPECT_EQ (modal.getParentComponent(), &plain);
    EXPECT_TRUE (modal.isVisible());
    EXPECT_EQ (modal.getPosition(), Point<int> (5, 6));
    EXPECT_EQ (modal.getDesktop(), nullptr);
}

TEST (ModalComponent, HidingOrSizingANeverShownComponentIsHarmless)
{
    Modal modal;
    modal.setSize (30, 30); // laid out before it has any desktop
    modal.setVisible (true);
    modal.hide();
    EXPECT_FALSE (modal.isVisible());
    EXPECT_EQ (modal.getParentComponent(), nullptr);
}

TEST (ModalComponent, OverlayVeilsTheBackgroundOnlyWhenAsked)
{
    for (bool dims : { false, true })
    {
        TestDesktop desktop (100, 100);
        Modal modal;
        modal.dims = dims;
        modal.setSize (10, 10);
        desktop.addChildComponent (modal);
        modal.show();

        // Pixel (5, 5) lies outside the 10 by 10 modal centred at (50, 50), so it samples only the
        // overlay over the desktop.
        const auto image = render (desktop);
        // White at alpha 0.25 over black: a quarter grey.
        EXPECT_TRUE (pixelIs (image, 5, 5, dims ? Colour (0xff404040) : Colours::black)) << "dims " << dims;
    }
}

TEST (ModalComponent, MovingItElsewhereTakesTheOverlayOffTheDesktop)
{
    TestDesktop desktop;
    Component elsewhere;
    Modal modal;
    modal.setSize (20, 20);
    desktop.addChildComponent (modal);
    modal.show();
    auto* overlay = overlayOf (modal);

    elsewhere.addChildComponent (modal);
    // Reparenting the modal is enough to detach its overlay, leaving the desktop with no children.
    EXPECT_EQ (overlay->getParentComponent(), nullptr);
    EXPECT_EQ (desktop.getNumChildComponents(), 0);
}

TEST (ModalComponent, DeletingAShownComponentLeavesTheDesktopClean)
{
    TestDesktop desktop;
    {
        Modal modal;
        modal.setSize (20, 20);
        desktop.addChildComponent (modal);
        modal.show();
        EXPECT_EQ (desktop.getNumChildComponents(), 1);
    }
    EXPECT_EQ (desktop.getNumChildComponents(), 0);
}
