/*
 * Draws the two bundle pictures in code, each call returning a new transparent ARGB image of fixed
 * size. zorLogo is 192 by 64 and pluginLogo is 320 by 64. Shapes and text are painted with
 * SkinStyle's accent, value and label colours, and every text uses a spaced font from the
 * SkinTypefaces it is given. Nothing is kept between calls, so the two functions can be called in
 * either order.
 */
#include "tools/skins/BundleImages.h"

#include "tools/skins/SkinStyle.h"

juce::Image BundleImages::zorLogo (const SkinTypefaces& typefaces)
{
    juce::Image image (juce::Image::ARGB, 192, 64, true);
    juce::Graphics g (image);

    // A ring cut by a diagonal bar, then the name beside it.
    const juce::Rectangle<float> mark (6.0f, 8.0f, 48.0f, 48.0f);
    g.setColour (juce::Colour (SkinStyle::accent));
    g.drawEllipse (mark.reduced (3.0f), 5.0f);
    juce::Path bar;
    // The 8 by 52 bar is built centred on the origin. The π/4 rotation therefore turns it 45
    // degrees about its own middle before the translation moves that middle to the ring's centre
    // at (30, 32).
    bar.addRoundedRectangle (-4.0f, -26.0f, 8.0f, 52.0f, 3.0f);
    bar.applyTransform (juce::AffineTransform::rotation (0.7854f).translated (mark.getCentreX(), mark.getCentreY()));
    g.fillPath (bar);

    g.setColour (juce::Colour (SkinStyle::value));
    g.setFont (typefaces.spacedFont (34.0f, true, 0.12f));
    // The name starts at x 64, right of the mark, which ends at 54. The smaller word sits under it
    // from y 40 to 56.
    g.drawText ("ZOR", juce::Rectangle<float> (64.0f, 4.0f, 124.0f, 40.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (SkinStyle::label));
    g.setFont (typefaces.spacedFont (13.0f, false, 0.32f));
    g.drawText ("GROUP", juce::Rectangle<float> (65.0f, 40.0f, 124.0f, 16.0f), juce::Justification::centredLeft, false);
    return image;
}

juce::Image BundleImages::pluginLogo (const SkinTypefaces& typefaces)
{
    juce::Image image (juce::Image::ARGB, 320, 64, true);
    juce::Graphics g (image);

    // The about box shows it 30 px high, so the line under the name is drawn big enough to stay
    // readable at half this size.
    const auto nameFont = typefaces.spacedFont (38.0f, true, 0.10f);
    g.setFont (nameFont);
    g.setColour (juce::Colour (SkinStyle::value));
    const juce::String name ("VALTRUNE");
    // The name's measured width places the accented "2" 6 px after the last letter, whatever the
    // typeface makes that width.
    const auto nameWidth = nameFont.getStringWidthFloat (name);
    g.drawText (name, juce::Rectangle<float> (4.0f, 0.0f, 300.0f, 42.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (SkinStyle::accent));
    g.drawText ("2", juce::Rectangle<float> (4.0f + nameWidth + 6.0f, 0.0f, 40.0f, 42.0f), juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (SkinStyle::label));
    g.setFont (typefaces.spacedFont (21.0f, true, 0.16f));
    // The subtitle fills the strip from y 41 to the image's bottom at 64, just under the 42 px
    // name row.
    g.drawText ("TUBE DISTORTION", juce::Rectangle<float> (5.0f, 41.0f, 312.0f, 23.0f), juce::Justification::centredLeft, false);
    return image;
}
