/*
 * Tests DefaultLookAndFeel piece by piece. It covers the embedded condensed typefaces and the font
 * requests mapped onto them, the icon table and SVG loader, and sample palette colours. It also
 * covers the geometry and colours of what is drawn for buttons, tooltips, the file browser,
 * arrows, rounded boxes, disclosure triangles, scrollbars and tabs. Drawing is checked by
 * rendering into small ARGB images and sampling single pixels, often with a tolerance for
 * antialiasing. renderDrawable, sameImage and countPixels are local helpers for comparing icon
 * renders.
 */
#include "tests/widgets/WidgetTestHelpers.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Draws the drawable centred in a cleared 32 by 32 image, so that icons of any size can be
// compared pixel for pixel.
Image renderDrawable (const Drawable& d)
{
    Image image (Image::ARGB, 32, 32, true);
    Graphics g (image);
    d.drawWithin (g, { 0.0f, 0.0f, 32.0f, 32.0f }, RectanglePlacement::centred, 1.0f);
    return image;
}

// Loops over a's size only; every caller passes two 32 by 32 renders.
bool sameImage (const Image& a, const Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Counts the pixels for which the predicate holds.
int countPixels (const Image& image, std::function<bool (Colour)> test)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}
}

// The default font is 14 high. The bold face must carry "Bold" in its style name and the regular
// face must not.
TEST (DefaultLookAndFeel, EmbeddedTypefacesAreTheCondensedDejaVuPair)
{
    const auto regular = DefaultLookAndFeel::getDefaultFont();
    const auto bold = DefaultLookAndFeel::getDefaultBoldFont();
    EXPECT_FLOAT_EQ (regular.getHeight(), 14.0f);
    EXPECT_EQ (regular.getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_TRUE (regular.getTypefacePtr()->getStyle().contains ("Condensed"));
    EXPECT_TRUE (bold.getTypefacePtr()->getStyle().contains ("Condensed"));
    EXPECT_TRUE (bold.getTypefacePtr()->getStyle().containsIgnoreCase ("Bold"));
    EXPECT_FALSE (regular.getTypefacePtr()->getStyle().containsIgnoreCase ("Bold"));
    // A width above 20 shows that the embedded typeface returns real glyph metrics.
    EXPECT_GT (regular.getStringWidth ("Valtrune"), 20);
}

// The typeface pointers are compared, so "Tahoma" and a font given only a height must resolve to
// the very same embedded objects. The font's bold flag selects between the regular and bold faces.
TEST (DefaultLookAndFeel, TahomaAndTheDefaultFaceMapToTheEmbeddedTypefaces)
{
    DefaultLookAndFeel laf;
    const auto embedded = DefaultLookAndFeel::getDefaultFont().getTypefacePtr();
    const auto embeddedBold = DefaultLookAndFeel::getDefaultBoldFont().getTypefacePtr();

    EXPECT_EQ (laf.getTypefaceForFont (Font ("Tahoma", 13.0f, Font::plain)), embedded);
    EXPECT_EQ (laf.getTypefaceForFont (Font ("Tahoma", 13.0f, Font::bold)), embeddedBold);
    EXPECT_EQ (laf.getTypefaceForFont (Font (13.0f)), embedded);
    EXPECT_EQ (laf.getTypefaceForFont (Font (13.0f, Font::bold)), embeddedBold);
}

// Every id below numIcons yields a drawable, while id 29 and negative ids yield null.
TEST (DefaultLookAndFeel, IconTable)
{
    for (int id = 0; id < DefaultLookAndFeel::numIcons; ++id)
        EXPECT_NE (DefaultLookAndFeel::getIconDrawable (id), nullptr) << id;

    EXPECT_EQ (DefaultLookAndFeel::getIconDrawable (29), nullptr);
    EXPECT_EQ (DefaultLookAndFeel::getIconDrawable (-1), nullptr);
    // Icons 17 and 18 render to identical pixels, while 5 and 6 differ.
    EXPECT_TRUE (sameImage (renderDrawable (*DefaultLookAndFeel::getIconDrawable (17)),
                            renderDrawable (*DefaultLookAndFeel::getIconDrawable (18))));
    EXPECT_FALSE (sameImage (renderDrawable (*DefaultLookAndFeel::getIconDrawable (5)),
                             renderDrawable (*DefaultLookAndFeel::getIconDrawable (6))));

    // Pictures are pure black, so code can recolour them.
    for (int id : { 0, 5, 6, 13, 14 })
    {
        // After black is swapped for red, more than 20 pixels are red and no other fully opaque
        // pixel remains. Only semi-transparent edge pixels may differ.
        auto icon = DefaultLookAndFeel::getIconDrawable (id);
        icon->replaceColour (Colours::black, Colours::red);
        const auto image = renderDrawable (*icon);
        EXPECT_GT (countPixels (image, [] (Colour c) { return c == Colours::red; }), 20) << id;
        EXPECT_EQ (countPixels (image, [] (Colour c) { return c.getAlpha() == 255 && c != Colours::red; }), 0) << id;
    }

    // An id without an icon leaves the button with no normal image, and a valid id gives it one.
    DrawableButton button ("b", DrawableButton::ImageRaw);
    DefaultLookAndFeel::setButtonIcon (button, 29);
    EXPECT_EQ (button.getNormalImage(), nullptr);
    DefaultLookAndFeel::setButtonIcon (button, 13);
    EXPECT_NE (button.getNormalImage(), nullptr);
}

TEST (DefaultLookAndFeel, SvgLoaderWantsAnSvgRoot)
{
    const char svg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    const char other[] = "<html><body/></html>";
    // The lengths exclude the array's terminating null through sizeof - 1. An HTML root and text
    // that is not XML both yield null.
    EXPECT_NE (DefaultLookAndFeel::loadSvgDrawable (svg, sizeof (svg) - 1), nullptr);
    EXPECT_EQ (DefaultLookAndFeel::loadSvgDrawable (other, sizeof (other) - 1), nullptr);
    EXPECT_EQ (DefaultLookAndFeel::loadSvgDrawable ("not xml", 7), nullptr);
}

TEST (DefaultLookAndFeel, PaletteSamples)
{
    DefaultLookAndFeel laf;
    // Raw ids are checked alongside the named ones.
    const std::pair<int, uint32> expected[] = {
        { TextButton::buttonColourId, 0xff5d5d5d },
        { TextButton::buttonOnColourId, 0xffb84a00 },
        { TextEditor::highlightColourId, 0xffeb6e2a },
        { 0x0e000000, 0xffffa35f },
        { 0x0f007006, 0xffe6e6e6 },
        { 0x0f001000, 0xffc5c5c5 },
        { 0x0f004001, 0xff444444 },
        { Slider::rotarySliderFillColourId, 0xff808080 },
        { Slider::rotarySliderOutlineColourId, 0xff000000 },
    };

    // On a failure, the id is printed in hex.
    for (const auto& [id, argb] : expected)
        EXPECT_EQ (laf.findColour (id), Colour (argb)) << String::toHexString (id);

    // The two mixed colours sit half-way between their sources.
    EXPECT_EQ (laf.findColour (0x0f00700b), Colour (0xff828282).interpolatedWith (Colour (0xff4a6171), 0.5f));
    EXPECT_EQ (laf.findColour (0x0f007008), Colour (0xffe6e6e6).interpolatedWith (Colour (0xffffffff), 0.5f));
}

TEST (DefaultLookAndFeel, ButtonBackgroundFollowsTheButtonsOwnColours)
{
    ScopedDefaultLookAndFeel look;
    TextButton button ("x");
    button.setSize (60, 22);

    // The off colour, the toggled colour and the disabled state (the toggled colour at half alpha)
    // are sampled at (30, 3).
    EXPECT_TRUE (pixelIs (render (button), 30, 3, Colour (0xff5d5d5d)));

    button.setToggleState (true, dontSendNotification);
    EXPECT_TRUE (pixelIs (render (button), 30, 3, Colour (0xffb84a00)));

    button.setEnabled (false);
    EXPECT_TRUE (pixelIs (render (button), 30, 3, Colour (0xffb84a00).withAlpha (0.5f)));

    TextButton clear ("y");
    clear.setSize (60, 22);
    // A transparent button colour with no text must leave every pixel fully transparent.
    clear.setColour (TextButton::buttonColourId, Colours::transparentBlack);
    clear.setButtonText ({});
    EXPECT_EQ (countPixels (render (clear), [] (Colour c) { return c.getAlpha() != 0; }), 0);
}

TEST (DefaultLookAndFeel, ButtonUnderTheMouseLeansTowardsOrange)
{
    ScopedDefaultLookAndFeel look;
    TextButton button;
    button.setSize (60, 22);
    Image image (Image::ARGB, 60, 22, true);
    Graphics g (image);
    // The mouse-over flag alone blends the button colour a quarter of the way toward 0xffff6c00.
    look.laf.drawButtonBackground (g, button, {}, true, false);
    EXPECT_TRUE (pixelIs (image, 30, 10, Colour (0xff5d5d5d).interpolatedWith (Colour (0xffff6c00), 0.25f)));
}

TEST (DefaultLookAndFeel, TooltipForEmptyText)
{
    DefaultLookAndFeel laf;
    // Empty text still gives a box anchored at the requested point: 12 wide and as tall as the
    // regular font's height plus 7.
    const auto r = laf.getTooltipBounds ({}, { 100, 50 }, { 0, 0, 800, 600 });
    EXPECT_EQ (r, Rectangle<int> (100, 50, 12, (int) laf.getRegularFont().getHeight() + 7));
}

TEST (DefaultLookAndFeel, FileBrowserLayout)
{
    DefaultLookAndFeel laf;
    Component browserStandIn;
    ComboBox path;
    TextButton up;
    struct Preview : public FilePreviewComponent { void selectedFileChanged (const File&) override {} } preview;

    FileBrowserComponent browser (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles,
                                  File(), nullptr, nullptr);
    browser.setSize (600, 300);
    // Passing null for the other parts shows that they are optional. The preview takes the right
    // 200 pixels, x = 600 - 200 = 400, and a 4-pixel gap leaves 396 for the rest. The up button
    // ends there and is 50 wide, and the path box stops 6 pixels before it: 396 - 56 = 340.
    laf.layoutFileBrowserComponent (browser, nullptr, &preview, &path, nullptr, &up);
    EXPECT_EQ (preview.getBounds(), Rectangle<int> (400, 0, 200, 300));
    EXPECT_EQ (path.getBounds(), Rectangle<int> (0, 0, 396 - 56, 22));
    EXPECT_EQ (up.getBounds(), Rectangle<int> (396 - 50, 0, 50, 22));
}

TEST (DefaultLookAndFeel, ArrowPathsAreRotationsOfTheUpArrow)
{
    DefaultLookAndFeel laf;
    // The arrows are drawn in a 13-unit box. Direction 0 points up and starts at (1.75, 1.6).
    // Directions 1, 2 and 3 keep that same 1.6 margin from the right, bottom and left edges
    // respectively.
    const auto up = laf.getArrowPath (0).getBounds();
    EXPECT_NEAR (up.getX(), 1.75f, 1e-4f);
    EXPECT_NEAR (up.getY(), 1.6f, 1e-4f);
    const auto down = laf.getArrowPath (2).getBounds();
    EXPECT_NEAR (down.getBottom(), 13.0f - 1.6f, 1e-4f);
    const auto right = laf.getArrowPath (1).getBounds();
    EXPECT_NEAR (right.getRight(), 13.0f - 1.6f, 1e-4f);
    const auto left = laf.getArrowPath (3).getBounds();
    EXPECT_NEAR (left.getX(), 1.6f, 1e-4f);
}

TEST (DefaultLookAndFeel, RoundedBoxFillsInsideItsOutline)
{
    Image image (Image::ARGB, 40, 20, true);
    Graphics g (image);
    // The fill shows in the middle, and the outline colour shows on the edges within a tolerance
    // of 10.
    DefaultLookAndFeel::drawRoundedBox (g, { 0, 0, 40, 20 }, Colours::red, Colours::blue, 1.5f, 1.0f);
    EXPECT_TRUE (pixelIs (image, 20, 10, Colours::red));
    EXPECT_TRUE (pixelIs (image, 20, 0, Colours::blue, 10));
    EXPECT_TRUE (pixelIs (image, 0, 10, Colours::blue, 10));
}

TEST (DefaultLookAndFeel, DisclosureTrianglePointsRightWhenOpen)
{
    DefaultLookAndFeel laf;
    Image image (Image::ARGB, 12, 12, true);
    Graphics g (image);
    // When open, the triangle puts grey at (5, 6) and leaves the top row at (5, 1) empty.
    laf.drawDisclosureTriangle (g, 0, 0, 12, 12, true);
    EXPECT_TRUE (pixelIs (image, 5, 6, Colour (0xff808080)));
    EXPECT_EQ (image.getPixelAt (5, 1).getAlpha(), 0);
}

TEST (DefaultLookAndFeel, ScrollbarThumbIsARoundedBarInset3)
{
    ScopedDefaultLookAndFeel look;
    ScrollBar bar (true);
    bar.setSize (10, 100);
    Image image (Image::ARGB, 10, 100, true);
    Graphics g (image);
    // A thumb at 20 with length 40 covers y 20 to 60. The samples show it filled at (5, 40),
    // transparent at x 1 (inside the 3-pixel inset) and transparent at y 10 above the thumb.
    look.laf.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 40, false, false);
    EXPECT_TRUE (pixelIs (image, 5, 40, Colour (0xff6e6e6e)));
    EXPECT_EQ (image.getPixelAt (1, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);

    Image hovered (Image::ARGB, 10, 100, true);
    Graphics hg (hovered);
    // With the mouse over, the same thumb turns black.
    look.laf.drawScrollbar (hg, bar, 0, 0, 10, 100, true, 20, 40, true, false);
    EXPECT_TRUE (pixelIs (hovered, 5, 40, Colours::black));
    EXPECT_FALSE (look.laf.areScrollbarButtonsVisible());
}

TEST (DefaultLookAndFeel, TabsDrawTheirOutlineAndTheStripBehindTheFrontTab)
{
    ScopedDefaultLookAndFeel look;
    TabbedButtonBar bar (TabbedButtonBar::TabsAtTop);
    bar.addTab ("PRESETS", Colour (0xffc5c5c5), -1);
    bar.addTab ("MIDI", Colour (0xffc5c5c5), -1);
    bar.setCurrentTabIndex (0);
    bar.setBounds (0, 0, 300, 24);

    auto* front = bar.getTabButton (0);
    // A tab's preferred length is the tab font's width of its name plus 30.
    EXPECT_EQ (front->getBestTabLength (24), look.laf.getTabFont().getStringWidth ("PRESETS") + 30);

    const auto image = render (bar);
    EXPECT_TRUE (pixelIs (image, 290, 23, Colour (0xff5b5b5b), 10)); // the strip behind the front tab
    // The front tab is filled with its own colour at a point 6 pixels above its centre and 8
    // pixels in from its left edge.
    const auto inFront = front->getBounds().getCentre().translated (0, -6);
    EXPECT_TRUE (pixelIs (image, inFront.x - front->getWidth() / 2 + 8, inFront.y, Colour (0xffc5c5c5), 10));
}
