/*
 * Builds one in-memory skin holding six display, text and picture-choice controls, creates its
 * main panel against test parameter maps, and checks that each tag yields the right control type,
 * placed by its size and pos, bound to its linked parameter and showing that parameter's value.
 * The parameters are set before the panel is built, so the first test reads values the controls
 * took at construction, and the second changes them afterwards and waits on the message loop for
 * the controls to follow. A last test feeds every numeric attribute extreme or malformed values
 * and must only build, drive and paint all seven controls without failing.
 */
#include "tests/skin/SkinTestRig.h"
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/EnumParameter.h"
#include "skin/GFXDisplayFloat.h"
#include "skin/GFXPanel.h"
#include "skin/ImageComboBox.h"
#include "skin/NumericDisplay.h"
#include "skin/PatternNumberDisplay.h"
#include "skin/TextInput.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Builds the links block that binds a control to the named parameter in the connectedTo role.
String linkedTo (const String& parameter)
{
    return "<links><link param=\"" + parameter + "\" as=\"connectedTo\"/></links>";
}

/** The displays, the field and the picture choice, written in a skin as its author would. */
struct DisplaysSkin
{
    DisplaysSkin()
    {
        // Three choices with "Square" as the default give the index 2 that the picture choice is
        // expected to show.
        shape = maps.parameters.addParameter (std::make_unique<EnumParameter> (2, "Shape", "Sine;Saw;Square", "Square"));
        // Set before createMainPanel so the linked controls show 0.25 from the moment they are
        // built.
        maps.drive->setValue (0.25f, false);

        const String controls =
            "<Display name=\"Readout\" readonly=\"yes\"><gfx resource=\"font.png\" fontHeight=\"16\"/>"
            "<size width=\"100\" height=\"20\"/>" + linkedTo ("Drive") + "</Display>"
            "<displayfloat name=\"Plain\"><size width=\"100\" height=\"20\"/><pos left=\"0\" top=\"20\"/>" + linkedTo ("Drive") + "</displayfloat>"
            "<NumericDisplay name=\"Amount\" digitsNum=\"3\" maxValue=\"1\"><digits resource=\"digits.png\"/>"
            "<pos left=\"0\" top=\"40\"/>" + linkedTo ("Drive") + "</NumericDisplay>"
            "<PatternNumberDisplay name=\"Pattern\"><gfx firstDigit=\"digits.png\"/><pos left=\"0\" top=\"60\"/></PatternNumberDisplay>"
            "<TEXTINPUT name=\"PresetNameDisplay\" editable=\"onDoubleClick\"><size width=\"120\" height=\"20\"/>"
            "<pos left=\"0\" top=\"100\"/>" + linkedTo ("Drive") + "</TEXTINPUT>"
            "<ImageComboBox name=\"Shapes\"><pos left=\"0\" top=\"130\"/><gfx resource=\"shapes.png\" framesNum=\"3\"/>"
            "<picker tilesInRow=\"2\"/><param name=\"Shape\"/></ImageComboBox>";

        skin = std::make_unique<InMemorySkin> (SkinFiles()
                                                   .add ("skin.xml", skinXml ("<size width=\"200\" height=\"200\"/><controls>"
                                                                              + controls + "</controls>"))
                                                   .add ("font.png", stripOf (8, 16, 128))
                                                   .add ("digits.png", stripOf (9, 14, 11))
                                                   .add ("shapes.png", stripOf (20, 10, 3)),
                                               &maps);
        // Must come after the parameter setup above, since the controls read their values while
        // the panel is built.
        panel = skin->source.createMainPanel();
    }

    // Searches the panel's direct children by name; a control of another kind gives nullptr from
    // the cast even when the name matches.
    template <typename Control>
    Control* find (const String& name) const
    {
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                return dynamic_cast<Control*> (c);
        return nullptr;
    }

    SkinTestMaps maps;
    Parameter* shape = nullptr;
    std::unique_ptr<InMemorySkin> skin;
    std::unique_ptr<GFXPanel> panel;
};
}

TEST (PanelDisplaysAndFields, EveryTagMakesItsControlBoundAndShowingItsValue)
{
    DisplaysSkin s;
    ASSERT_NE (s.panel, nullptr);
    // Six controls: the pattern display has no link but still counts.
    EXPECT_EQ (s.panel->getNumChildComponents(), 6);

    auto* readout = s.find<GFXDisplay> ("Readout");
    ASSERT_NE (readout, nullptr);
    // A Display tag must not yield the float subclass, and readonly="yes" leaves it disabled.
    EXPECT_EQ (dynamic_cast<GFXDisplayFloat*> (readout), nullptr);
    EXPECT_TRUE (readout->hasFont());
    EXPECT_FALSE (readout->isEnabled());
    EXPECT_EQ (readout->getText(), s.maps.drive->getText());

    auto* plain = s.find<GFXDisplayFloat> ("Plain");
    ASSERT_NE (plain, nullptr);
    // The lowercase displayfloat tag is still read, and shows the drive value as plain text.
    EXPECT_EQ (plain->getText(), "0.25");
    EXPECT_EQ (plain->getBounds(), Rectangle<int> (0, 20, 100, 20));

    auto* amount = s.find<NumericDisplay> ("Amount");
    ASSERT_NE (amount, nullptr);
    EXPECT_EQ (amount->getDisplayValue(), 0.25);
    // No firstDigitOrder puts the first digit at 10^-1, so 0.25 shows "250"; three 9 by 14 strip
    // cells give 27 by 14 at the pos offset.
    EXPECT_EQ (amount->getBounds(), Rectangle<int> (0, 40, 27, 14));
    // x 13 is in the second 9 pixel cell, where digit 5 is frame 6.
    EXPECT_EQ (frameAt (render (*amount), 13, 7), 6);   // the 5 of 250

    auto* pattern = s.find<PatternNumberDisplay> ("Pattern");
    ASSERT_NE (pattern, nullptr);
    EXPECT_EQ (pattern->getNumCells(), 4);

    auto* field = s.find<TextInput> ("PresetNameDisplay");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), s.maps.drive->getText());
    EXPECT_TRUE (field->isEditableOnDoubleClick());
    EXPECT_EQ (field->getParameter(), s.maps.drive);

    auto* shapes = s.find<ImageComboBox> ("Shapes");
    ASSERT_NE (shapes, nullptr);
    // With no size element the picture choice takes one 20 by 10 strip frame as its bounds.
    EXPECT_EQ (shapes->getBounds(), Rectangle<int> (0, 130, 20, 10));
    EXPECT_EQ (shapes->getCurrentIndex(), 2);
    EXPECT_EQ (shapes->getTilesInRow(), 2);
    EXPECT_TRUE (shapes->isVisible());
}

TEST (PanelDisplaysAndFields, TheControlsFollowTheirParametersAfterTheBuild)
{
    DisplaysSkin s;
    ASSERT_NE (s.panel, nullptr);
    // Both parameters change after the build; the controls pick this up through the message loop,
    // not at once.
    s.maps.drive->setValue (0.5f, true);
    s.shape->setIntValue (0, true);

    auto* amount = s.find<NumericDisplay> ("Amount");
    auto* shapes = s.find<ImageComboBox> ("Shapes");
    runMessageLoopUntil ([&] { return amount->getDisplayValue() == 0.5 && shapes->getCurrentIndex() == 0; });
    EXPECT_EQ (amount->getDisplayValue(), 0.5);
    EXPECT_EQ (shapes->getCurrentIndex(), 0);
    // The float display shows 0.5 without trailing zeros, like "0.25" above.
    EXPECT_EQ (s.find<GFXDisplayFloat> ("Plain")->getText(), "0.5");
}

// Whatever numbers a skin writes, the controls are built, drawn and opened without harm.
TEST (PanelDisplaysAndFields, ExtremeNumbersInTheSkinDoNoHarm)
{
    ScopedDefaultLookAndFeel laf;

    // Huge and most-negative ints, out-of-range doubles, nan, inf, empty, zero and negative
    // strings, each used for every numeric attribute at once.
    for (const String value : { "2147483647", "-2147483648", "1e308", "-1e308", "nan", "inf", "", "0", "-1" })
    {
        SCOPED_TRACE (value.toStdString());
        // The value comes already quoted, so it can sit straight after an attribute's equals sign.
        const auto v = "\"" + value + "\"";
        const auto box = "<size width=" + v + " height=" + v + "/><pos left=" + v + " top=" + v + "/>";
        const String controls =
            "<Display name=\"a\" firstASCII=" + v + "><gfx resource=\"font.png\" fontHeight=" + v + " firstASCII=" + v + "/>" + box + "</Display>"
            "<DisplayFloat name=\"b\">" + box + "</DisplayFloat>"
            "<NumericDisplay name=\"c\" digitsNum=" + v + " firstDigitOrder=" + v + " minValue=" + v + " maxValue=" + v
                + "><digits resource=\"digits.png\"/><sign><gfx resource=\"digits.png\"/></sign>" + box + "</NumericDisplay>"
            "<NumericDisplay name=\"d\" digitsNum=\"10\" minValue=\"-1e308\" maxValue=" + v + ">" + box + "</NumericDisplay>"
            "<PatternNumberDisplay name=\"e\" notePatternMin=" + v + " notePatternMax=" + v + " slotMax=" + v + "><gfx/>" + box + "</PatternNumberDisplay>"
            "<TextInput name=\"f\"><font name=\"x\" height=" + v + " extraKerning=" + v + "/>" + box + "</TextInput>"
            "<ImageComboBox name=\"g\"><gfx resource=\"shapes.png\" framesNum=" + v + "/><picker tilesInRow=" + v
                + " justification=\"tileAligned\" tile=" + v + " xOfs=" + v + " yOfs=" + v + "/>" + box + "</ImageComboBox>";

        SkinTestMaps maps;
        InMemorySkin skin (SkinFiles()
                               .add ("skin.xml", skinXml ("<size width=\"200\" height=\"200\"/><controls>" + controls + "</controls>"))
                               .add ("font.png", stripOf (8, 16, 128))
                               .add ("digits.png", stripOf (9, 14, 11))
                               .add ("shapes.png", stripOf (20, 10, 3)),
                           &maps);
        auto panel = skin.source.createMainPanel();
        ASSERT_NE (panel, nullptr);
        // All seven controls must be built even when their attributes are unusable.
        EXPECT_EQ (panel->getNumChildComponents(), 7);

        FloatingHostForTests host;
        host.addAndMakeVisible (*panel);

        for (auto* control : panel->getChildren())
        {
            // Moving every control to the origin makes sure each is drawn inside the 300 by 200
            // image below.
            control->setTopLeftPosition (0, 0);

            if (auto* numeric = dynamic_cast<NumericDisplay*> (control))
                for (double shown : { 1e308, -1e308, 0.5, std::numeric_limits<double>::quiet_NaN() })
                    numeric->setDisplayValue (false, shown);

            if (auto* pattern = dynamic_cast<PatternNumberDisplay*> (control))
                pattern->setValue (std::numeric_limits<int>::min());

            // Opening the picker runs its tile layout with the extreme tilesInRow, tile and offset
            // values.
            if (auto* choice = dynamic_cast<ImageComboBox*> (control))
                choice->showPicker();
        }

        Image image (Image::ARGB, 300, 200, true);
        Graphics g (image);
        // No pixels are checked: the case passes once painting the whole host completes.
        host.paintEntireComponent (g, true);
    }
}
