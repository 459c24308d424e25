/*
 * Feeds skins with malformed control elements to the panel builder and checks that each control
 * still comes out, paints and takes mouse input. The first test builds one nonsense element at a
 * time, works it like a user, and checks that the Drive parameter holds a finite number with no
 * gesture left open. The second test fills a template of each control kind with extreme sizes,
 * positions and offsets. It checks that every component, and a keyboard's keys, stays within
 * SkinLimits::largestSide, then paints each component into a small canvas and clicks it.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "tests/skin/SkinTestRig.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinLimits.h"
#include "skin/keyboard/ImageMidiKeyboard.h"

#include <cmath>

using namespace valtrune::test;
using namespace juce;

namespace
{
/** Renders the control, then drags, clicks and turns the wheel over it as a user would. */
void workLikeAUser (Component& c)
{
    // Renders before and after the input, so painting is tried on a fresh control and again on
    // whatever state the drags left.
    render (c);
    const auto centre = c.getLocalBounds().getCentre();
    c.mouseEnter (mouseAt (c, centre, {}));
    c.mouseDown (dragEvent (c, centre, centre));
    c.mouseDrag (dragEvent (c, centre, centre + Point<int> (37, -91)));
    // The second drag ends far outside the bounds and the release comes there too, so the gesture
    // must close even off the control.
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

    // Fresh maps each time, so Drive's value or an open gesture left by one element cannot show up
    // under the next.
    for (auto* element : elements)
    {
        SkinTestMaps maps;
        InMemorySkin skin (SkinFiles()
                               .add ("skin.xml", skinXml (String ("<controls>") + element + "</controls>"))
                               .add ("strip.png", makeStrip (10, 10, 3)),
                           &maps);
        auto panel = skin.source.createMainPanel();
        ASSERT_NE (panel, nullptr) << element;
        // There must be exactly one child: a nonsense element must still give its control rather
        // than being dropped.
        ASSERT_EQ (panel->getNumChildComponents(), 1) << element;

        workLikeAUser (*panel->getChildComponent (0));

        // isfinite fails on NaN or infinity, so any such value written to Drive is caught.
        EXPECT_TRUE (std::isfinite (maps.drive->getNormalisedValue())) << element;
        EXPECT_FALSE (maps.drive->isInGesture()) << element;
    }
}

namespace
{
/** Every component under the root, the root too. */
void collect (Component& c, Array<Component*>& all)
{
    // Walks depth first, root before its children, so nested panels and the knobs inside them are
    // all checked.
    all.add (&c);
    for (auto* child : c.getChildren())
        collect (*child, all);
}

/** Paints the component into a small canvas, as a host window shows part of a large editor. */
void paintBounded (Component& c)
{
    // The cleared 64 x 48 canvas clips the paint, so a control of the largest allowed size paints
    // without needing a canvas of its full size.
    Image canvas (Image::ARGB, 64, 48, true);
    Graphics g (canvas);
    c.paintEntireComponent (g, true);
}
}

// A skin's numbers at the ends of an int, at a size that would take gigabytes, negative and zero:
// every control kind comes out inside the skin limits, its key rectangles and strips too, and
// paints.
TEST (HostileControlElements, ExtremeSizesPositionsAndOffsetsAreCapped)
{
    // Both ends of int, a size far beyond any screen, negative one, zero, and a number written as
    // a float rather than an int.
    const char* const values[] = { "2147483647", "100000000", "-1", "0", "-2147483648", "1e12" };
    const String geometry = "<size width=\"V\" height=\"V\"/><pos left=\"V\" top=\"V\"/>";

    // G stands for the geometry string and V for the value. "-V" gives the negated value once the
    // doubled minus is removed.
    const String controls[] = {
        "<Knob>G</Knob>",
        "<Knob><gfx resource=\"strip.png\" framesNum=\"3\"/>G</Knob>",
        "<Switch style=\"Horizontal\" thumb=\"V\">G</Switch>",
        "<Animation>G</Animation>",
        "<Button>G</Button>",
        "<ToggleButton>G</ToggleButton>",
        "<MultiStateButton>G</MultiStateButton>",
        "<Rocker>G</Rocker>",
        "<PitchBender>G</PitchBender>",
        "<ModWheel>G</ModWheel>",
        "<Display><gfx resource=\"strip.png\" fontHeight=\"V\"/>G</Display>",
        "<DisplayFloat>G</DisplayFloat>",
        "<NumericDisplay>G</NumericDisplay>",
        "<PatternNumberDisplay>G</PatternNumberDisplay>",
        "<NoteDisplay>G<gfx><notes resource=\"strip.png\"/></gfx></NoteDisplay>",
        "<TextInput><font height=\"V\"/>G</TextInput>",
        "<MidiChannelDisplay>G</MidiChannelDisplay>",
        "<MidiKeyboard firstKey=\"60\" lastKey=\"62\">G<Keys><Key left=\"V\" right=\"V\"><gfx resource=\"strip.png\" framesNum=\"2\"/>G</Key>"
        "<Key><gfx resource=\"strip.png\"/><size width=\"V\" height=\"V\"/><pos left=\"-V\" top=\"-V\"/></Key></Keys></MidiKeyboard>",
        "<ImageComboBox>G<gfx resource=\"strip.png\" framesNum=\"3\"/><picker justification=\"tileAligned\" xOfs=\"V\" yOfs=\"V\"/>"
        "<param name=\"Drive\"/></ImageComboBox>",
        "<Mixer thumb=\"V\" gaps=\"V;V\">G<gfx><image name=\"slider\" strip=\"strip.png\" frames=\"3\"/></gfx>"
        "<parameters><param name=\"Drive;Channel\"/></parameters></Mixer>",
        "<Mixer readOnly=\"1\" gaps=\"V;V\">G<parameters><param name=\"Drive;Channel;Drive;Channel\"/></parameters></Mixer>",
        "<ModulationMatrix>G</ModulationMatrix>",
        "<Panel>G<controls ofsX=\"V\" ofsY=\"V\"><Knob>G</Knob><Panel><controls ofsX=\"V\" ofsY=\"V\"><Knob>G</Knob></controls>G</Panel></controls></Panel>",
    };

    // A component passes when x and y are within largestSide in either direction and its width and
    // height run from 0 up to largestSide.
    const auto inside = [] (Rectangle<int> r) {
        return std::abs (r.getX()) <= SkinLimits::largestSide && std::abs (r.getY()) <= SkinLimits::largestSide
               && isPositiveAndNotGreaterThan (r.getWidth(), SkinLimits::largestSide)
               && isPositiveAndNotGreaterThan (r.getHeight(), SkinLimits::largestSide);
    };

    for (const auto& control : controls)
    {
        for (auto* value : values)
        {
            // The order matters: G is replaced first so the V inside the geometry is filled too.
            // Dropping "--" then turns "-V" with -1 into 1, and with -2147483648 into 2147483648,
            // one past the top of int.
            const auto element = control.replace ("G", geometry).replace ("V", value).replace ("--", "");
            SCOPED_TRACE (element);

            SkinTestMaps maps;
            // The outer controls element's offsets take the value too, so they add to the
            // control's own extreme position.
            InMemorySkin skin (SkinFiles()
                                   .add ("skin.xml", skinXml ("<controls ofsX=\"" + String (value) + "\" ofsY=\"" + String (value) + "\">"
                                                              + element + "</controls>"))
                                   .add ("strip.png", makeStrip (10, 10, 3)),
                               &maps);
            auto panel = skin.source.createMainPanel();
            ASSERT_NE (panel, nullptr);
            ASSERT_EQ (panel->getNumChildComponents(), 1);

            Array<Component*> all;
            collect (*panel, all);

            // The ASSERT ends the case at the first component out of range and reports its name
            // and bounds.
            for (auto* c : all)
                ASSERT_TRUE (inside (c->getBounds())) << c->getName() << " " << c->getBounds().toString();

            // Key rectangles are floats and may lie up to three times largestSide from the origin,
            // but no key may be wider than largestSide. Notes 60 to 62 match firstKey and lastKey
            // in the template.
            if (auto* keyboard = dynamic_cast<MidiKeyboardComponent*> (panel->getChildComponent (0)))
            {
                for (int note = 60; note <= 62; ++note)
                {
                    const auto key = keyboard->getRectangleForKey (note);
                    EXPECT_LE (std::abs (key.getX()), 3.0f * SkinLimits::largestSide) << note;
                    EXPECT_LE (key.getWidth(), (float) SkinLimits::largestSide) << note;
                }
            }

            for (auto* c : all)
                paintBounded (*c);

            // As a user would, without rendering the whole of a control this large.
            auto& c = *panel->getChildComponent (0);
            const auto centre = c.getLocalBounds().getCentre();
            c.mouseDown (dragEvent (c, centre, centre));
            c.mouseDrag (dragEvent (c, centre, centre + Point<int> (37, -91)));
            c.mouseUp (dragEvent (c, centre, centre + Point<int> (37, -91)));
            wheel (c, 1.0f);
            paintBounded (c);
        }
    }
}
