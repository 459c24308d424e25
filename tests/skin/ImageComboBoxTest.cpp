/*
 * Tests ImageComboBox, which shows the strip frame for its enumeration parameter's current item
 * and opens a picker with one tile per frame on a plain left click. The BoxInHost fixture puts a
 * box on an on-screen host at (100, 100), binds it to Shape and drives it through pointer input.
 * open() clicks the box, and tileCentre() turns a tile's centre into host coordinates for further
 * clicks. The tests check the picker's size and placement, one gesture per pick, the hover bubble,
 * painting and the picker's lifetime. The last test reads the box's settings from a ValueTree.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/EnumParameter.h"
#include "skin/ImageComboBox.h"
#include "skin/ImageComboBoxPicker.h"
#include "skin/ImageComboBoxPickerTile.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
using Picker = ImageComboBox::Picker;

/** A box of four 20 x 10 frames at (100, 100) of an on-screen editor stand-in, bound to an
    enumeration of four items set to the third. Its tiles are 22 x 12, the picker 110 x 46. */
struct BoxInHost : public ::testing::Test
{
    BoxInHost()
    {
        host.putOnScreen();
        // setImage gives the box the 20 x 10 size of one frame, as the first test's bounds show.
        box.setImage (stripOf (20, 10, 4), 4, true);
        box.setTopLeftPosition (100, 100);
        host.addAndMakeVisible (box);
        box.addParameter (&shape);
    }

    // Releases at a point away from the box and the picker, so no press left open by a test
    // outlasts it.
    ~BoxInHost() override { input.release ({ 399, 299 }); }

    // (105, 105) lies inside the box at (100, 100, 20, 10). Returns the picker, or nullptr if the
    // click opened none.
    Picker* open()
    {
        input.click ({ 105, 105 });
        return box.getPicker();
    }

    /** The centre of tile i in the host, with the picker open. */
    Point<int> tileCentre (int i)
    {
        auto* tile = box.getPicker()->getTile (i);
        return host.getLocalPoint (tile, tile->getLocalBounds().getCentre());
    }

    // Declaration order is construction order: hostView needs shape, and input needs host.
    ScopedDefaultLookAndFeel laf;
    EnumParameter shape { 9, "Shape", "Sine;Triangle;Saw;Square", "Saw" };
    HostView hostView { shape };
    FloatingHostForTests host;
    ImageComboBox box { "Shape" };
    PeerInput input { host };
};
}

TEST_F (BoxInHost, ShowsTheFrameOfTheCurrentItem)
{
    // The third item, Saw, is index 2 and shows frame 2. After the switch to six items and Pulse,
    // index 5 has no frame in the four-frame strip, so the box draws nothing and the picker
    // highlights no tile.
    EXPECT_EQ (box.getBounds(), Rectangle<int> (100, 100, 20, 10));
    EXPECT_EQ (box.getCurrentIndex(), 2);
    EXPECT_EQ (frameAt (render (box), 10, 5), 2);

    shape.setItems ("Sine;Triangle;Saw;Square;Noise;Pulse");
    shape.setIntValue (5, true);
    // Waits on the message loop, since the box may learn of the change there rather than at once.
    runMessageLoopUntil ([this] { return box.getCurrentIndex() == 5; });
    EXPECT_TRUE (pixelIs (render (box), 10, 5, Colours::transparentBlack));   // no such frame

    auto* picker = open();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getHighlightedIndex(), -1);
}

TEST_F (BoxInHost, OnlyAnEnumerationIsAccepted)
{
    IntParameter number (3, "Number", 0, 3, 1);
    ImageComboBox other;
    other.addParameter (&number);
    EXPECT_EQ (other.getNumParameters(), 0);
}

TEST_F (BoxInHost, AStripWithoutFramesOrPictureIsNotTaken)
{
    // A strip of zero frames and an empty image are both refused, leaving four frames and a width
    // of 20. A box with no picture never opens a picker.
    box.setImage (stripOf (30, 30, 1), 0, true);
    box.setImage (Image(), 3, true);
    EXPECT_EQ (box.getFilmStrip().getNumFrames(), 4);
    EXPECT_EQ (box.getWidth(), 20);

    ImageComboBox empty;
    empty.setSize (20, 10);
    host.addAndMakeVisible (empty);
    empty.showPicker();
    EXPECT_EQ (empty.getPicker(), nullptr);
    EXPECT_EQ (host.shown.getComponent(), nullptr);
}

TEST_F (BoxInHost, ALeftClickOpensThePickerCentredOnTheBox)
{
    // Right clicks and shift clicks open nothing. The picker is 5 + 4 x 22 + 3 x 4 + 5 = 110 wide
    // and is centred on the box's centre (110, 105): 110 - 55 = 55 and 105 - 23 = 82. Tiles step
    // by 26, so tile 3 sits at 5 + 3 x 26 = 83.
    input.click ({ 105, 105 }, ModifierKeys::rightButtonModifier);
    EXPECT_EQ (box.getPicker(), nullptr);
    input.click ({ 105, 105 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_EQ (box.getPicker(), nullptr);

    auto* picker = open();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (host.shown.getComponent(), picker);
    EXPECT_EQ (picker->getNumTiles(), 4);
    EXPECT_EQ (picker->getBounds(), Rectangle<int> (100 + 10 - 55, 100 + 5 - 23, 110, 46));
    EXPECT_EQ (picker->getTile (0)->getBounds(), Rectangle<int> (5, 29, 22, 12));
    EXPECT_EQ (picker->getTile (3)->getBounds(), Rectangle<int> (83, 29, 22, 12));
    EXPECT_EQ (picker->getHighlightedIndex(), 2);
}

// Each case sets tiles per row, placement mode, offset and anchor tile, then opens and closes the
// picker. In tileAligned mode the chosen tile's picture, one pixel inside its border, lands on the
// box. Tile 1 in one row sits at (31, 29), so the picker goes to (100 - 32, 100 - 30) plus the (2,
// 1) offset. The unknown mode 7 puts the picker's corner on the box's corner and ignores the
// offset. Zero tiles per row, or more than there are frames (int max included), give a single row.
TEST_F (BoxInHost, PickerLayoutsAndPlacements)
{
    struct Case
    {
        int tilesInRow, mode, x, y, tile;
        bool values;
        Rectangle<int> expected;   // in the host
    };

    const Case cases[] = {
        // two rows: 22 x 2 + 8 + 6 wide, 30 + 2 x 16 high; with values 24 more
        { 2, ImageComboBox::centred, 0, 0, 0, false, { 110 - 29, 105 - 31, 58, 62 } },
        { 2, ImageComboBox::centred, 3, -4, 0, true, { 110 - 29 + 3, 105 - 43 - 4, 58, 86 } },
        // tile 3 lies at (31, 45): its picture (one border further in) over the box
        { 2, ImageComboBox::tileAligned, 0, 0, 3, false, { 100 - 32, 100 - 46, 58, 62 } },
        { 0, ImageComboBox::tileAligned, 2, 1, 1, false, { 100 - 32 + 2, 100 - 30 + 1, 110, 46 } },
        // a tile beyond the strip counts as a tile at (0, 0)
        { 0, ImageComboBox::tileAligned, 0, 0, 9, false, { 99, 99, 110, 46 } },
        { 0, 7, 5, 5, 0, false, { 100, 100, 110, 46 } },
        // more tiles per row than frames: one row as wide as the frames
        { 9, ImageComboBox::centred, 0, 0, 0, false, { 55, 82, 110, 46 } },
        { std::numeric_limits<int>::max(), 7, 0, 0, 0, false, { 100, 100, 110, 46 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected.toString());
        box.setTilesInRow (c.tilesInRow);
        box.setPickerPlacement (c.mode, c.x, c.y, c.tile);
        box.setShowValues (c.values);
        auto* picker = open();
        ASSERT_NE (picker, nullptr);
        EXPECT_EQ (picker->getBounds(), c.expected);
        host.hideFloating (picker);
    }
}

// One click sets Triangle inside a single begin and end pair, as the host view's log shows, and
// closes the picker.
TEST_F (BoxInHost, PickingATileSetsTheItemInOneGestureAndCloses)
{
    open();
    input.click (tileCentre (1));

    EXPECT_EQ (shape.getIntValue(), 1);
    EXPECT_EQ (hostView.str(), "begin, set Triangle, end");
    EXPECT_EQ (box.getPicker(), nullptr);
    EXPECT_EQ (host.shown.getComponent(), nullptr);
    EXPECT_EQ (host.closed, 1);
}

// With no parameter, no tile is highlighted and a tile click only closes the picker; the host sees
// no parameter events.
TEST_F (BoxInHost, WithoutParameterATileOnlyCloses)
{
    ImageComboBox loose;
    loose.setImage (stripOf (20, 10, 3), 3, true);
    loose.setTopLeftPosition (200, 200);
    host.addAndMakeVisible (loose);

    input.click ({ 205, 205 });
    auto* picker = loose.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getHighlightedIndex(), -1);

    auto* tile = picker->getTile (0);
    input.click (host.getLocalPoint (tile, tile->getLocalBounds().getCentre()));
    EXPECT_EQ (loose.getPicker(), nullptr);
    EXPECT_EQ (host.closed, 1);
    EXPECT_TRUE (hostView.events.isEmpty());
}

TEST_F (BoxInHost, HoverNamesTheItemInABubble)
{
    box.setShowValues (true);
    auto* picker = open();
    ASSERT_NE (picker, nullptr);

    // The anchor is the bottom centre of the hovered tile: tile 0 at (5, 29), 22 x 12, gives (16,
    // 41). The bubble is centred on the anchor with 5 pixels of padding on each side of the text,
    // but held between 5 and the picker's width less 5. At tile 0 it is pushed right to 5; at tile
    // 3 the jmin below keeps it off the right edge.
    input.moveTo (tileCentre (0));
    EXPECT_EQ (picker->getHoverIndex(), 0);
    EXPECT_EQ (picker->getHoverAnchor(), Point<int> (5 + 11, 29 + 12));
    EXPECT_EQ (picker->getBubbleX(), 5);   // near the left edge

    input.moveTo (tileCentre (3));
    EXPECT_EQ (picker->getHoverIndex(), 3);
    const int anchor = 83 + 11;
    Label label;
    const int textWidth = picker->getLookAndFeel().getLabelFont (label).getStringWidth ("Square");
    EXPECT_EQ (picker->getBubbleX(), jmin (anchor - textWidth / 2 - 5, picker->getWidth() - 5 - (textWidth + 10)));

    const auto image = render (*picker);
    EXPECT_TRUE (pixelIs (image, anchor, 29 + 12 + 10, Colours::white));   // the bubble under the tile

    // (5, 5) lies above the tiles, so hovering there clears the hover index.
    input.moveTo ({ 5, 5 });
    EXPECT_EQ (picker->getHoverIndex(), -1);
}

TEST_F (BoxInHost, ThePickerPaintsItsTilesAndRingsTheCurrentOne)
{
    auto* picker = open();
    ASSERT_NE (picker, nullptr);
    const auto image = render (*picker);

    EXPECT_TRUE (pixelIs (image, 0, 20, Colours::black));               // the frame
    EXPECT_TRUE (pixelIs (image, 107, 44, Colour (0xff3b3b3b)));         // the background
    EXPECT_TRUE (pixelIs (image, 5, 35, Colours::black));               // a tile's border
    // Tile pictures sit one pixel inside their borders: tile 0's border at (5, 29) puts its
    // picture at (6, 30), and (6 + 10, 30 + 5) is the centre of that frame. Tile 2, the current
    // item, gets a reddish ring just left of its border at x 57.
    EXPECT_EQ (frameAt (image, 6 + 10, 30 + 5), 0);
    EXPECT_EQ (frameAt (image, 84 + 10, 30 + 5), 3);

    const auto ring = image.getPixelAt (56, 35);                        // around tile 2 at (57, 29)
    EXPECT_GT (ring.getRed(), 200);
    EXPECT_LT (ring.getBlue(), 60);

    EXPECT_GT (countPixels (image, { 3, 3, 24, 24 }, [] (Colour c) { return c.getBrightness() > 0.9f; }), 50);   // the header's icon
}

// Destroying the box while its picker shows must take the picker off the host and clear the host's
// owner.
TEST_F (BoxInHost, ABoxDeletedWithItsPickerOpenTakesThePickerAway)
{
    auto doomed = std::make_unique<ImageComboBox>();
    doomed->setImage (stripOf (20, 10, 2), 2, true);
    doomed->setTopLeftPosition (300, 200);
    host.addAndMakeVisible (*doomed);
    input.click ({ 305, 205 });
    ASSERT_NE (host.shown.getComponent(), nullptr);

    doomed.reset();
    EXPECT_EQ (host.shown.getComponent(), nullptr);
    EXPECT_EQ (host.owner, nullptr);
}

// A second showPicker deletes the first picker, which the SafePointer sees as null, and the host
// shows the new one.
TEST_F (BoxInHost, ASecondOpeningReplacesThePicker)
{
    box.showPicker();
    Component::SafePointer<Component> first (box.getPicker());
    box.showPicker();
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (host.shown.getComponent(), box.getPicker());
}

// configure reads the ValueTree's child elements. The strip's 16 x 8 frame overrides the size
// element, the picker attributes set layout and placement, and param binds by name, but only to an
// enumeration.
TEST (ImageComboBox, ReadsItsElementAsAValueTree)
{
    SkinTestMaps maps;
    // Quality is added to the maps so the source can find an enumeration by that name; Drive is
    // not an enumeration.
    auto* quality = maps.parameters.addParameter (std::make_unique<EnumParameter> (2, "Quality", "Normal;High", "Normal"));
    SkinFolder skin;
    skin.add ("shapes.png", stripOf (16, 8, 4));
    auto source = skin.source (&maps);

    auto read = [&] (const String& children) {
        auto box = std::make_unique<ImageComboBox>();
        box->configure (ValueTree::fromXml (*element ("<ImageComboBox>" + children + "</ImageComboBox>")), *source);
        return box;
    };

    auto box = read ("<pos left=\"7\" top=\"8\"/><size width=\"50\" height=\"50\"/>"
                     "<gfx resource=\"shapes.png\" framesNum=\"4\"/>"
                     "<picker tilesInRow=\"2\" justification=\"tileAligned\" xOfs=\"3\" yOfs=\"-4\" tile=\"1\" values=\"off\"/>"
                     "<param name=\"Quality\"/>");
    EXPECT_EQ (box->getBounds(), Rectangle<int> (7, 8, 16, 8));   // the picture's frame decides the size
    EXPECT_EQ (box->getTilesInRow(), 2);
    EXPECT_EQ (box->getPickerPlacementMode(), ImageComboBox::tileAligned);
    EXPECT_EQ (box->getPickerOffset(), Point<int> (3, -4));
    EXPECT_EQ (box->getPickerTile(), 1);
    EXPECT_FALSE (box->getShowValues());
    EXPECT_EQ (box->getParameter(), quality);

    EXPECT_EQ (read ("<Pos left=\"7\" top=\"8\"/>")->getPosition(), Point<int>());   // child types match with case
    EXPECT_EQ (read ("<param name=\"Drive\"/>")->getParameter(), nullptr);         // not an enumeration
    // Offsets are read for centred and tileAligned, but justification left keeps them at zero.
    EXPECT_EQ (read ("<picker justification=\"centred\" xOfs=\"5\"/>")->getPickerOffset(), Point<int> (5, 0));
    EXPECT_EQ (read ("<picker justification=\"left\" xOfs=\"5\"/>")->getPickerOffset(), Point<int>());
    // Without a picker element values are off. A picker element without a values attribute turns
    // them on, and the attribute is matched exactly, so "On" and "no" both give off.
    EXPECT_FALSE (read ({})->getShowValues());

    for (auto [values, shown] : { std::pair ("", true), std::pair ("on", true), std::pair ("1", true),
                                  std::pair ("On", false), std::pair ("no", false) })
        EXPECT_EQ (read ("<picker values=\"" + String (values) + "\"/>")->getShowValues(), shown) << values;

    EXPECT_TRUE (read ("<picker/>")->getShowValues());
}
