/*
 * Tests HardLabel and DefaultSliderLAF. Under the default look and feel, a HardLabel draws one
 * line of text clipped at its edge with no ellipsis and ignores its background colour. When
 * disabled it draws that text at half alpha, and it sizes its width to the text plus its border.
 * Under another look and feel it draws exactly like a plain Label. The slider checks cover thumb
 * radius, track band, thumb position and a bold text box.
 */
#include "tests/widgets/WidgetTestHelpers.h"

using namespace valtrune::test;
using namespace juce;

TEST (HardLabel, DrawsOneLineCutAtItsEdgeWithoutEllipsis)
{
    ScopedDefaultLookAndFeel look;
    HardLabel label ("l", "Processing quality setting");
    label.setBounds (0, 0, 60, 20);
    label.setColour (Label::backgroundColourId, Colours::red); // ignored by a hard label
    label.setJustificationType (Justification::centredLeft);

    // The expected image is built by hand: the label font and text colour inside the border,
    // ellipsis off, and no background.
    Image expected (Image::ARGB, 60, 20, true);
    {
        Graphics g (expected);
        const auto border = label.getBorderSize();
        g.setFont (look.laf.getLabelFont (label));
        g.setColour (label.findColour (Label::textColourId));
        g.drawText (label.getText(), border.subtractedFrom (label.getLocalBounds()), Justification::centredLeft, false);
    }

    // The comparison is pixel-exact, and on a failure the actual render is saved so it can be
    // inspected.
    const auto actual = render (label);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (actual.getPixelAt (x, y), expected.getPixelAt (x, y))
                << x << "," << y << " " << saveImageForInspection (actual).getFullPathName();
}

TEST (HardLabel, DisabledTextIsHalfTransparent)
{
    ScopedDefaultLookAndFeel look;
    HardLabel label ("l", "IIIIIIII");
    label.setColour (Label::textColourId, Colours::black);
    // Solid black, wide bold strokes ensure some pixels are fully covered, so the brightest alpha
    // shows the disabled factor: about 128 of 255, within 2.
    label.setFont (Font (40.0f, Font::bold));
    label.setBounds (0, 0, 80, 40);
    label.setEnabled (false);

    const auto image = render (label);
    int maxAlpha = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            maxAlpha = jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_NEAR (maxAlpha, 128, 2);
}

TEST (HardLabel, WithAnotherLookItDrawsLikeAFrameworkLabel)
{
    LookAndFeel_V4 other;
    HardLabel hard ("l", "Text");
    Label plain ("l", "Text");

    for (Label* l : { (Label*) &hard, &plain })
    {
        l->setLookAndFeel (&other);
        l->setBounds (0, 0, 80, 20);
        l->setColour (Label::backgroundColourId, Colours::red);
    }

    const auto a = render (hard), b = render (plain);
    // Under LookAndFeel_V4 the red background is drawn, and every pixel matches a plain Label.
    EXPECT_TRUE (pixelIs (a, 1, 1, Colours::red));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y));

    // Both labels are detached from the local look and feel before the test ends.
    hard.setLookAndFeel (nullptr);
    plain.setLookAndFeel (nullptr);
}

TEST (HardLabel, WidthFitsTextAndBorder)
{
    ScopedDefaultLookAndFeel look;
    HardLabel label ("l", "Skin size");
    label.setBorderSize ({ 0, 3, 0, 4 });
    label.setSize (10, 20);
    label.changeWidthToFitText (-1);
    // The width is the text width plus the 3 + 4 border. Passing -1 keeps the height at 20, while
    // 24 sets it.
    EXPECT_EQ (label.getWidth(), look.laf.getRegularFont().getStringWidth ("Skin size") + 7);
    EXPECT_EQ (label.getHeight(), 20);

    label.changeWidthToFitText (24);
    EXPECT_EQ (label.getHeight(), 24);
}

TEST (DefaultSliderLAF, TrackAndThumbGeometry)
{
    DefaultSliderLAF laf;
    Slider slider (Slider::LinearHorizontal, Slider::NoTextBox);
    // The thumb radius is 10, while the thumb drawn below is only 8 pixels wide.
    EXPECT_EQ (laf.getSliderThumbRadius (slider), 10);

    Image image (Image::ARGB, 100, 20, true);
    Graphics g (image);
    laf.drawLinearSliderBackground (g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, Slider::LinearHorizontal, slider);
    // The track is a band from row 7 to row 12 of the 20-high image. Rows 6 and 13 stay empty.
    EXPECT_TRUE (pixelIs (image, 10, 7, Colour (0xff808080)));
    EXPECT_TRUE (pixelIs (image, 10, 12, Colour (0xff808080)));
    EXPECT_EQ (image.getPixelAt (10, 6).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 13).getAlpha(), 0);

    Image thumb (Image::ARGB, 100, 20, true);
    Graphics tg (thumb);
    laf.drawLinearSliderThumb (tg, 0, 0, 100, 20, 50.7f, 0.0f, 100.0f, Slider::LinearHorizontal, slider);
    // An 8-pixel thumb starting at trunc(50.7) - 4 = 46.
    EXPECT_GT (thumb.getPixelAt (50, 10).getAlpha(), 200);
    // Pixels 44 and 55 lie just outside the thumb's span of 46 to 53.
    EXPECT_EQ (thumb.getPixelAt (44, 10).getAlpha(), 0);
    EXPECT_EQ (thumb.getPixelAt (55, 10).getAlpha(), 0);

    Slider bar (Slider::LinearBar, Slider::TextBoxLeft);
    // The unique_ptr takes the returned label, and a LinearBar's text box uses a bold font.
    std::unique_ptr<Label> box (laf.createSliderTextBox (bar));
    EXPECT_TRUE (box->getFont().isBold());
}
