/*
 * Tests the note display, which shows a MIDI note as three cells: letter, accidental and octave,
 * each drawn from its own strip image. The cells are laid out side by side from the strip sizes,
 * and framesShown samples one pixel inside each cell to read back which frame was drawn. The
 * display follows an IntParameter clamped to 0…127. Vertical drags change the note in semitone
 * steps, wrapped in one host gesture. Shift and right presses are ignored, and a gesture still
 * ends if the display is deleted mid-drag.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/IntParameter.h"
#include "skin/displays/NoteDisplay.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** A note display with strips of widths 10, 8 and 12 (heights 16, 14, 18). */
std::unique_ptr<NoteDisplay> displayWithStrips (TestSkin& skin)
{
    // The frame counts are 9 letter frames, 3 accidental frames and 13 octave frames. Frame 0 of
    // each strip is the blank used while disabled.
    skin.addImage ("notes.png", makeStrip (10, 16, 9));
    skin.addImage ("tones.png", makeStrip (8, 14, 3));
    skin.addImage ("octaves.png", makeStrip (12, 18, 13));

    auto display = std::make_unique<NoteDisplay>();
    // The 90 × 30 size in the element is overridden by the strips, while the position 4, 5 is
    // kept.
    display->configure (*xml ("<NoteDisplay><size width=\"90\" height=\"30\"/><pos left=\"4\" top=\"5\"/>"
                              "<gfx><notes resource=\"notes.png\"/><tones resource=\"tones.png\"/>"
                              "<octaves resource=\"octaves.png\"/></gfx></NoteDisplay>"),
                        skin.source);
    return display;
}

std::array<int, 3> framesShown (NoteDisplay& display)
{
    const auto image = render (display);
    // The sample points (1, 1), (11, 1) and (19, 1) fall inside the cells that start at x = 0, 10
    // and 18.
    return { frameAt (image, { 1, 1 }), frameAt (image, { 11, 1 }), frameAt (image, { 19, 1 }) };
}

void dragVertically (NoteDisplay& display, int dy, ModifierKeys mods = leftButton)
{
    // Starts far below the cell so that only the vertical distance dy matters.
    dragThrough (display, { 5, 100 }, { { 5, 100 + dy } }, mods);
}
}

TEST (NoteDisplay, LaysItsCellsOutFromTheStrips)
{
    TestSkin skin;
    auto display = displayWithStrips (skin);

    EXPECT_EQ (display->getNotesCell(), Rectangle<int> (0, 0, 10, 16));
    EXPECT_EQ (display->getTonesCell(), Rectangle<int> (10, 0, 8, 14));
    EXPECT_EQ (display->getOctavesCell(), Rectangle<int> (18, 0, 12, 18));
    // The width is the sum of the cell widths, 10 + 8 + 12 = 30, and the height is the tallest
    // strip, 18.
    EXPECT_EQ (display->getBounds(), Rectangle<int> (4, 5, 30, 18));
}

TEST (NoteDisplay, ShowsLetterAccidentalAndOctave)
{
    TestSkin skin;
    auto display = displayWithStrips (skin);

    struct Case { int note; std::array<int, 3> frames; };
    // Letter frames run from C = 1 to B = 7. The accidental frame is 1 for a sharp and 2 for a
    // natural. The octave frame is note / 12 + 1. For example, 127 = 10 × 12 + 7 is G (frame 5),
    // natural (2), octave frame 11.
    for (auto c : { Case { 61, { 1, 1, 6 } }, Case { 60, { 1, 2, 6 } }, Case { 0, { 1, 2, 1 } }, Case { 127, { 5, 2, 11 } },
                    Case { 71, { 7, 2, 6 } } })
    {
        display->setNote (c.note, false);
        EXPECT_EQ (framesShown (*display), c.frames) << "note " << c.note;
    }

    display->setEnabled (false);
    // A disabled display draws the blank frame 0 in all three cells.
    EXPECT_EQ (framesShown (*display), (std::array<int, 3> { 0, 0, 0 }));
}

TEST (NoteDisplay, FollowsItsParameterClamped)
{
    // The parameter's range is wider than MIDI, so the display must clamp what it receives.
    IntParameter note (0, "Note", -10, 200, 60);
    NoteDisplay display;
    display.connectToParameter (&note);
    EXPECT_EQ (display.getNote(), 60);

    note.setIntValue (200, true);
    runMessageLoopUntil ([&] { return display.getNote() != 60; });
    // The parameter value 200 is shown as 127, the top MIDI note.
    EXPECT_EQ (display.getNote(), 127);
}

// A semitone per 20 whole pixels upwards; the partial step is dropped.
TEST (NoteDisplay, DraggingUpRaisesTheNoteBySemitones)
{
    IntParameter note (0, "Note", 0, 127, 60);

    struct Case { int dy; int expected; };
    // Negative dy is upwards. 39 pixels make one whole step (61) and 40 make two (62). Downward
    // moves of 19 and 20 give 60 and 59. Huge drags clamp to 127 and 0.
    for (auto c : { Case { -39, 61 }, Case { -40, 62 }, Case { 19, 60 }, Case { 20, 59 }, Case { -2000, 127 }, Case { 5000, 0 } })
    {
        // The parameter is reset without notification before each case, and a fresh display is
        // made per drag.
        note.setIntValue (60, false);
        NoteDisplay display;
        display.connectToParameter (&note);
        dragVertically (display, c.dy);
        EXPECT_EQ (display.getNote(), c.expected) << "dy " << c.dy;
        EXPECT_EQ (note.getIntValue(), c.expected) << "dy " << c.dy;
    }
}

TEST (NoteDisplay, ADragIsOneGestureAndWritesOnlyChanges)
{
    IntParameter note (0, "Note", 0, 127, 126);
    HostView host (note);
    NoteDisplay display;
    display.connectToParameter (&note);
    ControllerLog editor;
    display.addListener (&editor);

    // Starting at 126, the first 20 pixels reach 127. The later steps would go past 127, are
    // clamped to it and are not written again.
    dragThrough (display, { 5, 100 }, { { 5, 80 }, { 5, 60 }, { 5, 40 }, { 5, 20 } });

    EXPECT_EQ (host.joined(), "begin, set 127, end");
    EXPECT_EQ (editor.joined(), "drag started, value, drag ended");
}

TEST (NoteDisplay, EditorPressesChangeNothingAndGesturesAlwaysEnd)
{
    IntParameter note (0, "Note", 0, 127, 60);
    HostView host (note);

    {
        NoteDisplay display;
        display.connectToParameter (&note);
        // Shift and right drags are editor presses and must not touch the note or start a gesture.
        dragVertically (display, -100, shiftLeft);
        dragVertically (display, -100, rightButton);
        EXPECT_EQ (note.getIntValue(), 60);
        EXPECT_TRUE (host.events.isEmpty()) << host.joined();

        display.mouseDown (dragEvent (display, { 5, 100 }, { 5, 100 }));
        // The release carries Shift and lies far outside, yet the gesture begun by the plain press
        // is still ended.
        display.mouseUp (dragEvent (display, { 5, 100 }, { 500, -300 }, shiftLeft));
        EXPECT_FALSE (note.isInGesture());

        display.mouseDown (dragEvent (display, { 5, 100 }, { 5, 100 }));
        display.mouseDrag (dragEvent (display, { 5, 100 }, { 5, 60 }));
        EXPECT_TRUE (note.isInGesture());
    }   // deleted in the middle of the drag

    // Destroying the display while dragging must still close the open gesture, keeping begin and
    // end balanced for the host.
    EXPECT_FALSE (note.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (NoteDisplay, WithoutStripsDrawsWhiteCellsWithTexts)
{
    NoteDisplay fresh;
    // With no strips, each cell defaults to 10 × 16, so the octave cell starts at x = 20.
    EXPECT_EQ (fresh.getOctavesCell(), Rectangle<int> (20, 0, 10, 16));

    TestSkin skin;
    NoteDisplay display;
    display.configure (*xml ("<NoteDisplay/>"), skin.source);
    EXPECT_EQ (display.getBounds(), Rectangle<int> (0, 0, 30, 16));

    display.setNote (61, false);
    const auto image = render (display);
    EXPECT_TRUE (pixelIs (image, 0, 0, Colours::white));
    EXPECT_TRUE (pixelIs (image, 29, 15, Colours::white));

    int dark = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 16; ++y)
            dark += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
    // More than ten dark pixels show that the note texts are drawn over the white cells.
    EXPECT_GT (dark, 10);

    display.setEnabled (false);
    const auto disabled = render (display);
    // Disabled, the middle row is all white, so no text is drawn.
    for (int x = 0; x < 30; ++x)
        ASSERT_TRUE (pixelIs (disabled, x, 8, Colours::white));
}
