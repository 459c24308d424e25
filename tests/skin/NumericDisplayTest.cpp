/*
 * Tests for a row of digit cells, optionally led by a sign cell, that shows a number clamped to a
 * range, draws each cell from an image strip or as text, and lets a vertical drag step the value
 * by the place of the cell under the mouse. Helpers build a display from a skin XML element with
 * an empty skin folder, so the cells have no images unless a test adds strips. A fixture binds a
 * display to a FloatParameter and checks that each drag opens and closes one host gesture, and
 * that the listener sees started, changed, ended in that order.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/FloatParameter.h"
#include "skin/NumericDisplay.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** The cells as text: "-" or "." for the sign cell (shown or not), then each digit or "_" for a blank. */
String cellsOf (const NumericDisplay& display)
{
    String s;

    // The sign cell exists only when the range reaches below zero, so an unsigned display adds no
    // prefix here.
    if (auto* sign = display.getSignCell())
        s << (sign->isNegative() ? "-" : ".");

    for (int i = 0; i < display.getNumDigitCells(); ++i)
        s << (display.getDigitCell (i)->isBlank() ? String ("_") : String (display.getDigitCell (i)->getDigit()));

    return s;
}

// Wraps the attributes and children in a NumericDisplay element and configures from a folder with
// no files, so every cell falls back to text drawing.
std::unique_ptr<NumericDisplay> makeDisplay (const String& attributes, const String& children = {})
{
    SkinFolder skin;
    auto display = std::make_unique<NumericDisplay>();
    display->configure (*element ("<NumericDisplay " + attributes + ">" + children + "</NumericDisplay>"),
                        *skin.source());
    return display;
}

// Records listener callbacks by name in arrival order, so a test can compare the whole sequence as
// one joined string.
struct ValueCounter : public GUIController::Listener
{
    void controllerDragStarted (GUIController*) override { calls.add ("started"); }
    void controllerDragEnded (GUIController*) override { calls.add ("ended"); }
    void controllerValueChanged (GUIController*) override { calls.add ("changed"); }
    StringArray calls;
};
}

TEST (NumericDisplay, TheLeftmostPlaceComesFromTheOrder)
{
    // Pairs of order and expected leftmost exponent: 1000 gives 3 and 10 gives 1, while zero,
    // negative and infinite orders all give -1, and a huge finite order gives 290.
    const std::pair<double, int> cases[] = {
        { 1000.0, 3 }, { 100.0, 2 }, { 10.0, 1 }, { 5.0, 0 }, { 1.0, -1 }, { 0.5, -1 }, { 0.1, -2 },
        { 0.0, -1 }, { -100.0, -1 }, { std::numeric_limits<double>::infinity(), -1 }, { 1.0e300, 290 },
    };

    for (auto [order, exponent] : cases)
        EXPECT_EQ (NumericDisplay::exponentForOrder (order), exponent) << order;
}

TEST (NumericDisplay, TheDefaultsShowOneZeroThatNoDragChanges)
{
    // With no attributes the range is 0..0, so any shown value clamps to a single "0" and a drag
    // has nowhere to go.
    auto display = makeDisplay ({});
    EXPECT_EQ (display->getDigitsNum(), 1);
    EXPECT_EQ (display->getFirstDigitExponent(), -1);
    EXPECT_EQ (display->getMinValue(), 0.0);
    EXPECT_EQ (display->getMaxValue(), 0.0);
    // A single imageless cell takes the default 10 by 16 size.
    EXPECT_EQ (display->getBounds(), Rectangle<int> (0, 0, 10, 16));

    for (double v : { 0.0, 0.5, 7.0, -3.0 })
    {
        display->setDisplayValue (false, v);
        EXPECT_EQ (cellsOf (*display), "0");
    }

    display->mouseDown (mouseAt (*display, { 5, 8 }));
    display->mouseDrag (dragEvent (*display, { 5, 8 }, { 5, -50 }));
    display->mouseUp (dragEvent (*display, { 5, 8 }, { 5, -50 }));
    EXPECT_EQ (display->getDisplayValue(), 0.0);
}

TEST (NumericDisplay, ASignedThreeDigitDisplay)
{
    // One sign cell plus three digit cells of the default 10 pixel width make the 40 pixel width
    // checked below.
    auto display = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"100\" minValue=\"-999\" maxValue=\"999\"");
    ASSERT_NE (display->getSignCell(), nullptr);
    EXPECT_EQ (display->getWidth(), 40);

    // -42.6 rounds to 43 and its leading hundreds cell is blank; 1500 and -2000 clamp to 999 and
    // -999; "." marks a sign cell showing no minus.
    const std::pair<double, const char*> cases[] = {
        { -42.6, "-_43" }, { 0.0, ".__0" }, { 1500.0, ".999" }, { 7.0, ".__7" }, { 105.0, ".105" }, { -2000.0, "-999" },
    };

    for (auto [value, cells] : cases)
    {
        display->setDisplayValue (false, value);
        EXPECT_EQ (cellsOf (*display), cells) << value;
    }
}

TEST (NumericDisplay, BelowTheUnitsPlaceNothingIsBlank)
{
    // An order of 1 puts the first digit at 10^-1, so three digits reach 0.999, and the maximum of
    // 1 is cut down to that; the minimum of 0 leaves no sign cell.
    auto display = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"1\" maxValue=\"1\"");
    EXPECT_DOUBLE_EQ (display->getMaxValue(), 0.999);
    EXPECT_EQ (display->getSignCell(), nullptr);

    display->setDisplayValue (false, 0.25);
    // Cells right of the units place keep their zeros: 0.25 shows "250" and 0.0 shows "000", not
    // blanks.
    EXPECT_EQ (cellsOf (*display), "250");
    display->setDisplayValue (false, 0.0);
    EXPECT_EQ (cellsOf (*display), "000");
}

TEST (NumericDisplay, TenDigitsFitAndTheCountIsClamped)
{
    // A count of 0 is raised to one cell and 15 is lowered to ten.
    EXPECT_EQ (makeDisplay ("digitsNum=\"0\"")->getNumDigitCells(), 1);
    EXPECT_EQ (makeDisplay ("digitsNum=\"15\"")->getNumDigitCells(), 10);

    // Beyond 32 bits: the digits are held in 64.
    auto display = makeDisplay ("digitsNum=\"10\" firstDigitOrder=\"1000000000\" maxValue=\"9999999999\"");
    display->setDisplayValue (false, 9876543210.0);
    EXPECT_EQ (cellsOf (*display), "9876543210");
    // 4294967296 is 2^32, the first value that no longer fits in 32 bits.
    display->setDisplayValue (false, 4294967296.0);
    EXPECT_EQ (cellsOf (*display), "4294967296");
}

TEST (NumericDisplay, ANonPositiveOrderCountsAsOne)
{
    // Zero, negative and unparsable orders all count as 1, so two digits cover 10^-1 and 10^-2 and
    // 0.5 shows "50".
    for (auto order : { "0", "-10", "abc" })
    {
        auto display = makeDisplay ("digitsNum=\"2\" maxValue=\"5\" firstDigitOrder=\"" + String (order) + "\"");
        EXPECT_EQ (display->getFirstDigitExponent(), -1) << order;
        display->setDisplayValue (false, 0.5);
        EXPECT_EQ (cellsOf (*display), "50") << order;
    }
}

TEST (NumericDisplay, CellSizesComeFromSizeOrTheStrips)
{
    // A size of 35 by 12 shared by four cells (sign plus three digits) gives 35 / 4 = 8 pixel
    // cells, so the third digit starts at 3 * 8 = 24 and the display is 32 wide, not 35.
    auto sized = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"100\" minValue=\"-5\"", "<size width=\"35\" height=\"12\"/>");
    EXPECT_EQ (sized->getSignCell()->getWidth(), 8);
    EXPECT_EQ (sized->getDigitCell (2)->getBounds(), Rectangle<int> (24, 0, 8, 12));
    EXPECT_EQ (sized->getBounds().getWidth(), 32);
    sized->setVisible (true);
    // getComponentAt returning the display itself shows that the cells do not take mouse hits from
    // it.
    EXPECT_EQ (sized->getComponentAt (20, 5), sized.get());   // clicks reach the display

    SkinFolder skin;
    skin.add ("digits.png", stripOf (9, 14, 11));
    skin.add ("d2.png", stripOf (7, 20, 11));
    skin.add ("sign.png", stripOf (6, 10, 2));
    auto source = skin.source();

    NumericDisplay shared;
    shared.configure (*element ("<NumericDisplay digitsNum=\"2\" minValue=\"-1\" firstDigitOrder=\"10\">"
                                "<sign><gfx resource=\"sign.png\"/></sign><digits resource=\"digits.png\"/>"
                                "<pos left=\"3\" top=\"4\"/></NumericDisplay>"),
                      *source);
    // With shared strips the sign cell is 6 wide and each digit 9, so digit 1 starts at 6 + 9 = 15
    // and the display is 6 + 2 * 9 = 24 wide and as tall as its tallest cell (14), placed at the
    // pos offset.
    EXPECT_EQ (shared.getSignCell()->getBounds(), Rectangle<int> (0, 0, 6, 10));
    EXPECT_EQ (shared.getDigitCell (1)->getBounds(), Rectangle<int> (15, 0, 9, 14));
    EXPECT_EQ (shared.getBounds(), Rectangle<int> (3, 4, 24, 14));

    NumericDisplay own;
    own.configure (*element ("<NumericDisplay digitsNum=\"2\"><digits><gfx resource=\"digits.png\"/>"
                             "<gfx resource=\"d2.png\"/><gfx resource=\"digits.png\"/></digits></NumericDisplay>"),
                   *source);
    // Three gfx children but digitsNum of 2: the third strip is ignored, and digit 1 takes
    // d2.png's 7 by 20 size, starting after the 9 pixel first cell.
    ASSERT_EQ (own.getNumDigitCells(), 2);   // at most digitsNum
    EXPECT_EQ (own.getDigitCell (1)->getBounds(), Rectangle<int> (9, 0, 7, 20));
    EXPECT_EQ (own.getBounds(), Rectangle<int> (0, 0, 16, 20));

    NumericDisplay none;
    // A digits element with no gfx children builds no cells and leaves the bounds empty.
    none.configure (*element ("<NumericDisplay digitsNum=\"2\"><digits><other/></digits></NumericDisplay>"), *source);
    EXPECT_EQ (none.getNumDigitCells(), 0);
    EXPECT_EQ (none.getBounds(), Rectangle<int>());

    auto huge = makeDisplay ("digitsNum=\"10\"", "<size width=\"2147483647\" height=\"-5\"/>");
    // A maximum int width and negative height come out as 16384 pixel cells of height 0, placed
    // side by side.
    EXPECT_EQ (huge->getDigitCell (9)->getBounds(), Rectangle<int> (9 * 16384, 0, 16384, 0));

    NumericDisplay wrongTag;
    // An element with another tag configures nothing.
    wrongTag.configure (*element ("<Knob digitsNum=\"4\"/>"), *source);
    EXPECT_EQ (wrongTag.getNumDigitCells(), 0);
}

TEST (NumericDisplay, CellsDrawTheirStripsFrames)
{
    SkinFolder skin;
    skin.add ("digits.png", stripOf (9, 14, 11));
    skin.add ("sign.png", stripOf (6, 14, 2));
    auto source = skin.source();
    NumericDisplay display;
    display.configure (*element ("<NumericDisplay digitsNum=\"3\" firstDigitOrder=\"100\" minValue=\"-999\" maxValue=\"999\">"
                                 "<sign><gfx resource=\"sign.png\"/></sign><digits resource=\"digits.png\"/></NumericDisplay>"),
                       *source);

    display.setDisplayValue (false, -42.0);
    auto image = render (display);
    // Frames map as blank to 0 and digit d to d + 1, and the sign strip shows frame 1 for a minus;
    // each x is the middle of a cell after the 6 pixel sign cell and 9 pixel digits.
    EXPECT_EQ (frameAt (image, 3, 7), 1);         // the minus
    EXPECT_EQ (frameAt (image, 6 + 4, 7), 0);     // the blank hundreds
    EXPECT_EQ (frameAt (image, 15 + 4, 7), 5);    // 4
    EXPECT_EQ (frameAt (image, 24 + 4, 7), 3);    // 2

    display.setEnabled (false);
    image = render (display);
    // Disabled, every cell falls back to frame 0, the minus included.
    for (int x : { 3, 10, 19, 28 })
        EXPECT_EQ (frameAt (image, x, 7), 0) << x;
}

TEST (NumericDisplay, ImagelessCellsDrawTextOnWhite)
{
    // Two imageless cells share 40 pixels, so the units digit 8 sits in the right 20 pixel half,
    // where dark ink is counted.
    auto display = makeDisplay ("digitsNum=\"2\" firstDigitOrder=\"10\" maxValue=\"99\"", "<size width=\"40\" height=\"20\"/>");
    display->setDisplayValue (false, 8.0);
    auto image = render (*display);
    EXPECT_TRUE (pixelIs (image, 2, 2, Colours::white));

    EXPECT_GT (countPixels (image, { 20, 0, 20, 20 }, isDarkInk), 5);

    display->setEnabled (false);
    // Disabled, the text cell background turns from white to black.
    EXPECT_TRUE (pixelIs (render (*display), 2, 2, Colours::black));
}

TEST (NumericDisplay, ACellRepaintsOnlyWhenItChanges)
{
    RepaintCountingDesktop desktop;
    auto display = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"100\" maxValue=\"999\"");
    desktop.addAndMakeVisible (*display);
    display->setDisplayValue (false, 123.0);

    const int before = desktop.repaints;
    // 123 to 124 changes only the units cell, so exactly one cell repaint reaches the desktop.
    display->setDisplayValue (false, 124.0);
    EXPECT_EQ (desktop.repaints, before + 1);   // only the units cell
}

namespace
{
/** Three cells over 30 pixels (k = 2), bound to a parameter 0..999. */
struct DraggedDisplay : public ::testing::Test
{
    DraggedDisplay()
    {
        // firstDigitOrder 100 makes the first exponent 2, and with the default 10 pixel cells the
        // hundreds, tens and units cells span x 0..9, 10..19 and 20..29.
        display = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"100\" maxValue=\"999\"");
        display->connectToParameter (&count);
        display->addListener (&listener);
    }

    // Presses at (x, 8) and drags straight up or down by dy without releasing, so each test
    // decides how the press ends.
    void dragBy (int x, int dy, ModifierKeys mods = ModifierKeys::leftButtonModifier)
    {
        display->mouseDown (mouseAt (*display, { x, 8 }, mods));
        display->mouseDrag (dragEvent (*display, { x, 8 }, { x, 8 + dy }, mods));
    }

    FloatParameter count { 3, "Count", 0.0f, 999.0f, 500.0f };
    HostView host { count };
    std::unique_ptr<NumericDisplay> display;
    ValueCounter listener;
};
}

TEST_F (DraggedDisplay, EveryTenPixelsUpAddOneStepOfTheCellUnderTheMouse)
{
    EXPECT_EQ (display->getDisplayValue(), 500.0);

    // x 25 is in the units cell; 25 pixels up counts two whole ten-pixel steps of 1, so 500
    // becomes 502.
    dragBy (25, -25);   // the units cell: 10^(2 - 2) per 10 pixels, two whole steps
    EXPECT_EQ (display->getDragStep(), 1.0);
    EXPECT_EQ (display->getDisplayValue(), 502.0);
    display->mouseUp (mouseAt (*display, { 25, -17 }));

    // x 2 is in the hundreds cell; 31 pixels down counts three whole steps of 100, so 502 becomes
    // 202.
    dragBy (2, 31);     // the hundreds cell, three steps down
    EXPECT_EQ (display->getDragStep(), 100.0);
    EXPECT_EQ (display->getDisplayValue(), 202.0);
    display->mouseUp (mouseAt (*display, { 2, 39 }));

    EXPECT_EQ (count.getValue(), 202.0f);
    // Each press and release makes one host gesture with a single set between begin and end.
    EXPECT_EQ (host.str(), "begin, set 502, end, begin, set 202, end");
    EXPECT_EQ (listener.calls.joinIntoString (" "), "started changed ended started changed ended");
}

TEST_F (DraggedDisplay, ContinuousModeStepsBySecondCell)
{
    // The attribute value is spelled as the display reads it; a new display replaces the
    // fixture's, which drops that one's parameter and listener.
    display = makeDisplay ("digitsNum=\"3\" firstDigitOrder=\"100\" maxValue=\"999\" control=\"Continous\"");
    EXPECT_TRUE (display->isContinuous());
    display->mouseDown (mouseAt (*display, { 25, 8 }));
    // At x 25, the units cell, the step is 10 rather than 1 in this mode.
    EXPECT_EQ (display->getDragStep(), 10.0);
    display->mouseUp (mouseAt (*display, { 25, 8 }));
}

TEST_F (DraggedDisplay, ShiftOrTheRightButtonLeaveThePressToTheEditor)
{
    // Neither a shifted left press nor a right press starts a drag, so the host sees no gesture
    // and the value stays 500.
    dragBy (25, -30, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    dragBy (25, -30, ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (display->isDragging());
    EXPECT_TRUE (host.events.isEmpty());
    EXPECT_EQ (display->getDisplayValue(), 500.0);
}

TEST_F (DraggedDisplay, AGestureBegunIsAlwaysEnded)
{
    // Shift pressed during the drag, and the release outside the display.
    dragBy (25, -10);
    const ModifierKeys shifted (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier);
    // Shift appears only partway through the drag, and the release lands far outside the display;
    // the gesture must still close.
    display->mouseDrag (dragEvent (*display, { 25, 8 }, { 25, -200 }, shifted));
    display->mouseUp (dragEvent (*display, { 25, 8 }, { 300, -200 }, ModifierKeys::shiftModifier));
    EXPECT_FALSE (count.isInGesture());
    EXPECT_EQ (host.events.strings.getLast(), "end");

    // The display deleted mid-drag.
    dragBy (25, -10);
    ASSERT_TRUE (count.isInGesture());
    // Destroying the display while dragging also closes the gesture.
    display.reset();
    EXPECT_FALSE (count.isInGesture());
}

TEST_F (DraggedDisplay, FollowsItsParametersPlainValue)
{
    count.setValue (321.0f, true);
    // The parameter change reaches the display through the message loop, so the test spins it
    // until the value arrives.
    runMessageLoopUntil ([this] { return display->getDisplayValue() == 321.0; });
    EXPECT_EQ (cellsOf (*display), "321");
    // A change that comes from the parameter fires no controller callbacks.
    EXPECT_TRUE (listener.calls.isEmpty());
}
