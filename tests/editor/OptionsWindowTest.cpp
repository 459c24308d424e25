/*
 * Checks the layout of OptionsWindow's stack of collapsible panels, using three plain pages of
 * fixed heights. With every panel collapsed, the container is just the headers with one-pixel
 * gaps. Pressing a header or its arrow opens that panel and closes any other. The window takes its
 * colours from its own palette and has no content border. The fixture sizes the window first and
 * then adds the pages in its constructor.
 */
#include "tests/editor/EditorTestRig.h"
#include "editor/OptionsWindow.h"

namespace
{
struct Page : juce::Component
{
    // A width of 0 is left for the panel to set; only the height counts, and the open panel gives
    // the page its width.
    explicit Page (int h) { setSize (0, h); }
};

struct OptionsWindowTest : ::testing::Test
{
    OptionsWindowTest()
    {
        window.setSize (560, 250);
        for (auto* p : { &a, &b, &c })
            window.addPanel ("PAGE", p);
    }

    OptionsWindow::Panel& panel (int i) { return *window.getPanelContainer().getPanel (i); }
    // Three headers plus the two one-pixel gaps between them; with a header height of h, the stack
    // is 3h + 2.
    int headers() { return 3 * PanelComponent::headerHeight + 2; }

    // Declared before the window, so it is constructed first and destroyed last, outliving every
    // component that uses it.
    valtrune::test::ScopedDefaultLookAndFeel laf;
    // The pages are declared before the window, so the window, which was given pointers to them,
    // is destroyed while they still exist.
    Page a { 20 }, b { 20 }, c { 40 };
    OptionsWindow window;
};
}

TEST_F (OptionsWindowTest, AllCollapsedTheStackIsTheHeadersAndOnePixelGaps)
{
    EXPECT_EQ (window.getPanelContainer().getHeight(), headers());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (panel (i).isExpanded());
        // Panel i begins after i headers and i gaps, at 0, h + 1 and 2h + 2.
        EXPECT_EQ (panel (i).getY(), i * (PanelComponent::headerHeight + 1));
        EXPECT_EQ (panel (i).getWidth(), window.getPanelContainer().getWidth());
    }
}

TEST_F (OptionsWindowTest, OpeningAPanelClosesTheOthersAndClickingItsHeaderClosesIt)
{
    // What the framework does for a press on the header or inside it: the panel listens to both.
    auto press = [this] (int i, juce::Component& target) {
        // Calls mouseDown on the panel directly, with an event placed at (2, 2) inside the given
        // target.
        panel (i).mouseDown (valtrune::test::mouseAt (target, { 2, 2 }));
    };

    press (0, panel (0).getHeader());
    EXPECT_TRUE (panel (0).isExpanded());
    // The open height is the header plus the page's 20 plus 25 of padding: the page sits 10 below
    // the header, which leaves 15 under it.
    EXPECT_EQ (panel (0).getHeight(), PanelComponent::headerHeight + 20 + 10 + 15);
    // The page is inset by 6 on each side, so its width is the panel's width minus 12.
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (6, 10 + PanelComponent::headerHeight, panel (0).getWidth() - 12, 20));
    EXPECT_EQ (panel (1).getY(), panel (0).getBottom() + 1);

    press (2, panel (2).getHeader());
    EXPECT_FALSE (panel (0).isExpanded());
    EXPECT_TRUE (panel (2).isExpanded());
    // Only panel 2 is open: the headers plus its 40-pixel page plus the same 25 of padding.
    EXPECT_EQ (window.getPanelContainer().getHeight(), headers() + 40 + 25);

    // The arrow is inside the header: a press there toggles too.
    press (2, panel (2).getArrowButton());
    EXPECT_FALSE (panel (2).isExpanded());
    EXPECT_EQ (window.getPanelContainer().getHeight(), headers());
    // The arrow's toggle state follows the panel, so it is off again once the panel closes.
    EXPECT_FALSE (panel (2).getArrowButton().getToggleState());
}

TEST_F (OptionsWindowTest, TheWindowUsesItsOwnPaletteAndHasNoContentBorder)
{
    // With no content border and the viewport filling the content bounds, the panels run edge to
    // edge in the window.
    EXPECT_EQ (window.getContentBorder(), juce::BorderSize<int> (0));
    EXPECT_EQ (window.findColour (DefaultLookAndFeel::windowBackgroundColourId), juce::Colour (0xffbbbbbb));
    EXPECT_EQ (panel (0).findColour (PanelComponent::headerBackgroundColourId), juce::Colour (0xff737373));
    EXPECT_TRUE (window.dimsBackground());
    EXPECT_EQ (window.getViewport().getBounds(), window.getContentBounds());
}
