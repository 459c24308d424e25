/*
 * Tests the scrolling credits text and the about window built on a plugin from createPluginFilter.
 * CreditsText is driven by calling timerCallback directly, so every pixel of movement can be
 * checked. The fixture places a 480 by 300 AboutWindow on a 700 by 450 TestDesktop. The tests
 * check its texts, the rule drawn under the web address, how the central area leaves room for the
 * buttons, where the version box sits, and that close notifications stop once a listener deletes
 * the window.
 */
#include "core/pluginbase/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"
#include "editor/AboutWindow.h"
#include "tests/engine/ScopedHome.h"
#include "tests/widgets/WidgetTestHelpers.h"

using namespace valtrune::test;

TEST (CreditsText, ScrollsUpOnePixelPerTickAndStartsAgainBelow)
{
    CreditsText credits ("one\ntwo\nthree\nfour\nfive");
    credits.setSize (200, 100);
    const auto& label = credits.getLabel();
    // Five lines of text, each one font height tall, truncated to whole pixels.
    const int labelHeight = (int) (5 * label.getFont().getHeight());
    // Before start the label waits 5 pixels below the bottom of the 100-pixel-high component.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 105, 200, labelHeight));

    credits.start();
    EXPECT_TRUE (credits.isTimerRunning());
    EXPECT_EQ (credits.getTimerInterval(), 50);

    // Each tick moves the label up one pixel: 105 becomes 104.
    credits.timerCallback();
    EXPECT_EQ (label.getY(), 104);

    // The bottom leaves the top after 105 + height steps; the next step starts it again below.
    for (int i = 1; i < 105 + labelHeight; ++i)
        credits.timerCallback();
    // After 105 + h ticks in total, y is 105 - (105 + h) = -h, so the bottom sits exactly at 0.
    EXPECT_EQ (label.getBottom(), 0);
    credits.timerCallback();
    // The tick after that puts the label back at its starting y of 105.
    EXPECT_EQ (label.getY(), 105);

    credits.stop();
    EXPECT_FALSE (credits.isTimerRunning());
}

class AboutWindowTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so processor must come before plugin, the reference
    // taken from it; the window is destroyed before the desktop and the processor.
    AboutWindowTest()
        : processor (createPluginFilter()),
          plugin (dynamic_cast<PluginAudioProcessor&> (*processor).getPlugin())
    {
        desktop.setSize (700, 450);
        window = std::make_unique<AboutWindow> (plugin);
        window->setWindowSize (480, 300);
        desktop.addAndMakeVisible (*window);
        window->show();
    }

    ScopedDefaultLookAndFeel laf;
    ScopedHome home;
    std::unique_ptr<juce::AudioProcessor> processor;
    BasePlugin& plugin;
    TestDesktop desktop;
    std::unique_ptr<AboutWindow> window;
};

TEST_F (AboutWindowTest, ShowsTheProductsTextsAndScrollsItsCreditsOnlyWhileVisible)
{
    EXPECT_EQ (window->getWebLink().getButtonText(), plugin.getWebAddress());
    EXPECT_EQ (window->getFormatText(), "VST 64bit");
    EXPECT_TRUE (window->getCredits().isVisible());
    EXPECT_TRUE (window->getCredits().isTimerRunning());
    EXPECT_TRUE (window->getCredits().getLabel().getText().contains ("JUCE"));

    // The rule under the logo and web address, across the central area.
    const auto image = render (desktop);
    // The point is in desktop coordinates: 2 pixels into the central area, 46 pixels down from the
    // window's top.
    const auto lineStart = window->getPosition() + juce::Point<int> (window->getCentralArea().getX() + 2, 46);
    EXPECT_TRUE (pixelIs (image, lineStart.x, lineStart.y, juce::Colour (0xffd3d3d3)));

    // Hiding the window must stop the credits timer, so the scrolling does not run while nothing
    // is shown.
    window->setVisible (false);
    EXPECT_FALSE (window->getCredits().isTimerRunning());
}

TEST_F (AboutWindowTest, CentralAreaLeavesRoomForTheButtonsUnlessTheyAreHidden)
{
    const auto content = window->getContentBounds();
    EXPECT_EQ (window->getCentralArea().getBottom(), content.getBottom() - 35);
    EXPECT_EQ (window->getCloseButton().getScreenBounds().getBottom(),
               window->getScreenPosition().y + content.getBottom());

    window->hideButtons();
    EXPECT_EQ (window->getCentralArea().getBottom(), content.getBottom());
    EXPECT_FALSE (window->getCloseButton().isShowing());
}

TEST_F (AboutWindowTest, VersionBoxEndsLeftOfTheFormatText)
{
    const auto format = window->getFormatTextArea();
    const auto version = window->getVersionTextArea();
    const auto formatWidth = juce::Font ("Tahoma", 14.5f, juce::Font::plain).getStringWidthFloat ("VST 64bit");
    EXPECT_FLOAT_EQ (version.getRight(), format.getRight() - formatWidth - 8.0f);
    EXPECT_EQ (version.getY(), format.getY());
}

TEST_F (AboutWindowTest, CloseTellsListenersAndStopsOnceTheWindowIsDeleted)
{
    // This listener destroys the window from inside the close notification by resetting the test's
    // own unique_ptr.
    struct Deleter : AboutWindow::Listener
    {
        std::unique_ptr<AboutWindow>* owner = nullptr;
        int calls = 0;
        void aboutWindowClosed (AboutWindow*) override { ++calls; owner->reset(); }
    };
    struct Counter : AboutWindow::Listener
    {
        int calls = 0;
        void aboutWindowClosed (AboutWindow*) override { ++calls; }
    };

    Counter first;
    Deleter last;
    last.owner = &window;
    // The expectations below require that listeners added later are called earlier, and that no
    // listener is called after the window is gone.
    window->addListener (&first);
    window->addListener (&last);

    window->getCloseButton().triggerClick();
    // The click's notification is not synchronous, so the message loop runs until the deleting
    // listener has been called.
    runMessageLoopUntil ([&] { return last.calls > 0; });

    EXPECT_EQ (last.calls, 1);
    EXPECT_EQ (first.calls, 0) << "the window was deleted by the listener called before it";
    EXPECT_EQ (window, nullptr);
}
