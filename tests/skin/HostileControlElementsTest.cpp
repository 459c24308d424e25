#include "tests/skin/SkinControlTestKit.h"
#include "tests/skin/SkinTestRig.h"
#include "skin/panel/GFXPanel.h"

#include <cmath>

using namespace valtrune::test;
using namespace juce;

namespace
{
/** Renders the control, then drags, clicks and turns the wheel over it as a user would. */
void workLikeAUser (Component& c)
{
    render (c);
    const auto centre = c.getLocalBounds().getCentre();
    c.mouseEnter (mouseAt (c, centre, {}));
    c.mouseDown (dragEvent (c, centre, centre));
    c.mouseDrag (dragEvent (c, centre, centre + Point<int> (37, -91)));
    c.mouseDrag (dragEvent (c, centre, centre + Point<int> (-500, 400)));
    c.mouseUp (dragEvent (c, centre, centre + Point<int> (-500, 400)));
    wheel (c, 1.0f);
    render (c);
}
}

// A skin is input, not trust: sizes, counts and ranges that make no sense give a control that
// still draws and works, never a crash, and nothing that is not a number reaches a parameter.
TEST (HostileControlElements, ControlsOfNonsenseElementsStillDrawAndWork)
{
    const char* const elements[] = {
        "<Knob><gfx resource=\"strip.png\" framesNum=\"-7\"/><size width=\"-20\" height=\"-20\"/></Knob>",
        "<Knob><gfx resource=\"strip.png\" framesNum=\"2147483647\"/></Knob>",
        "<Knob><size width=\"0\" height=\"0\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></Knob>",
        "<Switch style=\"Horizontal\" thumb=\"100000\"><size width=\"40\" height=\"20\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></Switch>",
        "<Switch style=\"Horizontal\" thumb=\"2147483647\"><size width=\"40\" height=\"20\"/></Switch>",
        "<Switch style=\"Vertical\" thumb=\"-50\"><size width=\"20\" height=\"40\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></Switch>",
        "<Button autorepeat=\"yes\" clickEvent=\"sometimes\"><gfx resource=\"strip.png\" framesNum=\"0\"/></Button>",
        "<ToggleButton style=\"3D\" radioGroupId=\"-3\"><gfx resource=\"strip.png\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></ToggleButton>",
        "<MultiStateButton states=\"2147483647\" style=\"3D\"><gfx resource=\"strip.png\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></MultiStateButton>",
        "<MultiStateButton states=\"-4\"><size width=\"3\" height=\"3\"/></MultiStateButton>",
        "<Rocker type=\"diagonal\"><size width=\"1\" height=\"1\"/></Rocker>",
        "<MidiKeyboard firstKey=\"127\" lastKey=\"127\"><size width=\"30\" height=\"20\"/><Keys><Key><gfx resource=\"strip.png\" framesNum=\"-1\"/>"
        "<size width=\"-5\" height=\"100000\"/><pos left=\"-300\" top=\"9000\"/></Key><Key/></Keys></MidiKeyboard>",
        "<MidiKeyboard firstKey=\"60\" lastKey=\"60\"><size width=\"30\" height=\"20\"/><Keys><Key><gfx resource=\"strip.png\" framesNum=\"2147483647\"/>"
        "<size width=\"30\" height=\"100000\"/></Key></Keys></MidiKeyboard>",
        "<MidiKeyboard firstKey=\"0\" lastKey=\"0\"><size width=\"5\" height=\"5\"/></MidiKeyboard>",
        "<PitchBender><size width=\"10\" height=\"10\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></PitchBender>",
        "<NoteDisplay><size width=\"-30\" height=\"-16\"/><gfx><notes resource=\"strip.png\"/><tones resource=\"missing.png\"/></gfx>"
        "<links><link param=\"Drive\" as=\"connectedTo\"/></links></NoteDisplay>",
        "<Mixer thumb=\"-9\" gaps=\"-100;nonsense;7\"><size width=\"5\" height=\"5\"/><gfx><image name=\"slider\" strip=\"strip.png\" frames=\"100000\"/>"
        "<image name=\"display\" strip=\"strip.png\" frames=\"-2\"/></gfx><parameters><param name=\";;Drive;;Drive;\"/></parameters></Mixer>",
        "<Mixer readOnly=\"true\" gaps=\"2147483647;2147483647\"><size width=\"50\" height=\"50\"/>"
        "<gfx><image name=\"slider\" strip=\"strip.png\" frames=\"3\"/></gfx><parameters><param name=\"Drive;Channel\"/></parameters></Mixer>",
    };

    for (auto* element : elements)
    {
        SkinTestMaps maps;
        InMemorySkin skin (SkinFiles()
                               .add ("skin.xml", skinXml (String ("<controls>") + element + "</controls>"))
                               .add ("strip.png", makeStrip (10, 10, 3)),
                           &maps);
        auto panel = skin.source.createMainPanel();
        ASSERT_NE (panel, nullptr) << element;
        ASSERT_EQ (panel->getNumChildComponents(), 1) << element;

        workLikeAUser (*panel->getChildComponent (0));

        EXPECT_TRUE (std::isfinite (maps.drive->getNormalisedValue())) << element;
        EXPECT_FALSE (maps.drive->isInGesture()) << element;
    }
}
