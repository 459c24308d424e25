/*
 * Checks that a skinned multi-state button draws the frame for its parameter's current state, and
 * that clicks only notify listeners. Each button is built from an XML skin element through
 * fromSkin, using strip images registered on a TestSkin, and is then bound to a FloatParameter.
 * frameShown reads back which strip frame was drawn. A HostView on the parameter records host-side
 * traffic and a ControllerLog records the button's listener callbacks, so the click test can show
 * that events reach the editor while the parameter never moves.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/buttons/GFXMultiStateButton.h"

using namespace valtrune::test;
using namespace juce;

TEST (GFXMultiStateButton, ShowsTheStateOfItsParameter)
{
    // The value 0.6 over five states is expected to show index 2, which matches 0.6 × (5 − 1) =
    // 2.4 cut down to 2.
    FloatParameter mode (9, "Mode", 0.0f, 1.0f, 0.6f);
    TestSkin skin;
    // A plain strip holds one frame per state, so the five frames map straight to the five states.
    skin.addImage ("states.png", makeStrip (20, 10, 5));
    auto button = fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"5\"><gfx resource=\"states.png\"/></MultiStateButton>");
    button->connectToParameter (&mode);

    EXPECT_EQ (button->getStateIndex(), 2);
    EXPECT_EQ (frameShown (*button), 2);

    // The 3D strip has two frames per state, a released one and a pressed one: state 2 shows frame
    // 2 × 2 = 4, and frame 5 while pressed.
    skin.addImage ("states3d.png", makeStrip (20, 10, 10));
    auto threeD = fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"5\" style=\"3D\"><gfx resource=\"states3d.png\"/></MultiStateButton>");
    threeD->connectToParameter (&mode);
    EXPECT_EQ (frameShown (*threeD), 4);
    // The pointer is moved over the button first, so that the following press is drawn as the
    // pressed frame.
    hover (*threeD);
    threeD->mouseDown (mouseAt (*threeD, { 2, 2 }));
    EXPECT_EQ (frameShown (*threeD), 5);

    // A skin that asks for a single state still gets two, so the parameter always has at least two
    // positions.
    EXPECT_EQ (fromSkin<GFXMultiStateButton> (skin, "<MultiStateButton states=\"1\"/>")->getNumStates(), 2);
}

TEST (GFXMultiStateButton, ClicksFireEventsAndNeverChangeTheParameter)
{
    FloatParameter mode (9, "Mode", 0.0f, 1.0f, 0.0f);
    // HostView must exist before the clicks so that it can record any begin, set or end the
    // parameter would send to the host.
    HostView host (mode);
    GFXMultiStateButton button;
    button.setSize (20, 20);
    button.setVisible (true);
    button.connectToParameter (&mode);
    // Four actions are registered, one per click kind. Only the plain and Command ones are
    // expected to fire.
    button.addAction ("onClick", 1000, "Options");
    button.addAction ("onClickWithCtrl", 1001, "About");
    button.addAction ("onClickWithShift", 1002, "Select next preset");
    button.addAction ("onRightClick", 1003, "Select previous preset");
    ControllerLog editor;
    button.addListener (&editor);

    click (button);
    click (button, { 2, 2 }, commandLeft, commandLeft);
    click (button, { 2, 2 }, shiftLeft, shiftLeft);
    click (button, { 2, 2 }, rightButton, rightButton);

    // Shift and right clicks are left to the editor, so actions 1002 and 1003 never reach the
    // listener even though they are registered.
    EXPECT_EQ (editor.joined(), "event 1000, event 1001");
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();
}
