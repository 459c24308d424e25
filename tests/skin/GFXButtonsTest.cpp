/*
 * Tests the skin's buttons: GFXButton, GFXToggleButton, GFXMultiStateButton and GFXRocker. The
 * tests drive them with synthetic mouse events and check three things: which action events reach a
 * ControllerLog listener, which gestures and values a HostView records for a linked parameter, and
 * which strip frame is drawn. fromSkin builds a visible control from an XML element against the
 * test skin. hover and click send the pointer sequences, OpenButton calls the click handler
 * directly with chosen modifiers, and EventLogWithDeletion destroys the button from inside its own
 * event.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/FloatParameter.h"
#include "skin/GFXButton.h"
#include "skin/GFXMultiStateButton.h"
#include "skin/GFXRocker.h"
#include "skin/GFXToggleButton.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Parses the text, configures a new control against the skin's source and makes it visible; the
// caller owns the result.
template <typename Control>
std::unique_ptr<Control> fromSkin (TestSkin& skin, const String& text)
{
    auto element = xml (text.toRawUTF8());
    auto control = std::make_unique<Control>();
    control->configure (*element, skin.source);
    control->setVisible (true);
    return control;
}

// Sends the pointer's entry at (2, 2) with no buttons, ahead of a press.
void hover (Component& c)
{
    c.mouseEnter (mouseAt (c, { 2, 2 }, {}));
}

/** Press, then release, over the point, with the modifiers given for each. */
void click (Component& c, Point<int> at = { 2, 2 }, ModifierKeys down = leftButton, ModifierKeys up = leftButton)
{
    // The press and the release take their own modifiers, so a test can change the keys between
    // them.
    c.mouseEnter (dragEvent (c, at, at, {}));
    c.mouseDown (dragEvent (c, at, at, down));
    c.mouseUp (dragEvent (c, at, at, up));
}

// Opens the protected clicked handler so a test can pass modifiers without sending mouse events.
struct OpenButton : public GFXButton
{
    using GFXButton::clicked;
};

// Logs the event first, then resets the test's own unique_ptr, destroying the button while it is
// still inside its callback; the test then sees the pointer as null.
struct EventLogWithDeletion : public ControllerLog
{
    void controllerEventFired (GUIController* c, int id) override
    {
        ControllerLog::controllerEventFired (c, id);
        owner.reset();
    }

    explicit EventLogWithDeletion (std::unique_ptr<GFXButton>& o) : owner (o) {}
    std::unique_ptr<GFXButton>& owner;
};
}

//==============================================================================
TEST (GFXButton, FiresOnReleaseOrOnPressAsTheSkinSays)
{
    TestSkin skin;
    // The default button fires on release, the onPress one on the press itself. After the release
    // both have fired exactly once.
    auto onRelease = fromSkin<GFXButton> (skin, "<Button><size width=\"30\" height=\"20\"/></Button>");
    auto onPress = fromSkin<GFXButton> (skin, "<Button clickEvent=\"onPress\"><size width=\"30\" height=\"20\"/></Button>");

    for (auto* button : { onRelease.get(), onPress.get() })
    {
        ControllerLog editor;
        button->addAction ("onClick", 1004, "Browse presets");
        button->addListener (&editor);

        hover (*button);
        button->mouseDown (mouseAt (*button, { 2, 2 }));
        const auto afterPress = editor.joined();
        button->mouseUp (mouseAt (*button, { 2, 2 }));

        EXPECT_EQ (afterPress, button == onPress.get() ? "event 1004" : "");
        EXPECT_EQ (editor.joined(), "event 1004");
    }

    // Without a picture the size element gives the bounds, and paramReset is off unless the skin
    // turns it on.
    EXPECT_EQ (onRelease->getBounds(), Rectangle<int> (0, 0, 30, 20));
    EXPECT_FALSE (onRelease->getParamReset());
}

// A linked button fires on press whatever the skin says, inside the parameter's gesture.
TEST (GFXButton, LinkedFiresOnPressInsideAGesture)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);
    TestSkin skin;
    ControllerLog editor;

    // The skin source has no plug-in, so the link is made by hand before configure reads it.
    auto linked = std::make_unique<GFXButton>();
    linked->connectToParameter (&hold);
    linked->configure (*xml ("<Button clickEvent=\"onRelease\"><size width=\"30\" height=\"20\"/></Button>"), skin.source);
    linked->setVisible (true);
    linked->addAction ("onClick", 1002, "Select next preset");
    linked->addListener (&editor);

    hover (*linked);
    // The press starts the parameter's gesture and fires the event at once, though the skin asks
    // for onRelease.
    linked->mouseDown (mouseAt (*linked, { 2, 2 }));
    EXPECT_EQ (editor.joined(), "drag started, event 1002");
    EXPECT_TRUE (hold.isInGesture());
    // A release with the right button still ends the gesture, so the host sees each begin matched
    // by an end.
    linked->mouseUp (mouseAt (*linked, { 2, 2 }, rightButton));
    EXPECT_FALSE (hold.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXButton, CommandAndRightButtonClicksFireOnlyTheirOwnEvents)
{
    OpenButton button;
    ControllerLog editor;
    button.addListener (&editor);
    button.addAction ("onClick", 1000, "Options");

    // With only onClick defined, a Command click fires nothing, while a right click falls back to
    // onClick and fires 1000.
    button.clicked (ModifierKeys (ModifierKeys::commandModifier));
    EXPECT_EQ (editor.joined(), "");

    button.clicked (ModifierKeys (ModifierKeys::rightButtonModifier));
    EXPECT_EQ (editor.joined(), "event 1000");

    button.addAction ("onClickWithCtrl", 1001, "About");
    button.addAction ("onRightClick", 1005, "Save preset");
    button.addAction ("onDoubleClick", 1003, "Select previous preset");
    // With the dedicated actions added, Command fires 1001, the right button 1005 and a plain
    // click 1000. The double-click action is never fired here.
    editor.calls.clear();
    button.clicked (ModifierKeys (ModifierKeys::commandModifier));
    button.clicked (ModifierKeys (ModifierKeys::rightButtonModifier));
    button.clicked ({});
    EXPECT_EQ (editor.joined(), "event 1001, event 1005, event 1000");
}

TEST (GFXButton, RightButtonAndShiftPressesNeitherPressNorFire)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);
    GFXButton button;
    button.setVisible (true);
    button.connectToParameter (&hold);
    button.addAction ("onClick", 1000, "Options");
    ControllerLog editor;
    button.addListener (&editor);

    // A right-button or Shift press never shows the button as down and reaches neither the
    // listener nor the host.
    for (auto mods : { rightButton, shiftLeft })
    {
        hover (button);
        button.mouseDown (mouseAt (button, { 2, 2 }, mods));
        EXPECT_FALSE (button.isDown());
        button.mouseUp (mouseAt (button, { 2, 2 }, mods));
    }

    EXPECT_TRUE (editor.calls.isEmpty()) << editor.joined();
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();
}

// The editor may load another skin from the event, deleting the button inside the click.
TEST (GFXButton, DeletedByTheEventItFiresEndsItsGesture)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);

    // With onPress the button is destroyed during mouseDown, so the release is skipped; with
    // onRelease it is destroyed during mouseUp. Either way the log, the ended gesture and the
    // balanced host record are the same.
    for (const char* clickEvent : { "onPress", "onRelease" })
    {
        auto button = std::make_unique<GFXButton>();
        TestSkin skin;
        button->configure (*xml ((String ("<Button clickEvent=\"") + clickEvent + "\"><size width=\"30\" height=\"20\"/></Button>").toRawUTF8()),
                           skin.source);
        button->connectToParameter (&hold);
        button->setVisible (true);
        button->addAction ("onClick", 1000, "Options");
        EventLogWithDeletion editor (button);
        button->addListener (&editor);

        // The reference is taken before the press, so the release can be sent without the
        // unique_ptr, which the event may have reset.
        auto& b = *button;
        hover (b);
        b.mouseDown (mouseAt (b, { 2, 2 }));

        if (button != nullptr)
            b.mouseUp (mouseAt (b, { 2, 2 }));

        EXPECT_EQ (button, nullptr) << clickEvent;
        EXPECT_EQ (editor.joined(), "drag started, event 1000") << clickEvent;
        EXPECT_FALSE (hold.isInGesture()) << clickEvent;
    }

    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXButton, ShowsItsPressedFrameOnlyWhileHeldOverIt)
{
    TestSkin skin;
    // Two frames: 0 at rest and 1 while pressed over the button; the bounds come from the 30 x 20
    // frame.
    skin.addImage ("button.png", makeStrip (30, 20, 2));
    auto button = fromSkin<GFXButton> (skin, "<Button><gfx resource=\"button.png\" framesNum=\"2\"/></Button>");
    EXPECT_EQ (button->getBounds(), Rectangle<int> (0, 0, 30, 20));
    EXPECT_EQ (frameShown (*button), 0);

    hover (*button);
    button->mouseDown (mouseAt (*button, { 2, 2 }));
    EXPECT_EQ (frameShown (*button), 1);
}

TEST (GFXButton, NamedButtonIsSizedToItsName)
{
    EXPECT_EQ (GFXButton().getBounds(), Rectangle<int> (0, 0, 18, 18));
    const GFXButton named ("Save");
    // An unnamed button is 18 x 18; a named one is as wide as its name in a 12-point font plus 8.
    EXPECT_EQ (named.getWidth(), (int) Font (12.0f).getStringWidthFloat ("Save") + 8);
    EXPECT_EQ (named.getHeight(), 18);
}

//==============================================================================
TEST (GFXToggleButton, ThreeDimensionalStripShowsPressAndState)
{
    TestSkin skin;
    skin.addImage ("toggle.png", makeStrip (24, 16, 4));
    // With style 3D the 24 x 16 bounds show the 64-row strip split into 4 frames despite framesNum
    // 9. Off shows 0, on shows 2, and on while pressed shows 3.
    auto toggle = fromSkin<GFXToggleButton> (skin, "<ToggleButton style=\"3D\"><gfx resource=\"toggle.png\" framesNum=\"9\"/>"
                                                   "<pos left=\"5\" top=\"6\"/></ToggleButton>");
    EXPECT_EQ (toggle->getBounds(), Rectangle<int> (5, 6, 24, 16));
    EXPECT_EQ (frameShown (*toggle), 0);

    toggle->setToggleState (true, dontSendNotification);
    EXPECT_EQ (frameShown (*toggle), 2);

    hover (*toggle);
    toggle->mouseDown (mouseAt (*toggle, { 2, 2 }));
    EXPECT_EQ (frameShown (*toggle), 3);
}

TEST (GFXToggleButton, TwoDimensionalStripShowsTheState)
{
    TestSkin skin;
    skin.addImage ("toggle.png", makeStrip (24, 16, 2));
    // Without a style or framesNum the 32-row strip gives two 16-row frames: 0 for off and 1 for
    // on.
    auto toggle = fromSkin<GFXToggleButton> (skin, "<ToggleButton><gfx resource=\"toggle.png\"/></ToggleButton>");
    EXPECT_EQ (toggle->getHeight(), 16);
    EXPECT_FALSE (toggle->getParamReset());

    EXPECT_EQ (frameShown (*toggle), 0);
    toggle->setToggleState (true, dontSendNotification);
    EXPECT_EQ (frameShown (*toggle), 1);
}

TEST (GFXToggleButton, AClickIsOneGestureAndEditorPressesChangeNothing)
{
    BoolParameter compressor (22, "Compressor", "false");
    HostView host (compressor);
    GFXToggleButton toggle;
    toggle.setSize (30, 30);
    toggle.setVisible (true);
    toggle.connectToParameter (&compressor);
    ControllerLog editor;
    toggle.addListener (&editor);

    // Shift and right-button clicks write nothing to the host. A plain click then makes one
    // gesture that sets the value true, and the listener sees the drag start, the value and the
    // drag end.
    click (toggle, { 2, 2 }, shiftLeft, shiftLeft);
    click (toggle, { 2, 2 }, rightButton, rightButton);
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();

    click (toggle);
    EXPECT_EQ (host.joined(), "begin, set true, end");
    EXPECT_EQ (editor.joined(), "drag started, value, drag ended");

    // Shift pressed before the release: the click still counts and its gesture ends.
    click (toggle, { 2, 2 }, leftButton, shiftLeft);
    EXPECT_FALSE (compressor.getBoolValue());
    EXPECT_FALSE (compressor.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXToggleButton, FollowsItsParameterWithoutWritingBack)
{
    // The HostView is created after the link, and its record holds only the parameter's own
    // change. So the toggle follows the value through the message loop without writing it back.
    BoolParameter compressor (22, "Compressor", "false");
    GFXToggleButton toggle;
    toggle.connectToParameter (&compressor);
    HostView host (compressor);

    compressor.setBoolValue (true, true);
    runMessageLoopUntil ([&] { return toggle.getToggleState(); });

    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (host.joined(), "set true");
}

TEST (GFXToggleButton, RadioGroupTurnsTheOthersAndTheirParametersOff)
{
    BoolParameter a (1, "A", "true"), b (2, "B", "false");
    TestSkin skin;
    Component panel;
    auto first = fromSkin<GFXToggleButton> (skin, "<ToggleButton radioGroupId=\"7\"><size width=\"20\" height=\"20\"/></ToggleButton>");
    auto second = fromSkin<GFXToggleButton> (skin, "<ToggleButton radioGroupId=\"7\"><size width=\"20\" height=\"20\"/></ToggleButton>");
    first->connectToParameter (&a);
    second->connectToParameter (&b);
    panel.addAndMakeVisible (*first);
    panel.addAndMakeVisible (*second);

    // Both toggles share radio group 7 under one parent, so clicking the second turns the first
    // off and writes false to its parameter a.
    click (*second);

    EXPECT_TRUE (b.getBoolValue());
    EXPECT_FALSE (a.getBoolValue());
    EXPECT_FALSE (first->getToggleState());
}

TEST (GFXToggleButton, WithoutPictureDrawsItsSquare)
{
    GFXToggleButton toggle;
    toggle.setSize (60, 80);
    const auto off = render (toggle);
    toggle.setToggleState (true, dontSendNotification);
    const auto on = render (toggle);

    // s = 0.75 * min (80 - 32, 60) = 36, centred: the middle is filled only when on.
    EXPECT_TRUE (pixelIs (on, 30, 40, Colours::black));
    EXPECT_FALSE (off.getPixelAt (30, 40).getAlpha() == 255 && off.getPixelAt (30, 40).getBrightness() < 0.1f);
    // (12, 40) lies on the square's left edge: the centre x 30 minus half of 36 gives 12, so the
    // outline is black whether on or off.
    EXPECT_TRUE (pixelIs (off, 12, 40, Colours::black));
}

//==============================================================================
TEST (GFXMultiStateButton, ShowsTheStateOfItsParameter)
{
    // 0.6 of a parameter with 5 states gives index 2, since 4 * 0.6 = 2.4.
    FloatParameter mode (9, "Mode", 0.0f, 1.0f, 0.6f);
    TestSkin skin;
    skin.addImage ("states.png", makeStrip (20, 10, 5));
    auto button = fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"5\"><gfx resource=\"states.png\"/></MultiStateButton>");
    button->connectToParameter (&mode);

    EXPECT_EQ (button->getStateIndex(), 2);
    EXPECT_EQ (frameShown (*button), 2);

    skin.addImage ("states3d.png", makeStrip (20, 10, 10));
    auto threeD = fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"5\" style=\"3D\"><gfx resource=\"states3d.png\"/></MultiStateButton>");
    threeD->connectToParameter (&mode);
    // The 3D strip has two frames per state, so state 2 rests on frame 4 and shows 5 while
    // pressed.
    EXPECT_EQ (frameShown (*threeD), 4);
    hover (*threeD);
    threeD->mouseDown (mouseAt (*threeD, { 2, 2 }));
    EXPECT_EQ (frameShown (*threeD), 5);

    // A state count of 1 is raised to 2.
    EXPECT_EQ (fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"1\"/>")->getNumStates(), 2);
}

TEST (GFXMultiStateButton, ClicksFireEventsAndNeverChangeTheParameter)
{
    FloatParameter mode (9, "Mode", 0.0f, 1.0f, 0.0f);
    HostView host (mode);
    GFXMultiStateButton button;
    button.setSize (20, 20);
    button.setVisible (true);
    button.connectToParameter (&mode);
    button.addAction ("onClick", 1000, "Options");
    button.addAction ("onClickWithCtrl", 1001, "About");
    button.addAction ("onClickWithShift", 1002, "Select next preset");
    button.addAction ("onRightClick", 1003, "Select previous preset");
    ControllerLog editor;
    button.addListener (&editor);

    // Only the plain and Command clicks fire (1000 and 1001). The Shift and right-button clicks
    // fire nothing, though actions are set for them, and the parameter is never written.
    click (button);
    click (button, { 2, 2 }, commandLeft, commandLeft);
    click (button, { 2, 2 }, shiftLeft, shiftLeft);
    click (button, { 2, 2 }, rightButton, rightButton);

    EXPECT_EQ (editor.joined(), "event 1000, event 1001");
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();
}

//==============================================================================
TEST (GFXRocker, AVerticalRockerSplitsAtItsMiddle)
{
    TestSkin skin;
    skin.addImage ("rocker.png", makeStrip (20, 40, 3));
    auto rocker = fromSkin<GFXRocker> (skin, "<Rocker><gfx resource=\"rocker.png\" framesNum=\"3\"/></Rocker>");
    rocker->addAction ("onLessClick", 1003, "Select previous preset");
    rocker->addAction ("onMoreClick", 1002, "Select next preset");
    rocker->addAction ("onMoreClickWithCtrl", 1004, "Browse presets");
    ControllerLog editor;
    rocker->addListener (&editor);
    EXPECT_EQ (frameShown (*rocker), GFXRocker::resting);

    // On the 40-row rocker, y 19 is the upper half and counts as more, while y 20 starts the
    // lower, less half. The frame shows the pressed side and returns to resting on release.
    rocker->mouseDown (mouseAt (*rocker, { 5, 19 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::morePressed);
    rocker->mouseUp (mouseAt (*rocker, { 5, 19 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::resting);

    rocker->mouseDown (mouseAt (*rocker, { 5, 20 }));
    EXPECT_EQ (frameShown (*rocker), GFXRocker::lessPressed);
    rocker->mouseUp (mouseAt (*rocker, { 5, 20 }));

    // A Command click on the more side fires its Command action, 1004.
    rocker->mouseDown (mouseAt (*rocker, { 5, 2 }, commandLeft));
    rocker->mouseUp (mouseAt (*rocker, { 5, 2 }, commandLeft));
    // No Command action for "less": nothing.
    rocker->mouseDown (mouseAt (*rocker, { 5, 30 }, commandLeft));
    rocker->mouseUp (mouseAt (*rocker, { 5, 30 }, commandLeft));

    EXPECT_EQ (editor.joined(), "event 1002, event 1003, event 1004");
}

TEST (GFXRocker, AHorizontalRockerHasMoreOnTheRight)
{
    TestSkin skin;
    auto rocker = fromSkin<GFXRocker> (skin, "<Rocker type=\"horizontal\"><size width=\"40\" height=\"20\"/></Rocker>");
    EXPECT_EQ (rocker->getOrientation(), GFXRocker::horizontalRocker);
    // On a 40-wide horizontal rocker, x 21 is on the more side and x 20 is not. The type value is
    // matched case by case, so "Horizontal" leaves the rocker vertical.
    EXPECT_TRUE (rocker->isOnMoreSide ({ 21, 5 }));
    EXPECT_FALSE (rocker->isOnMoreSide ({ 20, 5 }));
    EXPECT_EQ (fromSkin<GFXRocker> (skin, "<Rocker type=\"Horizontal\"/>")->getOrientation(), GFXRocker::verticalRocker);
}

TEST (GFXRocker, ShowsItsRestingFrameWhileThePointerIsAwayAndIgnoresEditorPresses)
{
    GFXRocker rocker;
    rocker.setSize (20, 40);
    rocker.addAction ("onMoreClick", 1002, "Select next preset");
    ControllerLog editor;
    rocker.addListener (&editor);

    // Dragging to (60, 5), outside the 20-wide rocker, shows the resting frame. Coming back inside
    // shows the pressed frame again, and releasing there fires the event.
    rocker.mouseDown (dragEvent (rocker, { 5, 5 }, { 5, 5 }));
    rocker.mouseDrag (dragEvent (rocker, { 5, 5 }, { 60, 5 }));
    EXPECT_EQ (rocker.getShownFrame(), GFXRocker::resting);
    rocker.mouseDrag (dragEvent (rocker, { 5, 5 }, { 5, 8 }));
    EXPECT_EQ (rocker.getShownFrame(), GFXRocker::morePressed);
    rocker.mouseUp (dragEvent (rocker, { 5, 5 }, { 5, 8 }));
    EXPECT_EQ (editor.joined(), "event 1002");

    // Shift and right-button presses keep the resting frame and fire nothing, so the log still
    // holds only the first event.
    for (auto mods : { shiftLeft, rightButton })
    {
        rocker.mouseDown (mouseAt (rocker, { 5, 5 }, mods));
        EXPECT_EQ (rocker.getShownFrame(), GFXRocker::resting);
        rocker.mouseUp (mouseAt (rocker, { 5, 5 }, mods));
    }

    EXPECT_EQ (editor.joined(), "event 1002");
}
