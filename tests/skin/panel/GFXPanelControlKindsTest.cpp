/*
 * Builds a main panel from an in-memory skin that holds one control of each kind, then finds each
 * child by name and checks its type, its parameter binding, its size or its event. The skin's
 * controls link to parameters by name, and SkinTestMaps supplies the objects the bindings must
 * resolve to. The rocker is driven with a mouse press and release, and a ControllerLog listening
 * on the panel records the event it sends.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "tests/skin/SkinTestRig.h"
#include "skin/buttons/GFXButton.h"
#include "skin/knobs/GFXKnob.h"
#include "skin/buttons/GFXMultiStateButton.h"
#include "skin/panel/GFXPanel.h"
#include "skin/buttons/GFXRocker.h"
#include "skin/knobs/GFXSwitch.h"
#include "skin/buttons/GFXToggleButton.h"
#include "skin/keyboard/ImageMidiKeyboard.h"
#include "skin/knobs/MixerController.h"
#include "skin/keyboard/ModWheel.h"
#include "skin/displays/NoteDisplay.h"
#include "skin/keyboard/PitchBender.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// The tags are written in mixed case (knob, Switch, ROCKER) so that matching them must ignore
// case, and each links to a parameter by name or sends the Options event.
const char* const everyKind =
    "<controls>"
    "<knob name=\"knob\"><gfx resource=\"strip.png\" framesNum=\"5\"/><pos left=\"1\" top=\"2\"/>"
    "  <links><link param=\"Drive\" as=\"connectedTo\"/></links></knob>"
    "<Switch name=\"switch\" style=\"Vertical\"><size width=\"10\" height=\"40\"/>"
    "  <links><link param=\"Drive\" as=\"connectedTo\"/></links></Switch>"
    "<Button name=\"button\"><size width=\"20\" height=\"10\"/>"
    "  <actions><action type=\"onClick\" event=\"Options\"/></actions></Button>"
    "<ToggleButton name=\"toggle\"><gfx resource=\"strip.png\"/><links><link param=\"Channel\" as=\"connectedTo\"/></links></ToggleButton>"
    "<MultiStateButton name=\"multi\" states=\"3\"><size width=\"16\" height=\"16\"/></MultiStateButton>"
    "<ROCKER name=\"rocker\" type=\"horizontal\"><size width=\"30\" height=\"10\"/>"
    "  <actions><action type=\"onMoreClick\" event=\"Options\"/></actions></ROCKER>"
    "<MidiKeyboard name=\"keys\" firstKey=\"48\" lastKey=\"72\"><size width=\"200\" height=\"40\"/></MidiKeyboard>"
    "<PitchBender name=\"bender\"><size width=\"20\" height=\"60\"/></PitchBender>"
    "<ModWheel name=\"wheel\"><size width=\"20\" height=\"60\"/></ModWheel>"
    "<NoteDisplay name=\"note\"><size width=\"30\" height=\"16\"/></NoteDisplay>"
    "<Mixer name=\"mixer\"><size width=\"60\" height=\"50\"/>"
    "  <gfx><image name=\"slider\" strip=\"strip.png\" frames=\"5\"/></gfx>"
    "  <parameters><param name=\"Drive;Channel\"/><param name=\"Nothing\"/></parameters></Mixer>"
    "</controls>";
}

// Each control kind of this family is made from its tag (ignoring case), named, bound and placed
// as a skin author writes it.
TEST (GFXPanelControlKinds, EveryKindIsMadeBoundAndConfigured)
{
    SkinTestMaps maps;
    // The maps handed to the skin are what the links resolve against, so each bound control must
    // hold maps.drive or maps.channel.
    InMemorySkin skin (SkinFiles().add ("skin.xml", skinXml (everyKind)).add ("strip.png", makeStrip (12, 12, 5)), &maps);
    const auto panel = skin.source.createMainPanel();
    ASSERT_NE (panel, nullptr);

    // Looks only at the panel's direct children and returns the first one with the name, or null,
    // which each ASSERT_NE below then catches.
    const auto child = [&] (const char* name) -> Component* {
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    };

    auto* knob = dynamic_cast<GFXKnob*> (child ("knob"));
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getParameter(), maps.drive);
    // The position comes from the pos element and the 12 x 12 size from the strip image.
    EXPECT_EQ (knob->getBounds(), Rectangle<int> (1, 2, 12, 12));

    auto* fader = dynamic_cast<GFXSwitch*> (child ("switch"));
    ASSERT_NE (fader, nullptr);
    EXPECT_EQ (fader->getStyle(), GFXSwitch::vertical);
    EXPECT_EQ (fader->getParameter(), maps.drive);

    auto* button = dynamic_cast<GFXButton*> (child ("button"));
    ASSERT_NE (button, nullptr);
    // The Options event is expected to arrive as the number 1000.
    EXPECT_EQ (button->getOnClickEvent(), 1000);

    auto* toggle = dynamic_cast<GFXToggleButton*> (child ("toggle"));
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getParameter(), maps.channel);
    EXPECT_EQ (toggle->getHeight(), 30);

    auto* multi = dynamic_cast<GFXMultiStateButton*> (child ("multi"));
    ASSERT_NE (multi, nullptr);
    EXPECT_EQ (multi->getNumStates(), 3);

    auto* rocker = dynamic_cast<GFXRocker*> (child ("rocker"));
    ASSERT_NE (rocker, nullptr);
    ControllerLog editor;
    // The log records what the panel passes to its listeners, so the rocker's event must travel
    // through the panel.
    panel->addListener (&editor);
    // A press and release near the right end of the 30-pixel rocker fire its onMoreClick action.
    rocker->mouseDown (mouseAt (*rocker, { 25, 5 }));
    rocker->mouseUp (mouseAt (*rocker, { 25, 5 }));
    EXPECT_EQ (editor.joined(), "event 1000");

    auto* keys = dynamic_cast<ImageMidiKeyboard*> (child ("keys"));
    ASSERT_NE (keys, nullptr);
    EXPECT_EQ (keys->getRangeStart(), 48);
    EXPECT_EQ (keys->getWidth(), 200);

    EXPECT_NE (dynamic_cast<PitchBender*> (child ("bender")), nullptr);
    EXPECT_NE (dynamic_cast<ModWheel*> (child ("wheel")), nullptr);
    EXPECT_NE (dynamic_cast<NoteDisplay*> (child ("note")), nullptr);

    auto* mixer = dynamic_cast<MixerController*> (child ("mixer"));
    ASSERT_NE (mixer, nullptr);
    // Two param entries give two strips, and the second strip is bound to Channel.
    EXPECT_EQ (mixer->getNumStrips(), 2);
    EXPECT_EQ (mixer->ParameterController::getParameter (1), maps.channel);
    EXPECT_EQ (mixer->getSliderStrip (1)->getX(), 48);
}
