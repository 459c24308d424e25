/*
 * The mixer is a row of per-channel slider and display strips with one master slider laid over the
 * sliders. A drag on the master slider is delivered first to the slider and then to the mixer, its
 * listener. The mixer writes the master value to each channel the pointer crosses, in the order
 * crossed, each inside its own host gesture. Alt copies the first channel's value, Command moves
 * only the channel last pressed, and Shift or the right button change nothing. Read-only hides the
 * master slider, refuses clicks and lays the strips out in pairs using two gaps.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/knobs/MixerController.h"

#include <limits>

using namespace valtrune::test;
using namespace juce;

namespace
{
/** Every write to any channel, in order, as "<channel name> <value>". */
struct WriteLog : public Parameter::Listener
{
    // Writes are logged as name, space, value, so channelsWritten recovers each channel from the
    // text before the first space; the names C0 to C5 hold no space.
    void parameterChanged (Parameter* p) override { writes.add (p->getName() + " " + p->getValueString()); }
    void parameterGestureBegan (Parameter* p) override { gestures.add ("begin " + p->getName()); }
    void parameterGestureEnded (Parameter* p) override { gestures.add ("end " + p->getName()); }

    // Lists channels in write order, so a channel written twice appears twice.
    juce::StringArray channelsWritten() const
    {
        StringArray names;
        for (auto& w : writes)
            names.add (w.upToFirstOccurrenceOf (" ", false, false));
        return names;
    }

    // For the pair "begin C3", "end C3": fromFirstOccurrenceOf yields " C3", so the matching entry
    // must be "end" + " C3".
    bool gesturesBalanced() const
    {
        // With an odd count, the last index reads past the end, where StringArray gives an empty
        // string that matches no end, so the result is false.
        for (int i = 0; i < gestures.size(); i += 2)
            if (! gestures[i].startsWith ("begin") || gestures[i + 1] != "end" + gestures[i].fromFirstOccurrenceOf ("begin", false, false))
                return false;
        return gestures.size() % 2 == 0;
    }

    StringArray writes, gestures;
};

struct MixerControllerTest : public ::testing::Test
{
    // Six channels from 0 to 1, each reporting to the log; the 11-frame strips show value v as
    // frame 10 × v.
    MixerControllerTest()
    {
        for (int i = 0; i < 6; ++i)
        {
            channels.add (new FloatParameter (i, "C" + String (i), 0.0f, 1.0f, 0.0f));
            channels.getLast()->addListener (&log);
        }

        mixer.setSize (100, 80);
        // The 50-pixel-high slider frame sets the master slider's height, which the thumb
        // arithmetic for yForHalf assumes.
        mixer.setStripImage ("slider", makeStrip (10, 50, 11), 11);
        mixer.setStripImage ("display", makeStrip (10, 10, 11), 11);

        for (auto* c : channels)
            mixer.addParameter (c);
    }

    /** Press, drag and release as the framework delivers them: the master slider first, then its
        listener, the mixer. */
    void press (Point<int> at, ModifierKeys mods = leftButton)
    {
        // The press point is kept, because drag and release report it again as the drag's origin.
        down = at;
        auto& slider = mixer.getMasterSlider();
        slider.mouseDown (dragEvent (slider, down, at, mods));
        mixer.mouseDown (dragEvent (slider, down, at, mods));
    }

    void drag (Point<int> to, ModifierKeys mods = leftButton)
    {
        auto& slider = mixer.getMasterSlider();
        slider.mouseDrag (dragEvent (slider, down, to, mods));
        mixer.mouseDrag (dragEvent (slider, down, to, mods));
    }

    void release (Point<int> at, ModifierKeys mods = leftButton)
    {
        auto& slider = mixer.getMasterSlider();
        slider.mouseUp (dragEvent (slider, down, at, mods));
        mixer.mouseUp (dragEvent (slider, down, at, mods));
    }

    // Used after a release and after the mixer is destroyed, to show that no channel is left in a
    // gesture.
    bool anyGestureOpen() const
    {
        for (auto* c : channels)
            if (c->isInGesture())
                return true;
        return false;
    }

    WriteLog log;
    OwnedArray<FloatParameter> channels;
    MixerController mixer;
    Point<int> down;
};

// The master slider's value follows the pointer's height between its 16-pixel thumbs (50 high).
constexpr int yForHalf = 25;
}

TEST_F (MixerControllerTest, SpreadsItsStripsOverItsWidth)
{
    for (int i = 0; i < 6; ++i)
    {
        // Six 10-pixel strips across 100 pixels put the first at 0 and the last at 90, so they
        // step by 90 / 5 = 18.
        EXPECT_EQ (mixer.getSliderStrip (i)->getBounds(), Rectangle<int> (18 * i, 0, 10, 50)) << i;
        // Display strips sit at the bottom: height 80 minus their 10 gives y 70.
        EXPECT_EQ (mixer.getDisplayStrip (i)->getBounds(), Rectangle<int> (18 * i, 70, 10, 10)) << i;
    }

    // The master slider covers the whole width and the slider strips' 50-pixel height.
    EXPECT_EQ (mixer.getMasterSlider().getBounds(), Rectangle<int> (0, 0, 100, 50));
}

TEST (MixerController, ASingleStripStandsAtTheLeft)
{
    FloatParameter only (0, "Only", 0.0f, 1.0f, 0.0f);
    MixerController mixer;
    mixer.setSize (100, 80);
    mixer.setStripImage ("slider", makeStrip (10, 50, 3), 3);
    mixer.addParameter (&only);

    // A single strip has nothing to spread against, so it stands at x 0.
    EXPECT_EQ (mixer.getSliderStrip (0)->getPosition(), Point<int> (0, 0));

    mixer.setReadOnly (true);
    mixer.setGaps (10, 10);
    // Setting the gaps after read-only re-lays the strips too; the next test uses the reverse
    // order.
    EXPECT_EQ (mixer.getSliderStrip (0)->getPosition(), Point<int> (5, 0));
}

// Read-only: the strip gap shared around the strips, the pair gap between pairs.
TEST_F (MixerControllerTest, ReadOnlyLaysStripsOutInPairs)
{
    MixerController four;
    four.setSize (100, 80);
    four.setStripImage ("slider", makeStrip (10, 50, 3), 3);
    for (int i = 0; i < 4; ++i)
        four.addParameter (channels[i]);

    four.setGaps (12, 8);
    four.setReadOnly (true);

    // Read-only hides the master slider and stops both the mixer and its children taking clicks.
    EXPECT_FALSE (four.getMasterSlider().isVisible());
    bool clicks = true, childClicks = true;
    four.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    // Each pair's strips stand 12 apart (2 to 14, 35 to 47), and the pairs' first strips stand 33
    // apart (2 to 35).
    const int expected[] = { 2, 14, 35, 47 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (four.getSliderStrip (i)->getX(), expected[i]) << i;

    // Gaps of any size keep the strips' positions inside the range of an int.
    MixerController six;
    six.setStripImage ("slider", makeStrip (10, 50, 3), 3);
    for (auto* c : channels)
        six.addParameter (c);
    six.setGaps (std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    six.setReadOnly (true);
    // Even gaps of the largest int leave the sixth strip at 1 << 24.
    EXPECT_EQ (six.getSliderStrip (5)->getX(), 1 << 24);

    // A single pair has no gap between pairs to share out.
    MixerController two;
    two.setStripImage ("slider", makeStrip (10, 50, 3), 3);
    two.addParameter (channels[0]);
    two.addParameter (channels[1]);
    two.setGaps (3, 100);
    two.setReadOnly (true);
    // With one pair there is no pair gap to use: the second strip stands at 12 although that gap
    // is 100.
    EXPECT_EQ (two.getSliderStrip (1)->getX(), 12);
}

TEST_F (MixerControllerTest, StripsShowTheirChannelsValues)
{
    channels[2]->setNormalisedValue (1.0f, true);
    channels[3]->setNormalisedValue (0.5f, true);
    // Channel values reach the strips on the message loop; 1.0 shows frame 10 and 0.5 shows frame
    // 5.
    runMessageLoopUntil ([&] { return mixer.getSliderStrip (2)->getFrame() == 10; });

    EXPECT_EQ (frameShown (*mixer.getSliderStrip (2)), 10);
    // A channel's display strip follows the same value as its slider strip.
    EXPECT_EQ (frameShown (*mixer.getDisplayStrip (2)), 10);
    EXPECT_EQ (frameShown (*mixer.getSliderStrip (3)), 5);
    EXPECT_EQ (frameShown (*mixer.getSliderStrip (0)), 0);
}

TEST_F (MixerControllerTest, ADragWritesEveryChannelItCrossesInOrder)
{
    // x 20 lies on C1's strip (18 to 28) and x 95 on C5's (90 to 100).
    press ({ 20, yForHalf });
    drag ({ 95, yForHalf });
    release ({ 95, yForHalf });

    // C0 lies left of the press and is never crossed, so it is not written and keeps 0.
    EXPECT_EQ (log.channelsWritten().joinIntoString (" "), "C1 C2 C3 C4 C5");
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR (channels[i]->getNormalisedValue(), 0.5f, 0.01f) << i;
    EXPECT_EQ (channels[0]->getNormalisedValue(), 0.0f);

    log.writes.clear();
    // Dragging leftwards from C5 to x 40, on C2's strip (36 to 46), writes the channels in reverse
    // order.
    press ({ 95, 16 });
    drag ({ 40, 16 });
    release ({ 40, 16 });
    EXPECT_EQ (log.channelsWritten().joinIntoString (" "), "C5 C4 C3 C2");
}

TEST_F (MixerControllerTest, AltDragCopiesTheFirstChannelsValue)
{
    channels[0]->setNormalisedValue (0.8f, false);

    // The press at x 5 is on C0's strip; with Alt, the channels crossed take C0's 0.8 rather than
    // the master slider's height.
    press ({ 5, 48 }, altLeft);
    drag ({ 60, 20 }, altLeft);
    release ({ 60, 20 }, altLeft);

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (channels[i]->getNormalisedValue(), 0.8f) << i;
    // x 60 lies on C3's strip (54 to 64), so C4 beyond it is never reached and stays at 0.
    EXPECT_EQ (channels[4]->getNormalisedValue(), 0.0f);
}

// With Command the master slider moves finely (the framework's velocity mode) and only the
// channel last pressed follows it.
TEST_F (MixerControllerTest, CommandDragMovesOnlyTheLastChannel)
{
    // The press at x 20 chooses C1; Command joins only during the drag.
    press ({ 20, 48 });
    drag ({ 80, 16 }, commandLeft);
    release ({ 80, 16 }, commandLeft);

    EXPECT_GT (channels[1]->getNormalisedValue(), 0.0f);
    EXPECT_FLOAT_EQ (channels[1]->getNormalisedValue(), (float) mixer.getMasterSlider().getValue());
    // Only C1 is written, although the pointer ends on C4's strip (72 to 82) at x 80.
    EXPECT_EQ (log.channelsWritten().joinIntoString (" "), "C1");
}

TEST_F (MixerControllerTest, EditorPressesChangeNothing)
{
    for (auto mods : { shiftLeft, rightButton })
    {
        // Shift or the right button held for the whole drag: nothing is written and no gesture
        // opens.
        press ({ 20, yForHalf }, mods);
        drag ({ 95, yForHalf }, mods);
        release ({ 95, yForHalf }, mods);
    }

    // Shift let go in the middle of such a drag still changes nothing.
    press ({ 20, yForHalf }, shiftLeft);
    // Shift is let go from here on, yet the drag begun with Shift must still not start writing.
    drag ({ 95, yForHalf });
    release ({ 95, yForHalf });

    EXPECT_TRUE (log.writes.isEmpty()) << log.writes.joinIntoString (", ");
    EXPECT_TRUE (log.gestures.isEmpty()) << log.gestures.joinIntoString (", ");
}

// One gesture per channel, each ended when the drag moves on, on release, or when the mixer goes.
TEST_F (MixerControllerTest, EveryGestureEnds)
{
    press ({ 20, yForHalf });
    drag ({ 60, yForHalf });
    // x 60 is on C3's strip, so C3's gesture is open and C1's, passed over, has already ended.
    EXPECT_TRUE (channels[3]->isInGesture());
    EXPECT_FALSE (channels[1]->isInGesture());
    // Released far outside the mixer with Shift held, the last gesture still ends.
    release ({ 500, -100 }, shiftLeft);
    EXPECT_FALSE (anyGestureOpen());

    {
        MixerController doomed;
        doomed.setSize (100, 80);
        doomed.addParameter (channels[0]);
        // A press alone opens a gesture on the channel under it; destroying the mixer at the end
        // of the block must end it.
        doomed.mouseDown (dragEvent (doomed, { 5, 5 }, { 5, 5 }));
        EXPECT_TRUE (channels[0]->isInGesture());
    }

    EXPECT_FALSE (anyGestureOpen());
    // Across the whole test, every begin is followed by the end for the same channel.
    EXPECT_TRUE (log.gesturesBalanced()) << log.gestures.joinIntoString (", ");
}

TEST (MixerController, AMixerWithoutWidthOrChannelsTakesPressesSafely)
{
    FloatParameter only (0, "Only", 0.0f, 1.0f, 0.0f);
    MixerController mixer;
    // With no size and no channels, a full press, drag and release must not fail.
    mixer.mouseDown (dragEvent (mixer, { 5, 5 }, { 5, 5 }));
    mixer.mouseDrag (dragEvent (mixer, { 5, 5 }, { 50, 5 }));
    mixer.mouseUp (dragEvent (mixer, { 5, 5 }, { 50, 5 }));

    mixer.addParameter (&only);
    // With one channel on a zero-width mixer, x 10 still maps to channel 0.
    EXPECT_EQ (mixer.channelAt (10.0f), 0);
    mixer.mouseDown (dragEvent (mixer, { 5, 5 }, { 5, 5 }));
    mixer.mouseUp (dragEvent (mixer, { 5, 5 }, { 5, 5 }));
    // A press and release on that zero-width mixer leave no gesture open.
    EXPECT_FALSE (only.isInGesture());
}

TEST (MixerController, ReadsItsSkinElement)
{
    FloatParameter a (0, "A", 0.0f, 1.0f, 1.0f), b (1, "B", 0.0f, 1.0f, 1.0f);
    TestSkin skin;
    skin.addImage ("back.png", makeStrip (120, 90, 1));
    skin.addImage ("faders.png", makeStrip (12, 40, 5));
    skin.addImage ("leds.png", makeStrip (12, 8, 5));

    MixerController mixer;
    mixer.configure (ValueTree::fromXml (*xml ("<Mixer background=\"back.png\" thumb=\"4\" gaps=\"6;2\">"
                                               "<pos left=\"10\" top=\"20\"/><size width=\"120\" height=\"90\"/>"
                                               "<gfx><image name=\"display\" strip=\"leds.png\" frames=\"5\"/>"
                                               "<image name=\"slider\" strip=\"faders.png\" frames=\"5\"/>"
                                               "<image name=\"knobs\" strip=\"faders.png\" frames=\"5\"/></gfx></Mixer>")),
                     skin.source);

    // The pos and size children set the bounds directly.
    EXPECT_EQ (mixer.getBounds(), Rectangle<int> (10, 20, 120, 90));
    EXPECT_EQ (mixer.getMasterSlider().getThumb(), 4);
    // The thumb attribute reaches the master slider, which spans the width and the 40-pixel height
    // of one fader frame.
    EXPECT_EQ (mixer.getMasterSlider().getBounds(), Rectangle<int> (0, 0, 120, 40));
    EXPECT_TRUE (mixer.getMasterSlider().isVisible());
    EXPECT_EQ (frameShown (mixer, { 100, 60 }), 0);

    // Display strips made after the display picture arrived, or before, show it.
    mixer.addParameter (&a);
    // The display strip takes the leds frame's 12 by 8 and sits at 90 − 8 = 82.
    EXPECT_EQ (mixer.getDisplayStrip (0)->getBounds(), Rectangle<int> (0, 82, 12, 8));
    // a starts at 1.0, so its display shows the last of 5 frames, 4.
    EXPECT_EQ (frameShown (*mixer.getDisplayStrip (0)), 4);

    MixerController early;
    early.addParameter (&b);
    early.setStripImage ("display", makeStrip (12, 8, 5), 5);
    // A picture set after the channel was added still reaches its existing display strip.
    EXPECT_EQ (frameShown (*early.getDisplayStrip (0)), 4);

    // Child names are compared with case: a "Pos" is no position.
    MixerController other;
    other.configure (ValueTree::fromXml (*xml ("<Mixer readOnly=\"yes\"><Pos left=\"10\" top=\"20\"/></Mixer>")), skin.source);
    // The capital Pos is skipped, leaving the position at (0, 0), while readOnly="yes" still hides
    // the master slider.
    EXPECT_EQ (other.getPosition(), Point<int> (0, 0));
    EXPECT_FALSE (other.getMasterSlider().isVisible());
}

TEST (MixerController, MasterSliderNamesTheChannelUnderThePointer)
{
    FloatParameter a (0, "A", 0.0f, 1.0f, 0.0f), b (1, "B", 0.0f, 1.0f, 0.0f);
    MixerController mixer;
    mixer.setSize (100, 80);
    mixer.setStripImage ("slider", makeStrip (10, 50, 3), 3);
    mixer.addParameter (&a);
    mixer.addParameter (&b);

    auto& slider = mixer.getMasterSlider();
    Component* strip = nullptr;
    // Two strips over 100 pixels stand at 0 and 90, so x 95 names B and hands back B's strip.
    EXPECT_EQ (slider.getParameter (mouseAt (slider, { 95, 10 }), strip), &b);
    EXPECT_EQ (strip, mixer.getSliderStrip (1));
    // x 50 falls between the strips, so there is neither a channel nor a strip.
    EXPECT_EQ (slider.getParameter (mouseAt (slider, { 50, 10 }), strip), nullptr);
    EXPECT_EQ (strip, nullptr);
}
