/*
 * Covers the skinned toggle button: how its strip frames encode the toggle state and the press,
 * how clicks become parameter gestures, and how it follows a BoolParameter. Buttons come from XML
 * skin elements or are built bare and sized by hand. They are bound with connectToParameter, with
 * a HostView watching host-side events and a ControllerLog watching listener callbacks. Further
 * tests cover radio groups, which switch the other members and their parameters off, and the
 * square drawn when no strip image is given.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/BoolParameter.h"
#include "skin/buttons/GFXToggleButton.h"

using namespace valtrune::test;
using namespace juce;

TEST (GFXToggleButton, ThreeDimensionalStripShowsPressAndState)
{
    TestSkin skin;
    skin.addImage ("toggle.png", makeStrip (24, 16, 4));
    // The declared framesNum of 9 does not change the size: the bounds take the 24 × 16 frame from
    // the strip and the position from pos.
    auto toggle = fromSkin<GFXToggleButton> (skin, "<ToggleButton style=\"3D\"><gfx resource=\"toggle.png\" framesNum=\"9\"/>"
                                                   "<pos left=\"5\" top=\"6\"/></ToggleButton>");
    EXPECT_EQ (toggle->getBounds(), Rectangle<int> (5, 6, 24, 16));
    EXPECT_EQ (frameShown (*toggle), 0);

    toggle->setToggleState (true, dontSendNotification);
    // In the 3D style each state has a released and a pressed frame, so "on" is frame 1 × 2 = 2
    // and "on and pressed" is 3.
    EXPECT_EQ (frameShown (*toggle), 2);

    hover (*toggle);
    toggle->mouseDown (mouseAt (*toggle, { 2, 2 }));
    EXPECT_EQ (frameShown (*toggle), 3);
}

TEST (GFXToggleButton, TwoDimensionalStripShowsTheState)
{
    TestSkin skin;
    skin.addImage ("toggle.png", makeStrip (24, 16, 2));
    auto toggle = fromSkin<GFXToggleButton> (skin, "<ToggleButton><gfx resource=\"toggle.png\"/></ToggleButton>");
    EXPECT_EQ (toggle->getHeight(), 16);
    // paramReset stays off unless the skin element asks for it.
    EXPECT_FALSE (toggle->getParamReset());

    EXPECT_EQ (frameShown (*toggle), 0);
    toggle->setToggleState (true, dontSendNotification);
    // The two-frame strip shows the toggle state directly: frame 0 for off and frame 1 for on.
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

    // click takes the modifiers held at the press and at the release. Shift and right presses are
    // left to the editor and reach neither the host nor the parameter.
    click (toggle, { 2, 2 }, shiftLeft, shiftLeft);
    click (toggle, { 2, 2 }, rightButton, rightButton);
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();

    click (toggle);
    // A plain click becomes one complete host gesture that wraps the single write of the new
    // value.
    EXPECT_EQ (host.joined(), "begin, set true, end");
    EXPECT_EQ (editor.joined(), "drag started, value, drag ended");

    // Shift pressed before the release: the click still counts and its gesture ends.
    click (toggle, { 2, 2 }, leftButton, shiftLeft);
    // The earlier click left the value true, so this second click flips it back to false.
    EXPECT_FALSE (compressor.getBoolValue());
    EXPECT_FALSE (compressor.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXToggleButton, FollowsItsParameterWithoutWritingBack)
{
    BoolParameter compressor (22, "Compressor", "false");
    GFXToggleButton toggle;
    toggle.connectToParameter (&compressor);
    HostView host (compressor);

    // The parameter is changed from outside, and the toggle catches up only once the message loop
    // has run.
    compressor.setBoolValue (true, true);
    runMessageLoopUntil ([&] { return toggle.getToggleState(); });

    EXPECT_TRUE (toggle.getToggleState());
    // The host sees just the external set, with no gesture and no second write coming back from
    // the toggle.
    EXPECT_EQ (host.joined(), "set true");
}

TEST (GFXToggleButton, RadioGroupTurnsTheOthersAndTheirParametersOff)
{
    BoolParameter a (1, "A", "true"), b (2, "B", "false");
    TestSkin skin;
    Component panel;
    // Both buttons share radio group 7 and must sit in one parent so that the group can find them.
    auto first = fromSkin<GFXToggleButton> (skin, "<ToggleButton radioGroupId=\"7\"><size width=\"20\" height=\"20\"/></ToggleButton>");
    auto second = fromSkin<GFXToggleButton> (skin, "<ToggleButton radioGroupId=\"7\"><size width=\"20\" height=\"20\"/></ToggleButton>");
    first->connectToParameter (&a);
    second->connectToParameter (&b);
    panel.addAndMakeVisible (*first);
    panel.addAndMakeVisible (*second);

    click (*second);

    // Switching the second on turns the first button off and also writes false to its parameter.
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
    // Off, the centre is not an opaque dark pixel, because the inside of the square is filled only
    // when the toggle is on.
    EXPECT_FALSE (off.getPixelAt (30, 40).getAlpha() == 255 && off.getPixelAt (30, 40).getBrightness() < 0.1f);
    // The square's left edge is at (60 − 36) / 2 = 12, so its black outline is drawn at x = 12
    // even when the toggle is off.
    EXPECT_TRUE (pixelIs (off, 12, 40, Colours::black));
}
