/*
 * Tests how BaseGFXController turns a filmstrip picture and its frame count into a size and a
 * frame per value, how a skin element binds it to a parameter, and how drags and events reach
 * listeners and the parameter's gesture. Control counts its size and position callbacks and opens
 * the protected drag and event methods. Recorder writes each listener call into a log shared by
 * several recorders, so the order across listeners can be checked. OnePictureSkin configures a
 * control from XML against a skin holding one picture.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/BaseGFXController.h"

#include <cmath>

using namespace valtrune::test;

namespace
{
// Counts how often configure resized or moved the control; the using lines make the protected drag
// and event methods callable from the tests.
struct Control : public BaseGFXController
{
    void sizeChanged() override { ++sizeChanges; }
    void positionChanged() override { ++positionChanges; }

    using BaseGFXController::beginDrag;
    using BaseGFXController::endDrag;
    using BaseGFXController::fireEvent;
    using BaseGFXController::setValueFromUser;

    int sizeChanges = 0, positionChanges = 0;
};

// Each entry is "<name> <call>", so two recorders on one log show which listener was called first.
struct Recorder : public GUIController::Listener
{
    explicit Recorder (juce::StringArray& logToUse, juce::String nameToUse) : log (logToUse), name (nameToUse) {}
    void controllerDragStarted (GUIController*) override { log.add (name + " start"); }
    void controllerDragEnded (GUIController*) override { log.add (name + " end"); }
    void controllerValueChanged (GUIController*) override { log.add (name + " value"); }
    void controllerEventFired (GUIController*, int id) override { log.add (name + " event " + juce::String (id)); }

    juce::StringArray& log;
    juce::String name;
};

/** A skin with one picture "strip.png" of the given shape and a source over it. */
struct OnePictureSkin
{
    // maps is declared before skin, so it is already built when skin receives its address.
    OnePictureSkin (const juce::Image& picture)
        : skin (SkinFiles().add ("strip.png", picture), &maps)
    {
    }

    // A failed ASSERT_NE leaves only this helper, not the calling test.
    void configure (Control& control, const juce::String& xml)
    {
        const auto element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr);
        control.configure (*element, skin.source);
    }

    SkinTestMaps maps;
    InMemorySkin skin;
};
}

TEST (BaseGFXController, FrameForValueRoundsHalfUpInsideTheStrip)
{
    struct Case
    {
        float value;
        int frames, frame;
    };

    // Each case follows floor ((frames - 1) * value + 0.5): 0.05 of 11 frames gives 10 * 0.05 +
    // 0.5 = 1, and 0.049 gives 0.99, so 0. Values above 1 or below 0 land on the last or first
    // frame, and 0 or 1 frames or NaN give frame 0.
    const Case cases[] = {
        { 0.5f, 10, 5 },    // floor (9 * 0.5 + 0.5)
        { 0.0f, 10, 0 },
        { 1.0f, 10, 9 },
        { 0.05f, 11, 1 },   // exactly half way rounds up
        { 0.049f, 11, 0 },
        { 1.7f, 11, 10 },
        { -0.2f, 11, 0 },
        { 0.7f, 1, 0 },
        { 0.7f, 0, 0 },
        { std::nanf (""), 11, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BaseGFXController::frameForValue (c.value, c.frames), c.frame) << c.value << " of " << c.frames;
}

TEST (BaseGFXController, AStripGivesTheFrameSizeAndASizeElementIsIgnored)
{
    // The frame size 40 x 40 wins over the size element's 7 x 8, the position comes from the pos
    // element, and configure reports one size change and one position change.
    OnePictureSkin skin (makeStrip (40, 40, 10));
    Control control;
    skin.configure (control, "<Knob><gfx resource=\"strip.png\" framesNum=\"10\"/><size width=\"7\" height=\"8\"/>"
                             "<pos left=\"3\" top=\"4\"/></Knob>");

    EXPECT_TRUE (control.hasImage());
    EXPECT_EQ (control.getFramesNum(), 10);
    EXPECT_EQ (control.getSkinBounds(), juce::Rectangle<int> (3, 4, 40, 40));
    EXPECT_EQ (control.frameForValue (0.5f), 5);
    EXPECT_EQ (control.sizeChanges, 1);
    EXPECT_EQ (control.positionChanges, 1);
}

TEST (BaseGFXController, AnUnevenStripRoundsTheFrameHeightDown)
{
    // 32 rows shared by 3 frames give a frame height of 10, so drawing frame 2 fills target rows 0
    // to 9 and row 10 stays transparent.
    OnePictureSkin skin (makeStrip (20, 10, 3, 2));   // 32 rows in 3 frames
    Control control;
    skin.configure (control, "<Knob><gfx resource=\"strip.png\" framesNum=\"3\"/></Knob>");
    EXPECT_EQ (control.getFrameHeight(), 10);

    juce::Image target (juce::Image::ARGB, 20, 12, true);
    {
        juce::Graphics g (target);
        control.drawFrame (g, 2);
    }
    EXPECT_TRUE (pixelIs (target, 10, 9, frameColour (2)));
    EXPECT_TRUE (pixelIs (target, 10, 10, juce::Colours::transparentBlack));   // the white rows never show
}

TEST (BaseGFXController, WithoutAUsablePictureTheSizeElementCounts)
{
    struct Case
    {
        const char* what;
        const char* gfx;
        int framesNum;
    };

    // Each case leaves the control without a picture: an unknown resource, no gfx element, or 1000
    // frames asked of a 20-row strip. The size element then sets the bounds and the position is
    // never touched. The frame count keeps the skin's number.
    const Case cases[] = {
        { "missing resource", "<gfx resource=\"absent.png\" framesNum=\"4\"/>", 4 },
        { "no gfx", "", 1 },
        { "more frames than rows", "<gfx resource=\"strip.png\" framesNum=\"1000\"/>", 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OnePictureSkin skin (makeStrip (10, 10, 2));
        Control control;
        skin.configure (control, juce::String ("<Knob>") + c.gfx + "<size width=\"25\" height=\"15\"/></Knob>");
        EXPECT_FALSE (control.hasImage());
        EXPECT_EQ (control.getFramesNum(), c.framesNum);
        EXPECT_EQ (control.getSkinBounds(), juce::Rectangle<int> (0, 0, 25, 15));
        EXPECT_EQ (control.positionChanges, 0);
    }

    OnePictureSkin skin (makeStrip (10, 10, 2));
    Control belowOne;
    // A count below one becomes 1, so the frame takes all 20 rows; the element named "GFX" in
    // capitals still loads the picture.
    skin.configure (belowOne, "<Knob><GFX resource=\"strip.png\" framesNum=\"-3\"/></Knob>");
    EXPECT_EQ (belowOne.getFramesNum(), 1);
    EXPECT_EQ (belowOne.getFrameHeight(), 20);
}

TEST (BaseGFXController, ConfigureBindsParameterAndEvents)
{
    OnePictureSkin skin (makeStrip (10, 10, 2));
    Control control;
    // The link names the Drive parameter of the maps, and paramReset="no" turns the reset off.
    skin.configure (control, "<Knob paramReset=\"no\"><links><link param=\"Drive\" as=\"connectedTo\"/></links></Knob>");
    EXPECT_EQ (control.getParameter(), skin.maps.drive);
    EXPECT_FALSE (control.getParamReset());
}

TEST (BaseGFXController, ADragIsOneGestureThatAlwaysEnds)
{
    SkinTestMaps maps;
    juce::StringArray log;
    Recorder first (log, "first"), second (log, "second");

    {
        Control control;
        control.connectToParameter (maps.drive);
        control.addListener (&first);
        control.addListener (&second);

        // A second beginDrag before endDrag starts no second gesture, and the second endDrag ends
        // nothing. Listeners are called last-added first, as the log shows with "second" before
        // "first".
        control.beginDrag();
        control.beginDrag();
        EXPECT_TRUE (maps.drive->isInGesture());
        control.setValueFromUser (0.25f);
        EXPECT_FLOAT_EQ (maps.drive->getNormalisedValue(), 0.25f);
        control.endDrag();
        control.endDrag();
        EXPECT_FALSE (maps.drive->isInGesture());
        control.fireEvent (1000);

        EXPECT_EQ (log, juce::StringArray ({ "second start", "first start", "second value", "first value",
                                             "second end", "first end", "second event 1000", "first event 1000" }));

        // Deleted mid-drag: the host's touch is released with the control.
        control.beginDrag();
    }

    EXPECT_FALSE (maps.drive->isInGesture());
}

TEST (BaseGFXController, AListenerThatDeletesTheControlStopsTheCalls)
{
    // The Deleter is added last, so it is called first and destroys the control before the earlier
    // listener is reached; the empty log shows the remaining calls are skipped.
    struct Deleter : public GUIController::Listener
    {
        void controllerEventFired (GUIController*, int) override { control.reset(); }
        std::unique_ptr<Control> control;
    };

    juce::StringArray log;
    Recorder earlier (log, "earlier");
    Deleter deleter;
    deleter.control = std::make_unique<Control>();
    deleter.control->addListener (&earlier);
    deleter.control->addListener (&deleter);

    deleter.control->fireEvent (7);
    EXPECT_EQ (deleter.control, nullptr);
    EXPECT_TRUE (log.isEmpty());
}
