// The push button's auto-repeat in a real X window: the framework asks the mouse itself whether its
// button is still held, so only a press from the X server (synthesised through XTest) keeps it going.
// Runs only with a display (scripts/test.sh runs it under Xvfb); without one it is skipped.

#include "tests/skin/SkinControlTestKit.h"
#include "skin/buttons/GFXButton.h"

#include "tests/support/X11HostWindow.h"

using namespace valtrune::test;

namespace
{
const bool windowManagerAtomsMade = makeWindowManagerAtoms();

struct FiringTimes : GUIController::Listener
{
    void controllerEventFired (GUIController*, int) override { times.push_back (juce::Time::getMillisecondCounterHiRes()); }
    std::vector<double> times;
};

/** A plain timer at the repeat interval: how late the message loop runs timers just now. */
struct LoopTimer : juce::Timer
{
    void timerCallback() override { times.push_back (juce::Time::getMillisecondCounterHiRes()); }

    double shortestGap() const
    {
        double shortest = 1.0e9;
        for (size_t i = 1; i < times.size(); ++i)
            shortest = std::min (shortest, times[i] - times[i - 1]);
        return shortest;
    }

    std::vector<double> times;
};
}

// Held down, the button fires at once, again after 1000 ms, then every 100 ms. Timers come late on a
// loaded machine, never early, so the delays are bounds from below, and from above only as late as
// a plain timer comes; the framework catches up after a late repeat with one at half the delay.
TEST (GFXButtonInHostWindow, AutoRepeatFiresAfter1000MsThenEvery100Ms)
{
    X11HostWindow host;
    if (! host.isOpen() || ! windowManagerAtomsMade)
        GTEST_SKIP() << "no X display with the XTest extension";

    TestSkin skin;
    auto button = fromSkin<GFXButton> (skin, "<Button clickEvent=\"onPress\" autorepeat=\"yes\">"
                                             "<size width=\"60\" height=\"40\"/><pos left=\"20\" top=\"20\"/></Button>");
    button->addAction ("onClick", 1004, "Browse presets");
    FiringTimes firing;
    button->addListener (&firing);

    juce::Component window;
    window.setSize (200, 100);
    window.addAndMakeVisible (*button);
    window.addToDesktop (0, host.handle());
    window.setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return window.isShowing(); }, 3000));
    runMessageLoopFor (200);

    host.pressButton (50, 40);
    LoopTimer loop;
    loop.startTimer (100);
    runMessageLoopUntil ([&] { return firing.times.size() >= 8; }, 10000);
    loop.stopTimer();
    host.releaseButton();
    runMessageLoopFor (300);
    const auto afterRelease = firing.times.size();
    runMessageLoopFor (300);
    window.removeFromDesktop();

    ASSERT_GE (firing.times.size(), 8u);
    EXPECT_EQ (firing.times.size(), afterRelease) << "no repeat after the release";
    constexpr double slack = 20.0;  // the framework times its timers on a coarse millisecond counter
    EXPECT_GE (firing.times[1] - firing.times[0], 1000.0 - slack);

    double shortest = 1.0e9;
    for (size_t i = 2; i < 8; ++i)
    {
        const auto gap = firing.times[i] - firing.times[i - 1];
        const auto before = firing.times[i - 1] - firing.times[i - 2];
        EXPECT_GE (gap, (i > 2 && before > 200.0 ? 50.0 : 100.0) - slack) << "repeat " << i;
        shortest = std::min (shortest, gap);
    }
    // The repeat interval is the code's; how late a timer fires is the machine's, so the repeats
    // are held against a plain 100 ms timer running alongside.
    ASSERT_GE (loop.times.size(), 2u);
    EXPECT_LT (shortest, loop.shortestGap() + 100.0) << "repeats come every 100 ms, not at the first delay";
}
