/*
 * Pins the geometry and drawing of WindowComponent. The tests cover how a requested content size
 * grows by borders and title bar, and where the title bar, close button, icon and title text sit.
 * They also cover when the close button shows, which drawables are accepted as an icon, and what
 * the square and rounded styles paint. Drawing checks render the window into an image and compare
 * single pixels within a tolerance.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/WindowComponent.h"

using namespace valtrune::test;
using namespace juce;

TEST (WindowComponent, WindowSizeAddsBordersAndTitleBarWithAMinimum)
{
    WindowComponent window;
    // A zero request is raised to the minimum of 250 by 120.
    window.setWindowSize (0, 0);
    EXPECT_EQ (window.getBounds().getWidth(), 250);
    EXPECT_EQ (window.getHeight(), 120);

    window.setWindowSize (300, 200);
    // 300 plus 18 on the sides gives 318. The height is 200 plus 52, giving 252.
    EXPECT_EQ (window.getWidth(), 300 + 3 + 3 + 6 + 6);
    EXPECT_EQ (window.getHeight(), 200 + 31 + 3 + 3 + 6 + 9);
    // The top border is counted although the title bar takes its place: 3 pixels more content.
    EXPECT_EQ (window.getContentBounds(), Rectangle<int> (9, 37, 300, 203));

    window.setTitleBarVisible (false);
    window.setWindowSize (300, 200);
    // Without the title bar only 21 rows are added. The content then starts at (9, 9) with exactly
    // the requested 200 rows.
    EXPECT_EQ (window.getHeight(), 200 + 3 + 3 + 6 + 9);
    EXPECT_EQ (window.getContentBounds(), Rectangle<int> (9, 9, 300, 200));
}

TEST (WindowComponent, TitleBarLayout)
{
    ScopedDefaultLookAndFeel look;
    WindowComponent window;
    // Called by hand so the window takes the default look set just above before its layout is
    // read.
    window.lookAndFeelChanged();
    window.setSize (400, 200);

    EXPECT_EQ (window.getTitleBarBounds(), Rectangle<int> (0, 0, 400, 31));
    // A 20 by 20 button whose right edge sits 6 pixels inside the window: 374 + 20 = 394.
    EXPECT_EQ (window.getCloseButton().getBounds(), Rectangle<int> (400 - 26, 5, 20, 20));
    ASSERT_NE (window.getIcon(), nullptr);
    // Stretched into the 27-pixel square at (2, 2), give or take the rounding of its outline.
    EXPECT_TRUE (Rectangle<int> (1, 1, 29, 29).contains (window.getIcon()->getBoundsInParent().toNearestInt()));
    // The icon must not shrink much below its square.
    EXPECT_GE (window.getIcon()->getBoundsInParent().getWidth(), 26.0f);

    // The title font is 15 high: odd, so the text rectangle loses a row to centre it evenly.
    EXPECT_EQ (window.getTitleTextBounds(), Rectangle<int> (31, 0, 400 - 31 - 31, 30));

    window.setIcon (nullptr);
    // Without an icon the title text starts at 6 instead of 31.
    EXPECT_EQ (window.getTitleTextBounds().getX(), 6);

    window.setSize (30, 200);
    // Too narrow for any text, the title rectangle comes out at zero width rather than negative.
    EXPECT_EQ (window.getTitleTextBounds().getWidth(), 0);
}

TEST (WindowComponent, CloseButtonNeedsTheTitleBar)
{
    WindowComponent window;
    EXPECT_TRUE (window.getCloseButton().isVisible());

    window.setTitleBarVisible (false);
    // Hiding the title bar hides the close button and leaves the title bar bounds empty.
    EXPECT_FALSE (window.getCloseButton().isVisible());
    EXPECT_TRUE (window.getTitleBarBounds().isEmpty());

    window.setTitleBarVisible (true);
    EXPECT_TRUE (window.getCloseButton().isVisible());

    // With the title bar shown, the close button can still be hidden on its own.
    window.setCloseButtonVisible (false);
    EXPECT_FALSE (window.getCloseButton().isVisible());
}

TEST (WindowComponent, OnlyACompositeDrawableIsTakenAsIcon)
{
    WindowComponent window;
    window.setIcon (std::make_unique<DrawablePath>());
    // A path drawable is refused, so the window keeps no icon.
    EXPECT_EQ (window.getIcon(), nullptr);

    window.setIcon (DefaultLookAndFeel::getWindowTitleIcon());
    EXPECT_NE (window.getIcon(), nullptr);
}

TEST (WindowComponent, CloseButtonHidesTheWindow)
{
    TestDesktop desktop;
    WindowComponent window;
    window.setSize (300, 200);
    desktop.addChildComponent (window);
    // The window is added hidden, so show() is what makes it visible.
    window.show();
    ASSERT_TRUE (window.isVisible());

    window.getCloseButton().triggerClick();
    // triggerClick is delivered through the message loop, so the hiding is waited for rather than
    // checked at once.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! window.isVisible(); }));
}

TEST (WindowComponent, SquareWindowDrawing)
{
    ScopedDefaultLookAndFeel look;
    TestDesktop desktop (300, 200);
    desktop.background = Colours::red;
    WindowComponent window;
    window.setTitle ("Options");
    desktop.addChildComponent (window);
    window.setSize (300, 200);
    window.show();

    const auto image = render (window);
    EXPECT_TRUE (pixelIs (image, 150, 2, Colours::black));            // title bar
    EXPECT_TRUE (pixelIs (image, 150, 100, Colour (0xffc5c5c5)));     // background
    EXPECT_TRUE (pixelIs (image, 1, 100, Colours::black));            // left border strip
    EXPECT_TRUE (pixelIs (image, 298, 100, Colours::black));          // right border strip
    EXPECT_TRUE (pixelIs (image, 150, 198, Colours::black));          // bottom border strip

    // The scan looks for any near-white pixel in the text area right of the icon, so it does not
    // depend on where the font places its glyphs.
    bool titleDrawn = false;
    for (int x = 31; x < 100 && ! titleDrawn; ++x)
        for (int y = 5; y < 26 && ! titleDrawn; ++y)
            titleDrawn = image.getPixelAt (x, y).getBrightness() > 0.9f;
    EXPECT_TRUE (titleDrawn) << saveImageForInspection (image).getFullPathName();

    // The close cross is grey 0.9 at its centre.
    EXPECT_TRUE (pixelIs (image, 300 - 16, 15, Colour::greyLevel (0.9f), 8));
}

TEST (WindowComponent, RoundedWindowLeavesItsCornersClear)
{
    ScopedDefaultLookAndFeel look;
    WindowComponent window;
    window.setStyle (WindowComponent::roundedStyle);
    window.setSize (300, 200);
    // The rounded style reports itself as not opaque, so whatever lies behind shows through its
    // corners.
    EXPECT_FALSE (window.isOpaque());

    const auto image = render (window);
    // Both the top-left and the bottom-right corner pixels are fully transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (299, 199).getAlpha(), 0);
    EXPECT_TRUE (pixelIs (image, 150, 2, Colours::black));
    // At x = 1 the rounded style shows the background colour where the square style has a black
    // strip.
    EXPECT_TRUE (pixelIs (image, 1, 100, Colour (0xffc5c5c5))); // no border strips
}
