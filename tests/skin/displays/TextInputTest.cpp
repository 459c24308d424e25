/*
 * Tests the text field, which shows a parameter's formatted value or its own text and opens a text
 * editor for typing. The fixtures place the field on an on-screen test desktop and send real mouse
 * and key input through PeerInput, then let the message loop run until editing ends. A HostView
 * checks that a Return writes the parameter once inside one gesture, and ValueChanges counts the
 * listener notifications. Other tests cover unit and multiplier parsing, the default text, how the
 * field paints, how it reads its skin element, and how the editor inherits the field's colours,
 * font and indents.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/displays/TextInput.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Counts value-changed callbacks, so that a test can tell how many committed edits reached
// listeners.
struct ValueChanges : public GUIController::Listener
{
    void controllerValueChanged (GUIController*) override { ++count; }
    int count = 0;
};

/** A field 120 x 24 at (10, 10) of an on-screen editor stand-in, bound to "Drive". */
struct OnScreenField : public ::testing::Test
{
    OnScreenField()
    {
        // Integer format makes the value 25 show as "25".
        drive.setFormat (Parameter::formatInteger);
        field.setBounds (10, 10, 120, 24);
        desktop.addAndMakeVisible (field);
        field.connectToParameter (&drive);
        field.addListener (&changes);
    }

    ~OnScreenField() override
    {
        // Leave the mouse source up and away for the next test.
        input.release ({ 390, 290 });
    }

    ScopedDefaultLookAndFeel laf;
    // Members are built in declaration order, so drive comes before the HostView that watches it
    // and desktop before the PeerInput that drives it.
    FloatParameter drive { 5, "Drive", 0.0f, 100.0f, 25.0f };
    HostView host { drive };
    OnScreenTestDesktop desktop;
    TextInput field { "Preset" };
    ValueChanges changes;
    PeerInput input { desktop };
};
}

TEST_F (OnScreenField, AClickOpensTheFieldWithTheKeyboardFocus)
{
    EXPECT_EQ (field.getText(), "25");
    // Desktop point (40, 20) lies inside the field's 120 × 24 box at (10, 10).
    input.click ({ 40, 20 });

    ASSERT_NE (field.getEditor(), nullptr);
    EXPECT_TRUE (field.isBeingEdited());
    EXPECT_TRUE (field.getEditor()->getWantsKeyboardFocus());
    EXPECT_TRUE (field.getEditor()->hasKeyboardFocus (false));
    // Both characters of "25" are selected, so typing replaces the value.
    EXPECT_EQ (field.getEditor()->getHighlightedRegion().getLength(), 2);   // all selected
    EXPECT_EQ (field.getEditor()->getBounds(), field.getLocalBounds());
}

TEST_F (OnScreenField, TypingAndReturnSetTheParameterOnceInOneGesture)
{
    input.click ({ 40, 20 });
    input.type ("60");
    runMessageLoopFor (20);
    EXPECT_EQ (field.getText(), "60");   // the field follows the typing
    // Typing alone writes nothing: the parameter changes only when the edit is committed.
    EXPECT_TRUE (host.events.isEmpty());

    input.key (KeyPress (KeyPress::returnKey));
    runMessageLoopUntil ([this] { return ! field.isBeingEdited(); });

    EXPECT_FALSE (field.isBeingEdited());
    EXPECT_EQ (drive.getValue(), 60.0f);
    // Return commits once: one gesture around a single set, and exactly one value-change callback.
    EXPECT_EQ (host.str(), "begin, set 60, end");
    EXPECT_EQ (changes.count, 1);
}

TEST_F (OnScreenField, EscapeRestoresTheTextAndSetsNothing)
{
    input.click ({ 40, 20 });
    input.type ("7");
    runMessageLoopFor (20);
    EXPECT_EQ (field.getText(), "7");

    input.key (KeyPress (KeyPress::escapeKey));
    runMessageLoopUntil ([this] { return ! field.isBeingEdited(); });

    // Escape drops the typed "7" and shows the parameter's text again without writing anything.
    EXPECT_EQ (field.getText(), "25");
    EXPECT_EQ (drive.getValue(), 25.0f);
    EXPECT_TRUE (host.events.isEmpty());
    EXPECT_EQ (changes.count, 0);
}

TEST_F (OnScreenField, DoubleClickEditingOnlyWhenClicksDoNot)
{
    // Editable on double click only: a single click must not open the editor.
    field.setEditable (false, true);
    input.click ({ 40, 20 });
    EXPECT_FALSE (field.isBeingEdited());

    input.doubleClick ({ 40, 20 });
    EXPECT_TRUE (field.isBeingEdited());

    field.setEditable (true, true);
    // When both are requested, editing on click wins and the double-click flag is cleared.
    EXPECT_TRUE (field.isEditableOnClick());
    EXPECT_FALSE (field.isEditableOnDoubleClick());

    field.setEditable (false, false);
    field.setEnabled (true);
    TextInput other;
    other.setEditable (false, false);
    other.setBounds (10, 50, 100, 20);
    desktop.addAndMakeVisible (other);
    // (20, 60) lies inside the second field at (10, 50). With both flags off, even a double click
    // does not edit it.
    input.doubleClick ({ 20, 60 });
    EXPECT_FALSE (other.isBeingEdited());
}

TEST_F (OnScreenField, DisabledOrWithTheEditorsPressesTheFieldDoesNotEdit)
{
    // Right and Shift presses are left to the editor and must not open the field.
    input.click ({ 40, 20 }, ModifierKeys::rightButtonModifier);
    input.click ({ 40, 20 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_FALSE (field.isBeingEdited());

    field.setEnabled (false);
    input.click ({ 40, 20 });
    EXPECT_FALSE (field.isBeingEdited());
}

namespace
{
/** A value field for a frequency shown in hertz and kilohertz, 120 x 24 at (10, 10). */
struct FrequencyField : public ::testing::Test
{
    FrequencyField()
    {
        highPass.setUnit ("Hz");
        // One decimal place with a kilo prefix: 1622 shows as "1.6kHz".
        highPass.setFormat (Parameter::formatDecimalOrKilo1);
        field.setBounds (10, 10, 120, 24);
        desktop.addAndMakeVisible (field);
        field.connectToParameter (&highPass);
        field.addListener (&changes);
    }

    ~FrequencyField() override { input.release ({ 390, 290 }); }

    /** Opens the field (all of its text selected), types and presses Return. */
    void enter (const juce::String& typed)
    {
        // The click selects all text, so the typed string replaces the old value.
        input.click ({ 40, 20 });
        input.type (typed);
        input.key (KeyPress (KeyPress::returnKey));
        runMessageLoopUntil ([this] { return ! field.isBeingEdited(); });
    }

    ScopedDefaultLookAndFeel laf;
    FloatParameter highPass { 7, "Tone High-Pass", 622.0f, 2622.0f, 1622.0f };
    HostView host { highPass };
    OnScreenTestDesktop desktop;
    TextInput field { "Tone High-Pass Value" };
    ValueChanges changes;
    PeerInput input { desktop };
};
}

TEST_F (FrequencyField, AValueTypedWithItsUnitOrMultiplierIsReadAsTheFieldShowsIt)
{
    struct Case { const char* typed; float value; const char* shown; };
    const Case cases[] = {
        { "1.8kHz",  1800.0f, "1.8kHz" },
        { "700 Hz",  700.0f,  "700Hz" },
        { "1.9 k",   1900.0f, "1.9kHz" },
        { "2000",    2000.0f, "2kHz" },
        { "9 KHZ",   2622.0f, "2.6kHz" },
    };

    for (const auto& c : cases)
    {
        host.events.clear();
        enter (c.typed);
        EXPECT_EQ (highPass.getValue(), c.value) << c.typed;
        EXPECT_EQ (field.getText(), c.shown) << c.typed;
        EXPECT_EQ (host.str(), "begin, set " + juce::String (c.value) + ", end") << c.typed;
    }

    // One value change per committed entry, five in all.
    EXPECT_EQ (changes.count, 5);
}

TEST_F (FrequencyField, TextThatIsNoValueChangesNothingAndTheFieldShowsTheValueAgain)
{
    // Text that parses to no value, including a number with the wrong unit, leaves the parameter
    // at 1622 and brings back its formatted text.
    for (auto* typed : { "abc", "1.8 dB", "-inf" })
    {
        enter (typed);
        EXPECT_EQ (highPass.getValue(), 1622.0f) << typed;
        EXPECT_EQ (field.getText(), "1.6kHz") << typed;
    }

    EXPECT_TRUE (host.events.isEmpty()) << host.str();
    EXPECT_EQ (changes.count, 0);
}

namespace
{
/** An unbound field "Hello", 100 x 20, on an on-screen editor stand-in. */
struct LooseField : public ::testing::Test
{
    LooseField()
    {
        field.setBounds (0, 0, 100, 20);
        desktop.addAndMakeVisible (field);
    }

    ScopedDefaultLookAndFeel laf;
    OnScreenTestDesktop desktop;
    // The second argument is the field's starting text. No parameter is bound.
    TextInput field { "Name", "Hello" };
    PeerInput input { desktop };
};
}

TEST_F (LooseField, WithoutParameterItEditsItsOwnText)
{
    ValueChanges changes;
    field.addListener (&changes);

    field.showEditor();
    // The caret is placed after the five letters of "Hello", so the typed "!" is appended.
    field.getEditor()->setCaretPosition (5);
    input.type ("!");
    input.key (KeyPress (KeyPress::returnKey));
    runMessageLoopUntil ([this] { return ! field.isBeingEdited(); });

    EXPECT_EQ (field.getText(), "Hello!");
    // An unbound field keeps the edit as its own text and sends no value-change callback.
    EXPECT_EQ (changes.count, 0);
}

TEST (TextInput, TheDefaultTextShowsForAnEmptyText)
{
    ScopedDefaultLookAndFeel laf;
    RepaintCountingDesktop desktop;
    TextInput field ("Name", "");
    field.setBounds (0, 0, 100, 20);
    field.setColour (TextEditor::textColourId, Colours::red);
    desktop.addAndMakeVisible (field);

    const auto redInk = [&] {
        return countPixels (render (field), field.getLocalBounds(),
                            [] (Colour c) { return c.getRed() > 200 && c.getGreen() < 100; });
    };

    // The default text is shown in the text colour only when the text is empty, so no red ink
    // appears yet.
    EXPECT_EQ (redInk(), 0);
    field.setDefaultText ("untitled");
    EXPECT_GT (redInk(), 0);

    field.setText ("x");
    const int before = desktop.repaints;
    // With a non-empty text the default text is hidden, so changing it causes no repaint.
    field.setDefaultText ("other");
    EXPECT_EQ (desktop.repaints, before);
    // centredLeft is the field's default justification, so setting it again changes nothing and
    // causes no repaint.
    field.setJustification (Justification::centredLeft);
    EXPECT_EQ (desktop.repaints, before);
}

TEST (TextInput, WithBothColoursTransparentOnlyTheTextIsDrawn)
{
    ScopedDefaultLookAndFeel laf;
    TextInput field ("Name", "Hello");
    field.setBounds (0, 0, 100, 20);

    auto boxed = render (field);
    // The default look draws a white outline on the top row and a light grey background inside.
    EXPECT_TRUE (pixelIs (boxed, 50, 0, Colours::white));         // the outline
    EXPECT_TRUE (pixelIs (boxed, 90, 10, Colour (0xffe3e3e3)));   // the background

    field.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    field.setColour (TextEditor::outlineColourId, Colours::transparentBlack);
    auto bare = render (field);
    EXPECT_TRUE (pixelIs (bare, 50, 0, Colours::transparentBlack));
    EXPECT_TRUE (pixelIs (bare, 90, 10, Colours::transparentBlack));

    // With both colours transparent, the text itself is still drawn as opaque ink.
    EXPECT_GT (countPixels (bare, { 5, 4, 35, 12 }, isOpaqueInk), 10);
}

TEST_F (LooseField, TheOutlineTurnsOrangeWhileEditing)
{
    field.showEditor();
    const auto outline = render (field).getPixelAt (50, 0);
    // While the editor is open the outline turns orange: strong red, little blue.
    EXPECT_GT (outline.getRed(), 200);
    EXPECT_LT (outline.getBlue(), 100);
}

TEST (TextInput, ReadsItsSkinElement)
{
    ScopedDefaultLookAndFeel laf;
    SkinFolder skin;
    auto source = skin.source();

    struct Case
    {
        const char* attributes;
        int justification;
        bool onClick, onDoubleClick, paramReset;
    };

    // Without attributes the field is centredLeft and editable on click. The values are matched
    // exactly, so "Center" and "OnDoubleClick" fall back to the defaults, and paramReset "0" stays
    // off.
    const Case cases[] = {
        { "", Justification::centredLeft, true, false, false },
        { "justification=\"left\" editable=\"no\" paramReset=\"yes\"", Justification::left, false, false, true },
        { "justification=\"center\" editable=\"onDoubleClick\"", Justification::centred, false, true, false },
        { "justification=\"Center\" editable=\"onClick\" paramReset=\"0\"", Justification::centredLeft, true, false, false },
        { "justification=\"right\" editable=\"OnDoubleClick\"", Justification::right, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto xml = element ("<TextInput name=\"PresetNameDisplay\" " + String (c.attributes) + "/>");
        TextInput field;
        field.configure (*xml, *source);

        // The field's text starts as the element's name attribute.
        EXPECT_EQ (field.getText(), "PresetNameDisplay");
        EXPECT_EQ (field.getJustification().getFlags(), c.justification);
        EXPECT_EQ (field.isEditableOnClick(), c.onClick);
        EXPECT_EQ (field.isEditableOnDoubleClick(), c.onDoubleClick);
        EXPECT_EQ (field.getParamReset(), c.paramReset);
    }

    auto xml = element ("<TextInput name=\"N\" defaultText=\"none\" backgroundColour=\"ff102030\" "
                        "textColour=\"x80FF0000\" caretColour=\"ff00ff00\">"
                        "<pos left=\"3\" top=\"4\"/><size width=\"90\" height=\"18\"/><POS left=\"5\"/>"
                        "<font name=\"Missing Face\" style=\"bold\" styleOSX=\"plain\" height=\"11\" extraKerning=\"0.05\"/>"
                        "</TextInput>");
    TextInput field;
    field.configure (*xml, *source);

    EXPECT_EQ (field.getDefaultText(), "none");
    // pos sets (3, 4) and size 90 × 18, then the later POS with only left moves the field to (5,
    // 0).
    EXPECT_EQ (field.getBounds(), Rectangle<int> (5, 0, 90, 18));   // every "pos" and "size", in order
    EXPECT_EQ (field.findColour (TextEditor::backgroundColourId), Colour (0xff102030));
    EXPECT_EQ (field.findColour (TextEditor::textColourId), Colour (0x80ff0000));
    // The textColour value x80FF0000 is expected to read as 0x80ff0000, keeping its alpha.
    EXPECT_EQ (field.findColour (CaretComponent::caretColourId), Colour (0xff00ff00));
    // With no outline colour in the element, the outline keeps the default white.
    EXPECT_EQ (field.findColour (TextEditor::outlineColourId), Colours::white);
    // The missing face leaves the height and the kerning as given.
    EXPECT_EQ (field.getFont().getHeight(), 11.0f);
    EXPECT_FALSE (field.getFont().isBold());   // "styleOSX" wins
    EXPECT_FLOAT_EQ (field.getFont().getExtraKerningFactor(), 0.05f);
}

TEST_F (LooseField, TheEditorTakesTheFieldsColoursFontAndIndents)
{
    field.setSize (100, 21);
    field.setColour (TextEditor::textColourId, Colours::red);

    field.showEditor();
    auto* editor = field.getEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (TextEditor::textColourId), Colours::red);
    // The editor is drawn transparent on top of the field, so the field's own background and
    // outline still show.
    EXPECT_EQ (editor->findColour (TextEditor::backgroundColourId), Colours::transparentBlack);
    EXPECT_EQ (editor->findColour (TextEditor::outlineColourId), Colours::transparentBlack);
    EXPECT_EQ (editor->getLeftIndent(), 4);
    EXPECT_EQ (editor->getTopIndent(), 4);   // (21 - 13) / 2

    field.setColour (TextEditor::highlightColourId, Colours::blue);
    // A colour set on the field after the editor opened reaches the editor as well.
    EXPECT_EQ (editor->findColour (TextEditor::highlightColourId), Colours::blue);
    field.setIndent (9);
    // The field's indent 9 gives an editor left indent of 8.
    EXPECT_EQ (editor->getLeftIndent(), 8);
    EXPECT_EQ (editor->getJustificationType(), Justification (Justification::left));
    field.setJustification (Justification::centred);
    // The editor takes only the horizontal part of the field's justification: centredLeft becomes
    // left and centred becomes horizontallyCentred.
    EXPECT_EQ (editor->getJustificationType(), Justification (Justification::horizontallyCentred));
    field.setFont (Font (17.0f));
    EXPECT_EQ (editor->getFont().getHeight(), 17.0f);
    // The top indent follows the font: (21 − 17) / 2 = 2.
    EXPECT_EQ (editor->getTopIndent(), 2);
}

TEST_F (LooseField, PendingEditorListenersJoinTheEditorWhenItIsMade)
{
    struct Finished : public ModalTextEditor::ModalListener
    {
        void modalEditingFinished (ModalTextEditor*) override { ++count; }
        int count = 0;
    } finished;

    // The listener is registered before any editor exists. The field keeps it and attaches it when
    // showEditor creates the editor.
    field.addEditorListener (&finished);
    field.showEditor();
    input.key (KeyPress (KeyPress::returnKey));
    runMessageLoopUntil ([&] { return finished.count > 0; });
    EXPECT_GE (finished.count, 1);
}
