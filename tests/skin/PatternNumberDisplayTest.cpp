/*
 * Tests for a four-cell display that shows a note number as "P.", a note letter, a sharp or dash,
 * and an octave, each cell drawn from its own image strip or, lacking one, as text in a light box.
 * The value is clamped into the range read from the skin as soon as it is set, disabling blanks
 * all four cells, and a setValue that leaves the cells unchanged repaints nothing. A last test
 * binds an IntParameter and follows its changes through the message loop.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/IntParameter.h"
#include "skin/PatternNumberDisplay.h"
#include "skin/PatternNumberDisplayDigit.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** What the four cells show, as their texts joined by spaces ("_" for a blank cell). */
String shown (const PatternNumberDisplay& display)
{
    StringArray texts;

    for (int i = 0; i < display.getNumCells(); ++i)
    {
        auto* cell = display.getCell (i);
        // Each cell is read as the text of its current frame; an empty text marks a blank cell.
        const auto text = cell->getFrameText (cell->getFrame());
        texts.add (text.isEmpty() ? "_" : text);
    }

    return texts.joinIntoString (" ");
}

/** A display with text-box cells (strips named but missing): 100 x 40 by default. */
std::unique_ptr<PatternNumberDisplay> makeDisplay (const String& attributes = {}, const String& children = "<gfx/>")
{
    SkinFolder skin;
    auto display = std::make_unique<PatternNumberDisplay>();
    display->configure (*element ("<PatternNumberDisplay " + attributes + ">" + children + "</PatternNumberDisplay>"),
                        *skin.source());
    return display;
}
}

TEST (PatternNumberDisplay, ShowsANoteAsPLetterSharpAndOctave)
{
    auto display = makeDisplay();

    // The octave is the note divided by 12 with no offset, so 60 is C 5 and 127 is G 10; 200 and
    // -5 clamp to the default range ends and show as 127 and 0.
    const std::pair<int, const char*> cases[] = {
        { 60, "P. C - 5" }, { 61, "P. C # 5" }, { 0, "P. C - 0" }, { 71, "P. B - 5" }, { 66, "P. F # 5" },
        { 127, "P. G - 10" }, { 200, "P. G - 10" }, { -5, "P. C - 0" },
    };

    for (auto [note, text] : cases)
    {
        display->setValue (note);
        EXPECT_EQ (shown (*display), text) << note;
    }
}

TEST (PatternNumberDisplay, ReadsItsRangesAndBuildsFourQuarterCells)
{
    auto display = makeDisplay ("notePatternMin=\"24\" notePatternMax=\"48\" slotMax=\"40\"",
                                "<pos left=\"5\" top=\"6\"/><size width=\"90\" height=\"30\"/>"
                                "<gfx firstDigit=\"missing.png\"/>");
    EXPECT_EQ (display->getBounds(), Rectangle<int> (5, 6, 90, 30));
    // A slotMax of 40 reads back as 16.
    EXPECT_EQ (display->getSlotMax(), 16);
    ASSERT_EQ (display->getNumCells(), 4);
    // 90 / 4 gives 22 pixel cells, so the fourth starts at 3 * 22 = 66 and the last 2 pixels go
    // unused.
    EXPECT_EQ (display->getCell (3)->getBounds(), Rectangle<int> (66, 0, 22, 30));
    display->setVisible (true);
    EXPECT_EQ (display->getComponentAt (70, 10), display.get());   // clicks reach the display
    EXPECT_EQ (display->getValue(), 24);   // the value is clamped into the range at once
    // 24 is C 2, the lower end of the range.
    EXPECT_EQ (shown (*display), "P. C - 2");

    display->setValue (100);
    EXPECT_EQ (display->getValue(), 48);

    // With no gfx child no cells are built and the display keeps its default 100 by 40 size.
    auto plain = makeDisplay ({}, {});
    EXPECT_EQ (plain->getNumCells(), 0);
    EXPECT_EQ (plain->getBounds(), Rectangle<int> (0, 0, 100, 40));

    // With a minimum above the maximum, 70 comes back as 50, the minimum.
    auto upsideDown = makeDisplay ("notePatternMin=\"50\" notePatternMax=\"10\"");
    upsideDown->setValue (70);
    EXPECT_EQ (upsideDown->getValue(), 50);
}

TEST (PatternNumberDisplay, DisabledItShowsFourBlanks)
{
    auto display = makeDisplay();
    display->setValue (61);
    display->setEnabled (false);
    // Disabling hides the value without losing it: enabling again shows the same note.
    EXPECT_EQ (shown (*display), "_ _ _ _");
    display->setEnabled (true);
    EXPECT_EQ (shown (*display), "P. C # 5");
}

TEST (PatternNumberDisplay, TheSameClampedValueRepaintsNothing)
{
    RepaintCountingDesktop desktop;
    auto display = makeDisplay ("notePatternMax=\"100\"");
    desktop.addAndMakeVisible (*display);
    display->setValue (100);

    const int before = desktop.repaints;
    // 120 clamps to 100, the value already shown, so neither call repaints.
    display->setValue (120);
    display->setValue (100);
    EXPECT_EQ (desktop.repaints, before);

    // 100 and 88 are both E (remainder 4) in octaves 8 and 7, so only the octave cell changes and
    // repaints.
    display->setValue (100 - 12);   // another octave only
    EXPECT_EQ (desktop.repaints, before + 1);
}

TEST (PatternNumberDisplay, CellsDrawTheirStripsFrames)
{
    SkinFolder skin;
    skin.add ("p.png", stripOf (10, 20, 12));
    skin.add ("letter.png", stripOf (12, 20, 19));
    skin.add ("sharp.png", stripOf (8, 20, 13));
    skin.add ("octave.png", stripOf (10, 20, 11));
    PatternNumberDisplay display;
    display.configure (*element ("<PatternNumberDisplay><gfx firstDigit=\"p.png\" secondDigit=\"letter.png\" "
                                 "thirdDigit=\"sharp.png\" fourthDigit=\"octave.png\"/></PatternNumberDisplay>"),
                       *skin.source());

    EXPECT_EQ (display.getCell (1)->getBounds(), Rectangle<int> (10, 0, 12, 20));
    // Cells take their strips' widths side by side: 10, then 12, then 8, so the octave cell starts
    // at 30.
    EXPECT_EQ (display.getCell (3)->getBounds(), Rectangle<int> (30, 0, 10, 20));

    display.setValue (66);   // F# 5
    auto image = render (display);
    EXPECT_EQ (frameAt (image, 5, 10), 11);
    EXPECT_EQ (frameAt (image, 15, 10), 14);
    EXPECT_EQ (frameAt (image, 25, 10), 11);
    // Each x is the middle of one cell; octave 5 shows frame 6, one past the octave number.
    EXPECT_EQ (frameAt (image, 35, 10), 6);

    // 124 is in octave 10, which asks for frame 11 of an 11-frame strip whose last frame is 10.
    display.setValue (124);  // octave 10 asks for a frame past the strip: nothing drawn
    EXPECT_EQ (display.getCell (3)->getFrame(), 11);
    EXPECT_TRUE (pixelIs (render (display), 35, 10, Colours::transparentBlack));
}

TEST (PatternNumberDisplay, TextCellsDrawALightBoxWithTheirText)
{
    auto display = makeDisplay();
    display->setValue (61);
    auto image = render (*display);
    // The light box fills the cell; x 0 sits on its outline, which is checked next.
    EXPECT_TRUE (pixelIs (image, 2, 2, Colour::greyLevel (0.9f)));
    EXPECT_TRUE (pixelIs (image, 0, 20, Colours::black));   // the box's outline

    // The region covers the second 25 pixel cell, which holds the letter.
    EXPECT_GT (countPixels (image, { 27, 2, 21, 36 }, isDarkInk), 5);   // the "C"
}

TEST (PatternNumberDisplay, FollowsItsParameter)
{
    IntParameter pattern (7, "Pattern", 0, 127, 60);
    auto display = makeDisplay();
    display->connectToParameter (&pattern);
    // Connecting reads the parameter's current value at once, with no message loop needed.
    EXPECT_EQ (shown (*display), "P. C - 5");

    pattern.setIntValue (73, true);
    runMessageLoopUntil ([&] { return display->getValue() == 73; });
    // 73 is C# 6: 73 / 12 = 6 with remainder 1.
    EXPECT_EQ (shown (*display), "P. C # 6");
}
