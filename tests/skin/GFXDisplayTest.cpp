/*
 * Checks the text display that draws characters from a picture strip: how it measures its font
 * from the strip, how it reads its skin element, how a click opens an edit that keys then change,
 * scroll, confirm or cancel, and how its float variant and its parameter link set the text. Each
 * fixture display gets its font first, then its bounds, and is put on screen before its text is
 * set, so the cell count is known before anything is drawn. Glyph frames are identified by colour
 * through `frameAt`, and glyph k shown with the caret has frame 64 + k.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/GFXDisplay.h"
#include "skin/GFXDisplayFloat.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** Glyph cells 8 x 16; strip frame k is glyph k, frame 64 + k its caret look: characters 32 to 95. */
Image fontStrip() { return stripOf (8, 16, 128); }

// A character's frame is its code minus 32: 'A' (65) is frame 33 and ' ' is frame 0.
int glyphOf (juce_wchar c) { return (int) c - 32; }

/** A display 100 x 20 (12 cells from x = 2, glyphs from y = 2) on an on-screen editor stand-in. */
struct OnScreenDisplay : public ::testing::Test
{
    OnScreenDisplay()
    {
        display.setFont (fontStrip(), 16, ' ');
        display.setBounds (10, 10, 100, 20);
        desktop.addAndMakeVisible (display);
        display.setText ("AB");
    }

    // Releases the pointer at the end of each test so that no press is still held when the next
    // test starts.
    ~OnScreenDisplay() override { input.release ({ 390, 290 }); }

    /** The glyph frame shown in cell i; -1 for none. */
    int cell (int i) { return frameAt (render (display), 2 + 8 * i + 4, 10); }

    // Members are destroyed in reverse order, so the desktop, declared first, outlives the display
    // on it and the input that refers to it.
    OnScreenTestDesktop desktop;
    GFXDisplay display { "Value" };
    PeerInput input { desktop };
};
}

TEST (GFXDisplay, AStripOf2048RowsHoldsTheCharacters32To95)
{
    GFXDisplay display;
    display.setFont (fontStrip(), 16, ' ');
    EXPECT_TRUE (display.hasFont());
    // 128 frames hold 64 glyphs plus 64 caret looks, so the characters run from 32 to 32 + 63 =
    // 95.
    EXPECT_EQ (display.getGlyphCount(), 64);
    EXPECT_EQ (display.getFirstASCII(), 32);
    EXPECT_EQ (display.getLastASCII(), 95);

    display.setBounds (0, 0, 100, 20);
    EXPECT_EQ (display.getVisibleCells(), 12);

    display.setText ("A~");
    const auto image = render (display);
    EXPECT_TRUE (pixelIs (image, 1, 10, Colours::transparentBlack));      // the run starts at x = 2
    EXPECT_EQ (frameAt (image, 2, 2), glyphOf ('A'));
    // Pixel (9, 17) is the last column and row of cell 0, which spans x = 2 to 9 and y = 2 to 17.
    EXPECT_EQ (frameAt (image, 9, 17), glyphOf ('A'));
    EXPECT_TRUE (pixelIs (image, 9, 1, Colours::transparentBlack));       // glyphs start at y = 2
    // '~' is code 126, beyond 95, and is drawn as the last glyph, frame 63, rather than being
    // dropped.
    EXPECT_EQ (frameAt (image, 10, 10), 63);                              // '~' beyond the font: the last glyph
    EXPECT_EQ (frameAt (image, 2 + 8 * 11, 10), glyphOf (' '));           // past the text: spaces
    EXPECT_TRUE (pixelIs (image, 98, 10, Colours::transparentBlack));
}

TEST (GFXDisplay, AStripTooShortForAGlyphAndItsCaretIsNoFont)
{
    GFXDisplay display;
    // With a font height of the largest int, not one glyph and its caret frame fit in the strip's
    // 2048 rows.
    display.setFont (stripOf (8, 16, 128), std::numeric_limits<int>::max(), ' ');
    EXPECT_FALSE (display.hasFont());
    // A single 16-row frame holds one glyph but leaves no room for its caret look.
    display.setFont (stripOf (8, 16, 1), 16, ' ');
    EXPECT_FALSE (display.hasFont());

    display.setBounds (0, 0, 100, 20);
    display.setText ("Hello");
    const auto image = render (display);

    EXPECT_GT (countPixels (image, { 0, 0, 40, 20 }, isOpaqueInk), 10);   // drawn as plain text instead
}

TEST (GFXDisplay, ReadsItsSkinElementInDocumentOrder)
{
    SkinFolder skin;
    skin.add ("font.png", fontStrip());
    auto source = skin.source();

    // firstASCII takes its first character, '!' (33), so the range becomes 33 to 33 + 63 = 96. The
    // pos element comes after size and sets the position without losing the size.
    auto xml = element ("<Display name=\"Hi\" backgroundColour=\"FF000080\" caretColour=\"ffff0000\">"
                        "<size width=\"50\" height=\"20\"/><gfx resource=\"font.png\" fontHeight=\"16\" firstASCII=\"!x\"/>"
                        "<pos left=\"4\" top=\"6\"/></Display>");
    GFXDisplay display;
    display.configure (*xml, *source);

    EXPECT_EQ (display.getText(), "Hi");
    EXPECT_EQ (display.getBounds(), Rectangle<int> (4, 6, 50, 20));
    EXPECT_EQ (display.getFirstASCII(), 33);
    EXPECT_EQ (display.getLastASCII(), 96);
    // backgroundColour is read as ARGB hex and lands on colour ID 0x1000200, and caretColour lands
    // on 0x1000204; the fully opaque background makes the display opaque.
    EXPECT_EQ (display.findColour (0x1000200), Colour (0xff000080));
    EXPECT_EQ (display.findColour (0x1000204), Colour (0xffff0000));
    EXPECT_TRUE (display.isOpaque());
    EXPECT_TRUE (display.isEnabled());
    EXPECT_TRUE (pixelIs (render (display), 0, 0, Colour (0xff000080)));
}

TEST (GFXDisplay, OnlyReadonlyYesInLowerCaseDisables)
{
    SkinFolder skin;
    auto source = skin.source();

    // The match is case-sensitive: "Yes" leaves the display enabled.
    for (auto [value, enabled] : { std::pair ("yes", false), std::pair ("Yes", true), std::pair ("no", true) })
    {
        GFXDisplay display;
        display.configure (*element ("<Display readonly=\"" + String (value) + "\"/>"), *source);
        EXPECT_EQ (display.isEnabled(), enabled) << value;
        EXPECT_FALSE (display.isOpaque());   // a transparent background hides nothing behind it
    }
}

TEST_F (OnScreenDisplay, AClickStartsAnEditWithTheCaretAtTheEnd)
{
    // Keyboard focus is only wanted once a click opens an edit.
    EXPECT_FALSE (display.getWantsKeyboardFocus());
    input.click ({ 20, 20 });

    EXPECT_TRUE (display.hasKeyboardFocus (false));
    EXPECT_TRUE (display.isEditing());
    EXPECT_EQ (display.getCaret(), 2);
    EXPECT_EQ (cell (0), glyphOf ('A'));
    // With the caret at 2, past "AB", cell 2 shows a space in its caret look.
    EXPECT_EQ (cell (2), glyphOf (' ') + 64);   // the caret cell in its caret look
}

TEST_F (OnScreenDisplay, TypedCharactersOutsideTheFontAreRefused)
{
    input.click ({ 20, 20 });
    // 'a' is code 97, outside 32 to 95, so it is refused. The later "C1" stays inside the range
    // and is inserted.
    input.type ("a");   // code 97, beyond the last character 95
    EXPECT_EQ (display.getText(), "AB");
    input.type ("C1");
    EXPECT_EQ (display.getText(), "ABC1");
    EXPECT_EQ (display.getCaret(), 4);
}

TEST_F (OnScreenDisplay, EditingKeysMoveTheCaretAndChangeTheText)
{
    input.click ({ 20, 20 });

    struct Step
    {
        KeyPress key;
        const char* text;
        int caret;
    };

    // Each row gives the key, then the text and caret expected after it. Backspace, left and
    // delete at their ends change nothing, and F5 changes nothing at all.
    const Step steps[] = {
        { KeyPress (KeyPress::homeKey), "AB", 0 },
        { KeyPress (KeyPress::backspaceKey), "AB", 0 },
        { KeyPress (KeyPress::leftKey), "AB", 0 },
        { KeyPress (KeyPress::deleteKey), "B", 0 },
        { KeyPress ('X', 0, 'X'), "XB", 1 },
        { KeyPress (KeyPress::rightKey), "XB", 2 },
        { KeyPress (KeyPress::rightKey), "XB", 2 },
        { KeyPress (KeyPress::deleteKey), "XB", 2 },
        { KeyPress (KeyPress::backspaceKey), "X", 1 },
        { KeyPress (KeyPress::F5Key), "X", 1 },
        { KeyPress (KeyPress::endKey), "X", 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.key.getTextDescription());
        // Every key in the table, F5 included, is reported as taken while the edit is open.
        EXPECT_TRUE (input.key (step.key));
        EXPECT_EQ (display.getText(), step.text);
        EXPECT_EQ (display.getCaret(), step.caret);
    }
}

TEST_F (OnScreenDisplay, ALongTextScrollsToKeepTheCaretInView)
{
    input.click ({ 20, 20 });
    // 2 + 14 = 16 characters with the caret at 16 need 17 positions but only 12 cells exist. The
    // scroll becomes 16 − 11 = 5, so cell 0 shows text[5] 'F' and cell 11 holds the caret past the
    // end.
    input.type ("CDEFGHIJKLMNOP");   // 16 characters in 12 cells
    EXPECT_EQ (display.getCaret(), 16);
    EXPECT_EQ (display.getScroll(), 5);
    EXPECT_EQ (cell (0), glyphOf ('F'));
    EXPECT_EQ (cell (11), glyphOf (' ') + 64);

    input.key (KeyPress (KeyPress::homeKey));
    EXPECT_EQ (display.getScroll(), 0);
    // Home scrolls back to 0, and the caret then sits on 'A' in cell 0.
    EXPECT_EQ (cell (0), glyphOf ('A') + 64);
}

TEST_F (OnScreenDisplay, EscapeRestoresTheTextAndReturnKeepsIt)
{
    input.click ({ 20, 20 });
    input.type ("CD");
    // Escape restores the text from before the click and gives up focus, after which keys are
    // neither delivered nor taken.
    EXPECT_TRUE (input.key (KeyPress (KeyPress::escapeKey)));
    EXPECT_EQ (display.getText(), "AB");
    EXPECT_FALSE (display.isEditing());
    EXPECT_FALSE (display.hasKeyboardFocus (false));
    EXPECT_FALSE (display.getWantsKeyboardFocus());
    EXPECT_FALSE (input.key (KeyPress ('Z', 0, 'Z')));   // keys no longer arrive, nor are taken

    input.click ({ 20, 20 });
    input.type ("Q");
    // Return keeps the edited text, resets the caret and scroll to 0, and releases the focus.
    input.key (KeyPress (KeyPress::returnKey));
    EXPECT_EQ (display.getText(), "ABQ");
    EXPECT_EQ (display.getCaret(), 0);
    EXPECT_EQ (display.getScroll(), 0);
    EXPECT_FALSE (display.hasKeyboardFocus (false));
}

TEST_F (OnScreenDisplay, AClickElsewhereEndsTheEditWithoutTakingTheFocusBack)
{
    TextEditor other;
    other.setBounds (10, 100, 100, 20);
    desktop.addAndMakeVisible (other);

    input.click ({ 20, 20 });
    ASSERT_TRUE (display.isEditing());
    // The other editor takes the focus, and the display ends its edit without asking for the focus
    // back.
    input.click ({ 20, 110 });

    EXPECT_FALSE (display.isEditing());
    EXPECT_TRUE (other.hasKeyboardFocus (false));
}

TEST_F (OnScreenDisplay, TheCaretBlinksWhileFocused)
{
    input.click ({ 20, 20 });
    EXPECT_EQ (cell (2), glyphOf (' ') + 64);
    // Waits up to 1500 for the caret cell to lose its caret look.
    runMessageLoopUntil ([this] { return cell (2) == glyphOf (' '); }, 1500);
    EXPECT_EQ (cell (2), glyphOf (' '));
}

TEST_F (OnScreenDisplay, AReadonlyDisplayAndTheEditorsPressesStartNoEdit)
{
    // Right-button and shift presses are left to the editor and open no edit.
    input.click ({ 20, 20 }, ModifierKeys::rightButtonModifier);
    input.click ({ 20, 20 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_FALSE (display.isEditing());

    display.setEnabled (false);
    input.click ({ 20, 20 });
    EXPECT_FALSE (display.isEditing());
    EXPECT_FALSE (display.hasKeyboardFocus (false));
}

TEST (GFXDisplayFloat, ShowsThePlainValueKeepingTheDigitsBeforeAPointInView)
{
    FloatParameter gain (1, "Gain", 0.0f, 1000.0f, 123.45f);
    GFXDisplayFloat display;
    display.setFont (fontStrip(), 16, ' ');
    // 32 pixels hold 4 cells of 8.
    display.setBounds (0, 0, 32, 20);   // 4 cells

    struct Case
    {
        float value;
        const char* text;
    };

    // Each case pairs a value with its expected text. Only 123.45, whose digits are longer than
    // the 4 cells, gains a leading blank; the shorter texts stand as they are.
    for (auto c : { Case { 123.45f, " 123.45" }, Case { 1.5f, "1.5" }, Case { 1000.0f, "1000" }, Case { 12.5f, "12.5" } })
    {
        gain.setValue (c.value, false);
        display.parameterValueChanged (&gain);
        EXPECT_EQ (display.getText(), c.text);
    }

    display.setText ({});
    // Connecting reads the parameter at once, which still holds 12.5 from the last case.
    display.connectToParameter (&gain);
    EXPECT_EQ (display.getText(), "12.5");
}

TEST (GFXDisplay, FollowsItsParametersText)
{
    FloatParameter drive (5, "Drive", 0.0f, 100.0f, 25.0f);
    drive.setFormat (Parameter::formatInteger);
    drive.setUnit ("%");
    GFXDisplay display;
    display.connectToParameter (&drive);
    EXPECT_EQ (display.getText(), drive.getText());

    drive.setValue (70.0f, true);
    // The parameter's new text only arrives through the message loop, so the loop is pumped until
    // the display shows it.
    runMessageLoopUntil ([&] { return display.getText() == drive.getText(); });
    EXPECT_EQ (display.getText(), drive.getText());
}
