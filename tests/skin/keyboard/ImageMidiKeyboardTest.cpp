#include "tests/skin/SkinControlTestKit.h"
#include "skin/keyboard/ImageMidiKeyboard.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct ImageMidiKeyboardTest : public ::testing::Test
{
    ImageMidiKeyboardTest()
    {
        skin.addImage ("white.png", makeStrip (20, 40, 2));
        skin.addImage ("black.png", makeStrip (10, 24, 2));
    }

    void configure (const char* element)
    {
        keyboard.configure (*xml (element), skin.source);
        // Hit tests ask whether the keyboard is on screen, as it is in an open editor.
        desktop.addAndMakeVisible (keyboard);
    }

    TestSkin skin;
    OnScreenTestDesktop desktop { 400, 300 };
    MidiKeyboardState state;
    ImageMidiKeyboard keyboard { state, KeyboardComponentBase::horizontalKeyboard };
};

// C, C sharp and D from pictures, placed in panel coordinates beside a keyboard at (100, 50).
const char* const threeKeys =
    "<MidiKeyboard firstKey=\"36\" lastKey=\"38\"><size width=\"100\" height=\"40\"/><pos left=\"100\" top=\"50\"/>"
    "<Keys>"
    "<Key left=\"1\" right=\"2\"><gfx resource=\"white.png\" framesNum=\"2\"/><size width=\"20\" height=\"40\"/><pos left=\"100\" top=\"50\"/></Key>"
    "<Key><gfx resource=\"black.png\" framesNum=\"2\"/><size width=\"10\" height=\"24\"/><pos left=\"115\" top=\"50\"/></Key>"
    "<Key><gfx resource=\"white.png\" framesNum=\"2\"/><size width=\"20\" height=\"40\"/><pos left=\"120\" top=\"50\"/></Key>"
    "</Keys></MidiKeyboard>";
}

TEST_F (ImageMidiKeyboardTest, PictureKeysFollowTheRangeInNoteOrder)
{
    configure (threeKeys);

    EXPECT_EQ (keyboard.getBounds(), Rectangle<int> (100, 50, 100, 40));
    EXPECT_EQ (keyboard.getRangeStart(), 36);
    EXPECT_EQ (keyboard.getRangeEnd(), 38);

    for (int note : { 36, 37, 38 })
        EXPECT_TRUE (keyboard.getKey (note).image.isValid()) << note;

    EXPECT_FALSE (keyboard.getKey (39).image.isValid());
    EXPECT_EQ (keyboard.getKey (37).x, 15);
    EXPECT_EQ (keyboard.getKey (36).leftEdge, 1);
    EXPECT_EQ (keyboard.getKey (36).rightEdge, 2);
    EXPECT_EQ (keyboard.getKey (36).halfFrames, 1);
}

TEST_F (ImageMidiKeyboardTest, DrawsAndPlaysItsPictureKeys)
{
    configure (threeKeys);
    EXPECT_EQ (frameShown (keyboard, { 5, 35 }), 0);
    EXPECT_EQ (frameShown (keyboard, { 18, 5 }), 0);

    keyboard.mouseDown (dragEvent (keyboard, { 25, 35 }, { 25, 35 }));
    EXPECT_TRUE (state.isNoteOn (1, 38));
    EXPECT_TRUE (keyboard.getKey (38).touched);

    // The message loop lets the keyboard see the note it now holds down.
    runMessageLoopUntil ([&] { return frameShown (keyboard, { 25, 35 }) == 1; }, 1000);
    EXPECT_EQ (frameShown (keyboard, { 25, 35 }), 1);

    keyboard.mouseUp (dragEvent (keyboard, { 25, 35 }, { 25, 35 }));
    EXPECT_FALSE (state.isNoteOn (1, 38));

    keyboard.mouseDown (dragEvent (keyboard, { 18, 5 }, { 18, 5 }));
    EXPECT_TRUE (state.isNoteOn (1, 37));
    keyboard.mouseUp (dragEvent (keyboard, { 18, 5 }, { 18, 5 }));
}

// A range that is no range of notes leaves the framework's, and no key record is touched out of
// bounds.
TEST_F (ImageMidiKeyboardTest, ChecksItsKeyRange)
{
    const int defaultStart = keyboard.getRangeStart(), defaultEnd = keyboard.getRangeEnd();

    for (auto* element : { "<MidiKeyboard firstKey=\"36\"/>", "<MidiKeyboard firstKey=\"60\" lastKey=\"40\"/>",
                           "<MidiKeyboard firstKey=\"-5\" lastKey=\"40\"/>", "<MidiKeyboard firstKey=\"100\" lastKey=\"300\"/>" })
    {
        configure (element);
        EXPECT_EQ (keyboard.getRangeStart(), defaultStart) << element;
        EXPECT_EQ (keyboard.getRangeEnd(), defaultEnd) << element;
    }

    configure ("<MidiKeyboard firstKey=\"126\" lastKey=\"127\"><size width=\"60\" height=\"40\"/><Keys>"
               "<Key/><Key><gfx resource=\"white.png\" framesNum=\"2\"/><size width=\"20\" height=\"40\"/></Key>"
               "<Key><gfx resource=\"white.png\"/></Key><Key><gfx resource=\"white.png\"/></Key></Keys></MidiKeyboard>");

    EXPECT_FALSE (keyboard.getKey (126).image.isValid());
    EXPECT_TRUE (keyboard.getKey (127).image.isValid());
    render (keyboard);
}

TEST_F (ImageMidiKeyboardTest, EditorPressesPlayNothingAndNoNoteHangs)
{
    configure (threeKeys);

    for (auto mods : { shiftLeft, rightButton })
    {
        keyboard.mouseDown (dragEvent (keyboard, { 5, 35 }, { 5, 35 }, mods));
        EXPECT_FALSE (state.isNoteOn (1, 36));
        keyboard.mouseUp (dragEvent (keyboard, { 5, 35 }, { 5, 35 }, mods));
    }

    keyboard.mouseDown (dragEvent (keyboard, { 5, 35 }, { 5, 35 }));
    EXPECT_TRUE (state.isNoteOn (1, 36));
    keyboard.mouseUp (dragEvent (keyboard, { 5, 35 }, { 5, 35 }, shiftLeft));
    EXPECT_FALSE (state.isNoteOn (1, 36));
}

TEST_F (ImageMidiKeyboardTest, AnotherTagGivesAnEmptyKeyboard)
{
    keyboard.setSize (50, 50);
    configure ("<Keyboard><size width=\"100\" height=\"40\"/></Keyboard>");
    EXPECT_EQ (keyboard.getWidth(), 0);
    EXPECT_EQ (keyboard.getHeight(), 0);
}

// The framework lays the range's first key at the keyboard's left edge and measures every key from it:
// a first picture 5 px in must neither pull the others left nor be drawn or played anywhere but where
// the skin put it.
TEST_F (ImageMidiKeyboardTest, AFirstPictureKeyAwayFromTheLeftEdgeStaysWhereTheSkinPutsIt)
{
    configure ("<MidiKeyboard firstKey=\"36\" lastKey=\"38\"><size width=\"100\" height=\"40\"/><pos left=\"100\" top=\"50\"/>"
               "<Keys>"
               "<Key><gfx resource=\"white.png\" framesNum=\"2\"/><size width=\"20\" height=\"40\"/><pos left=\"105\" top=\"50\"/></Key>"
               "<Key><gfx resource=\"black.png\" framesNum=\"2\"/><size width=\"10\" height=\"24\"/><pos left=\"120\" top=\"50\"/></Key>"
               "<Key><gfx resource=\"white.png\" framesNum=\"2\"/><size width=\"20\" height=\"40\"/><pos left=\"125\" top=\"50\"/></Key>"
               "</Keys></MidiKeyboard>");

    // Drawn in place: nothing of a key left of x 5, each key from its own x.
    const auto image = render (keyboard);
    EXPECT_EQ (frameAt (image, { 2, 35 }), -1);
    EXPECT_EQ (frameAt (image, { 6, 35 }), 0);
    EXPECT_EQ (frameAt (image, { 21, 5 }), 0);
    EXPECT_EQ (frameAt (image, { 26, 35 }), 0);
    EXPECT_EQ (frameAt (image, { 44, 35 }), 0);
    EXPECT_EQ (frameAt (image, { 46, 35 }), -1);

    // Played in place: each point plays the key drawn under it, and a point beside the keys none.
    struct Case { Point<int> at; int note; };
    const Case cases[] = { { { 2, 35 }, -1 }, { { 6, 35 }, 36 }, { { 23, 35 }, 36 }, { { 21, 5 }, 37 },
                           { { 26, 35 }, 38 }, { { 44, 35 }, 38 } };
    for (const auto& c : cases)
    {
        keyboard.mouseDown (dragEvent (keyboard, c.at, c.at));
        for (int note : { 36, 37, 38 })
            EXPECT_EQ (state.isNoteOn (1, note), note == c.note) << c.at.toString() << " note " << note;
        keyboard.mouseUp (dragEvent (keyboard, c.at, c.at));
        for (int note : { 36, 37, 38 })
            EXPECT_FALSE (state.isNoteOn (1, note)) << c.at.toString();
    }
}
