/*
 * Checks, for each of five control kinds bound to a parameter, that taking the control off its
 * on-screen parent during a drag ends the parameter's gesture. Each case is built fresh in its own
 * desktop, dragged until the gesture starts, then removed.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "core/parameters/IntParameter.h"
#include "skin/knobs/GFXKnob.h"
#include "skin/knobs/GFXSwitch.h"
#include "skin/buttons/GFXToggleButton.h"
#include "skin/knobs/MixerController.h"
#include "skin/displays/NoteDisplay.h"

using namespace valtrune::test;
using namespace juce;

// The editor closes in the middle of a drag: its controls are taken off screen, not deleted, and
// no release will come. The host's touch must not stay latched.
TEST (GestureOffScreen, EveryControlEndsItsGestureWhenTakenOffScreen)
{
    FloatParameter value (0, "Value", 0.0f, 1.0f, 0.5f);
    IntParameter note (1, "Note", 0, 127, 60);

    // parameter is the one the control is bound to, so the loop checks the gesture of the right
    // parameter. name tags failure messages.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Component>()> make;
        Parameter& parameter;
    };

    // Binds the control and gives it 40 x 40 bounds, so the point (5, 5) used below lies inside
    // it.
    const auto linked = [] (auto control, Parameter& p) {
        control->connectToParameter (&p);
        control->setBounds (0, 0, 40, 40);
        return control;
    };

    const Case cases[] = {
        { "knob", [&] { return std::unique_ptr<Component> (linked (std::make_unique<GFXKnob>(), value)); }, value },
        { "switch", [&] { return std::unique_ptr<Component> (linked (std::make_unique<GFXSwitch>(), value)); }, value },
        { "toggle", [&] { return std::unique_ptr<Component> (linked (std::make_unique<GFXToggleButton>(), value)); }, value },
        { "note", [&] { return std::unique_ptr<Component> (linked (std::make_unique<NoteDisplay>(), note)); }, note },
        { "mixer", [&] {
              // The mixer takes its parameter through addParameter rather than connectToParameter,
              // so it is built on its own.
              auto mixer = std::make_unique<MixerController>();
              mixer->setBounds (0, 0, 40, 40);
              mixer->addParameter (&value);
              return std::unique_ptr<Component> (std::move (mixer));
          }, value },
    };

    for (const auto& c : cases)
    {
        OnScreenTestDesktop editor;
        auto control = c.make();
        editor.addAndMakeVisible (*control);

        control->mouseEnter (mouseAt (*control, { 5, 5 }, {}));
        control->mouseDown (dragEvent (*control, { 5, 5 }, { 5, 5 }));
        control->mouseDrag (dragEvent (*control, { 5, 5 }, { 5, 2 }));
        // Asserted so that a control that never began a gesture cannot pass the check below.
        ASSERT_TRUE (c.parameter.isInGesture()) << c.name;

        // The control is only removed and stays alive until the end of the iteration, so the
        // gesture must end because the control left the screen, not because it was destroyed.
        editor.removeChildComponent (control.get());
        EXPECT_FALSE (c.parameter.isInGesture()) << c.name;
    }
}
