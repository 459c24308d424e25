/*
 * Checks the MIDI channel control, where value 0 stands for all channels and 1 for channel 16. A
 * `ChannelSkin` builds one display from an in-memory skin whose maps hold a Channel parameter. It
 * refreshes the display from that parameter, attaches a `Recorder` and puts it on a test desktop.
 * Tests then read the drawn frame, drag with modifiers, or delete the display mid-drag, and check
 * the parameter's value and gesture state together with the recorder's log.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/GFXMidiChannelDisplay.h"

using namespace valtrune::test;

namespace
{
// Logs each listener call as one word, in the order the calls arrive.
struct Recorder : public GUIController::Listener
{
    void controllerDragStarted (GUIController*) override { log.add ("start"); }
    void controllerDragEnded (GUIController*) override { log.add ("end"); }
    void controllerValueChanged (GUIController*) override { log.add ("value"); }
    juce::StringArray log;
};

struct ChannelSkin
{
    // The 18-frame strip of 20 × 10 cells is added before configure runs. The display refreshes
    // before the recorder is attached, so nothing from setup is logged.
    explicit ChannelSkin (const juce::String& xml)
        : skin (SkinFiles().add ("channels.png", makeStrip (20, 10, 18)), &maps)
    {
        display = std::make_unique<GFXMidiChannelDisplay>();
        display->configure (*juce::parseXML (xml), skin.source);
        display->refreshFromParameter();
        display->addListener (&recorder);
        desktop.addAndMakeVisible (*display);
    }

    // Matches the colour at the cell centre (10, 5) against each of the 18 frame colours and
    // returns -1 if none matches.
    int shownFrame()
    {
        const auto image = render (*display);
        for (int k = 0; k < 18; ++k)
            if (image.getPixelAt (10, 5) == frameColour (k))
                return k;
        return -1;
    }

    void drag (int dy, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        display->mouseDown (mouseAt (*display, { 10, 5 }, mods));
        display->mouseDrag (mouseAt (*display, { 10, 5 + dy }, mods));
        // The release carries no modifiers.
        display->mouseUp (mouseAt (*display, { 10, 5 + dy }, {}));
    }

    // Declared before `skin`, which takes its address; members are initialised in declaration
    // order.
    SkinTestMaps maps;
    InMemorySkin skin;
    TestDesktop desktop;
    Recorder recorder;
    std::unique_ptr<GFXMidiChannelDisplay> display;
};

// The link ties the display to the Channel parameter; an element without links leaves it
// unconnected.
const juce::String pictured = "<MidiChannelDisplay><gfx resource=\"channels.png\" framesNum=\"18\"/><pos left=\"4\" top=\"5\"/>"
                              "<links><link param=\"Channel\" as=\"connectedTo\"/></links></MidiChannelDisplay>";
}

TEST (GFXMidiChannelDisplay, ValuesStandForAllOrAChannel)
{
    // The cases fit value × 16 rounded to nearest and capped at 16: 0.03 gives 0.48 → 0, 0.04
    // gives 0.64 → 1, and 2.0 is capped at 16.
    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 1.0, 16 }, { 0.03, 0 }, { 0.04, 1 }, { 0.5, 8 }, { 2.0, 16 } };

    for (const auto& [value, channel] : cases)
        EXPECT_EQ (GFXMidiChannelDisplay::channelForValue (value), channel) << value;
}

TEST (GFXMidiChannelDisplay, APictureShowsTheChannelsFrameOrFrameZeroWhenDisabled)
{
    ChannelSkin skin (pictured);
    EXPECT_EQ (skin.display->getBounds(), juce::Rectangle<int> (4, 5, 20, 10));
    // Frame 0 is kept for the disabled look, so channel c shows frame c + 1, and "all" is frame 1.
    EXPECT_EQ (skin.shownFrame(), 1);   // "ALL"

    // 1/16 is channel 1 (frame 2), 0.5 is channel 8 (frame 9) and 1.0 is channel 16 (frame 17).
    const std::pair<float, int> cases[] = { { 1.0f, 17 }, { 1.0f / 16.0f, 2 }, { 0.5f, 9 } };

    for (const auto& [value, frame] : cases)
    {
        skin.maps.channel->setNormalisedValue (value, false);
        skin.display->refreshFromParameter();
        EXPECT_EQ (skin.shownFrame(), frame) << value;
    }

    skin.display->setEnabled (false);
    EXPECT_EQ (skin.shownFrame(), 0);
}

TEST (GFXMidiChannelDisplay, WithoutAPictureItWritesTheChannel)
{
    ChannelSkin skin ("<MidiChannelDisplay><size width=\"40\" height=\"16\"/></MidiChannelDisplay>");
    const auto all = render (*skin.display);
    EXPECT_TRUE (pixelIs (all, 0, 0, juce::Colours::black));      // the frame around it
    EXPECT_TRUE (pixelIs (all, 39, 15, juce::Colours::black));

    skin.display->setValue (1.0, juce::dontSendNotification);
    const auto sixteen = render (*skin.display);

    int differing = 0;
    // Only the area inside the black border is compared, where "ALL" and "16" are written.
    for (int y = 1; y < 15; ++y)
        for (int x = 3; x < 37; ++x)
            differing += all.getPixelAt (x, y) != sixteen.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 10) << "\"ALL\" and \"16\" look the same";
}

TEST (GFXMidiChannelDisplay, ADragWritesTheParameterInsideOneGesture)
{
    ChannelSkin skin (pictured);
    skin.display->mouseDown (mouseAt (*skin.display, { 10, 5 }));
    // A drag to y = -100 raises the value while the gesture stays open.
    skin.display->mouseDrag (mouseAt (*skin.display, { 10, -100 }));
    EXPECT_TRUE (skin.maps.channel->isInGesture());
    EXPECT_GT (skin.maps.channel->getNormalisedValue(), 0.0f);
    skin.display->mouseUp (mouseAt (*skin.display, { 10, -100 }, {}));
    EXPECT_FALSE (skin.maps.channel->isInGesture());

    // The first value report follows the start, and the end comes last.
    ASSERT_GE (skin.recorder.log.size(), 3);
    EXPECT_EQ (skin.recorder.log[0], "start");
    EXPECT_EQ (skin.recorder.log[1], "value");
    EXPECT_EQ (skin.recorder.log[skin.recorder.log.size() - 1], "end");
}

TEST (GFXMidiChannelDisplay, ShiftOrTheRightButtonNeverMoveIt)
{
    ChannelSkin skin (pictured);

    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier),
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) })
    {
        skin.drag (-100, mods);
        EXPECT_EQ (skin.maps.channel->getNormalisedValue(), 0.0f);
        EXPECT_FALSE (skin.maps.channel->isInGesture());
        // The log stays empty after both passes, so neither modifier sends any listener call.
        EXPECT_TRUE (skin.recorder.log.isEmpty());
    }
}

TEST (GFXMidiChannelDisplay, DeletedMidDragItEndsTheGesture)
{
    ChannelSkin skin (pictured);
    skin.display->mouseDown (mouseAt (*skin.display, { 10, 5 }));
    skin.display->mouseDrag (mouseAt (*skin.display, { 10, -50 }));
    ASSERT_TRUE (skin.maps.channel->isInGesture());

    // The display is destroyed while the drag is still open.
    skin.display.reset();
    EXPECT_FALSE (skin.maps.channel->isInGesture());
}

TEST (GFXMidiChannelDisplay, WithoutAParameterItMovesButWritesAndTellsNothing)
{
    // With no links there is no parameter: the display's own value moves, but the parameter and
    // the log are untouched.
    ChannelSkin skin ("<MidiChannelDisplay><gfx resource=\"channels.png\" framesNum=\"18\"/></MidiChannelDisplay>");
    skin.drag (-100);
    EXPECT_GT (skin.display->getValue(), 0.0);
    EXPECT_EQ (skin.maps.channel->getNormalisedValue(), 0.0f);
    EXPECT_TRUE (skin.recorder.log.isEmpty());
}
