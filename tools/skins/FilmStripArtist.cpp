/*
 * Paints skin controls as film strips: single images whose frames are stacked top to bottom, each
 * frame one state of the control. makeStrip allocates the image and clips each frame in turn, and
 * every public painter passes it a lambda that draws one frame from its index. style.px gives the
 * integer pixel sizes of images and style.size the float sizes of what is drawn inside them. Knobs
 * spread their frames over values 0 to 1. Toggles, push buttons and lamps have an off frame and an
 * on frame, meters light one more segment per frame, and caption strips hold one frame per
 * caption.
 */
#include "tools/skins/FilmStripArtist.h"

namespace
{
// The sweep is 270 degrees, from -135 to +135 degrees. Angle 0 is straight up and angles grow
// clockwise, as in Path::addCentredArc.
constexpr float knobStartAngle = -0.75f * juce::MathConstants<float>::pi;
constexpr float knobEndAngle = 0.75f * juce::MathConstants<float>::pi;

// Wraps a packed ARGB value as a Colour.
juce::Colour colour (juce::uint32 argb)
{
    return juce::Colour (argb);
}

// Strokes the arc from angle from to angle to, both measured clockwise from the top, with round
// ends so short arcs such as the zero tick show as dots.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
}

FilmStripArtist::FilmStripArtist (const SkinStyle& s, const SkinTypefaces& t)
    : style (s), typefaces (t)
{
}

juce::Image FilmStripArtist::makeStrip (int width, int height, int frames, const FramePainter& paintFrame)
{
    // jmax(1, …) keeps the image at least 1 by 1. If frames or a size is zero, the result is a
    // blank 1 px image and the loop paints nothing.
    juce::Image strip (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height * frames), true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Restoring the state after each frame undoes its clip. Without this, each clip would
        // intersect the last, and every frame after the first would be clipped away.
        const juce::Graphics::ScopedSaveState state (g);
        // Frame k occupies rows k × height up to (k + 1) × height.
        const juce::Rectangle<int> area (0, frame * height, width, height);
        g.reduceClipRegion (area);
        paintFrame (g, frame, area.toFloat());
    }
    return strip;
}

//==============================================================================
juce::Image FilmStripArtist::knob (float diameter, int frames, bool bipolar) const
{
    const int side = style.px (diameter);
    return makeStrip (side, side, frames, [this, frames, bipolar] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Frames map evenly onto 0 to 1. For example, 5 frames give values 0, 0.25, 0.5, 0.75 and
        // 1.
        paintKnob (g, area, (float) frame / (float) (frames - 1), bipolar);
    });
}

void FilmStripArtist::paintKnob (juce::Graphics& g, juce::Rectangle<float> area, float value, bool bipolar) const
{
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    // The track is at least 2 px thick and otherwise 6% of the side. The radius keeps the stroke
    // and a 1 px margin inside the frame. For side 48: thickness 2.88, radius 24 - 1.44 - 1 =
    // 21.56.
    const auto thickness = juce::jmax (2.0f, side * 0.06f);
    const auto arcRadius = side * 0.5f - thickness * 0.5f - 1.0f;

    g.setColour (colour (SkinStyle::track));
    strokeArc (g, centre, arcRadius, knobStartAngle, knobEndAngle, thickness);

    // The value maps linearly onto the sweep. Value 0.5 gives angle 0, straight up.
    const auto angle = knobStartAngle + value * (knobEndAngle - knobStartAngle);
    // A bipolar knob fills from the top toward the pointer. A unipolar knob fills from the sweep's
    // start.
    const auto origin = bipolar ? 0.0f : knobStartAngle;
    // Below 0.01 rad the filled arc would have almost no length. jmin and jmax order the ends,
    // because a bipolar value under 0.5 puts angle before origin.
    if (std::abs (angle - origin) > 0.01f)
    {
        g.setColour (colour (SkinStyle::accent));
        strokeArc (g, centre, arcRadius, juce::jmin (origin, angle), juce::jmax (origin, angle), thickness);
    }
    else if (bipolar)
    {
        // A centred bipolar knob still marks its zero with a short accent tick.
        g.setColour (colour (SkinStyle::accent));
        // The tick spans ±0.02 rad about the top.
        strokeArc (g, centre, arcRadius, -0.02f, 0.02f, thickness);
    }

    // The cap: a soft shadow, a top-lit body and a thin rim.
    const auto capRadius = arcRadius - thickness * 0.5f - juce::jmax (2.5f, side * 0.07f);
    const auto cap = juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow is the cap moved down 2.5% of the side and grown 1.5%, so it shows mostly below
    // the cap.
    g.fillEllipse (cap.translated (0.0f, side * 0.025f).expanded (side * 0.015f));
    g.setGradientFill (juce::ColourGradient (colour (SkinStyle::knobTop), centre.x, cap.getY(),
                                             colour (SkinStyle::knobBottom), centre.x, cap.getBottom(), false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawEllipse (cap.reduced (0.5f), 1.0f);
    // The inner disc is inset 16% of the cap radius, and its gradient runs the opposite way to the
    // body's.
    const auto inner = cap.reduced (capRadius * 0.16f);
    g.setGradientFill (juce::ColourGradient (colour (SkinStyle::knobBottom).brighter (0.15f), centre.x, inner.getY(),
                                             colour (SkinStyle::knobTop).darker (0.1f), centre.x, inner.getBottom(), false));
    g.fillEllipse (inner);

    // The pointer runs from near the middle to the cap's edge, so it reads at any size.
    const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
    const auto pointerStart = centre + direction * (capRadius * 0.30f);
    const auto pointerEnd = centre + direction * (capRadius * 0.86f);
    g.setColour (colour (SkinStyle::pointer));
    g.drawLine ({ pointerStart, pointerEnd }, juce::jmax (1.8f, side * 0.045f));
    // A dot at the pointer's outer end, its diameter equal to the line's width before that width
    // is clamped to at least 1.8.
    g.fillEllipse (juce::Rectangle<float> (side * 0.045f, side * 0.045f).withCentre (pointerEnd));
}

//==============================================================================
juce::Image FilmStripArtist::toggle (const juce::String& caption, float width, float height) const
{
    // A two-frame toggle: frame 0 is off and frame 1 is on.
    return makeStrip (style.px (width), style.px (height), 2, [this, caption] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool on = frame == 1;
        // The 0.5 inset keeps the 1 px outline on pixel centres inside the frame, so it is not
        // half clipped.
        const auto box = area.reduced (0.5f);
        const auto corner = style.size (5.0f);
        g.setColour (colour (on ? 0xff2c2723 : 0xff1c1e21));
        g.fillRoundedRectangle (box, corner);
        g.setColour (on ? colour (SkinStyle::accent).withAlpha (0.55f) : colour (SkinStyle::sectionEdge).brighter (0.1f));
        g.drawRoundedRectangle (box, corner, juce::jmax (1.0f, style.size (1.0f)));

        const auto lampSize = style.size (8.0f);
        // The lamp is centred 12 units from the left edge, and the caption is trimmed 22 units on
        // the left so it starts past the lamp and its glow.
        const auto lamp = juce::Rectangle<float> (lampSize, lampSize)
                              .withCentre ({ area.getX() + style.size (12.0f), area.getCentreY() });
        if (on)
        {
            // A radial glow from the lamp's centre, fading out 1.2 lamp sizes away, drawn before
            // the lamp itself.
            g.setGradientFill (juce::ColourGradient (colour (SkinStyle::accent).withAlpha (0.5f), lamp.getCentreX(), lamp.getCentreY(),
                                                     colour (SkinStyle::accent).withAlpha (0.0f), lamp.getCentreX(),
                                                     lamp.getCentreY() + lampSize * 1.2f, true));
            g.fillEllipse (lamp.expanded (lampSize * 0.9f));
            g.setColour (colour (SkinStyle::accent).brighter (0.25f));
        }
        else
        {
            g.setColour (colour (0xff3b3228));
        }
        g.fillEllipse (lamp);

        g.setColour (on ? colour (SkinStyle::value) : colour (SkinStyle::label));
        g.setFont (typefaces.spacedFont (style.size (12.5f), true, 0.06f));
        g.drawText (caption, area.withTrimmedLeft (style.size (22.0f)).withTrimmedRight (style.size (6.0f)),
                    juce::Justification::centred, false);
    });
}

// A two-frame button: frame 0 is up and frame 1 is pressed. When an icon is given, it replaces the
// caption.
juce::Image FilmStripArtist::pushButton (const juce::String& caption, Icon icon, float width, float height) const
{
    return makeStrip (style.px (width), style.px (height), 2, [this, caption, icon] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool pressed = frame == 1;
        const auto box = area.reduced (0.5f);
        const auto corner = style.size (5.0f);
        if (pressed)
            g.setColour (colour (SkinStyle::buttonPressed));
        else
            g.setGradientFill (juce::ColourGradient (colour (SkinStyle::buttonTop), 0.0f, box.getY(),
                                                     colour (SkinStyle::buttonBottom), 0.0f, box.getBottom(), false));
        g.fillRoundedRectangle (box, corner);
        g.setColour (pressed ? colour (SkinStyle::accent).withAlpha (0.7f) : colour (0xff44484e));
        g.drawRoundedRectangle (box, corner, juce::jmax (1.0f, style.size (1.0f)));

        const auto ink = pressed ? colour (SkinStyle::accent) : colour (SkinStyle::buttonText);
        if (icon != Icon::none)
        {
            // The icon is half the box's shorter side, centred in the box.
            const auto iconSide = juce::jmin (box.getWidth(), box.getHeight()) * 0.5f;
            paintIcon (g, icon, juce::Rectangle<float> (iconSide, iconSide).withCentre (box.getCentre()), ink);
        }
        else
        {
            g.setColour (ink);
            g.setFont (typefaces.spacedFont (style.size (12.5f), true, 0.06f));
            g.drawText (caption, box, juce::Justification::centred, false);
        }
    });
}

// Draws the icon inside area in the ink colour. Icon::none draws nothing.
void FilmStripArtist::paintIcon (juce::Graphics& g, Icon icon, juce::Rectangle<float> area, juce::Colour ink) const
{
    g.setColour (ink);
    const auto stroke = juce::PathStrokeType (juce::jmax (1.5f, area.getWidth() * 0.16f),
                                              juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    switch (icon)
    {
        case Icon::previous:
        case Icon::next:
        {
            // The chevron is built around the origin pointing left, with its ends at ±0.42 of the
            // height. next mirrors it on x before both are moved to the area's centre.
            const auto w = area.getWidth() * 0.32f;
            juce::Path chevron;
            chevron.startNewSubPath (w, -area.getHeight() * 0.42f);
            chevron.lineTo (-w, 0.0f);
            chevron.lineTo (w, area.getHeight() * 0.42f);
            if (icon == Icon::next)
                chevron.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
            chevron.applyTransform (juce::AffineTransform::translation (area.getCentreX(), area.getCentreY()));
            g.strokePath (chevron, stroke);
            break;
        }
        case Icon::info:
        {
            const auto c = area.getCentre();
            const auto r = area.getWidth() * 0.5f;
            // The info sign is a ring, a dot above the centre, and a stem running from just above
            // the centre to below it.
            g.drawEllipse (area.reduced (0.5f), juce::jmax (1.2f, r * 0.16f));
            g.fillEllipse (juce::Rectangle<float> (r * 0.26f, r * 0.26f).withCentre ({ c.x, c.y - r * 0.42f }));
            g.drawLine (c.x, c.y - r * 0.12f, c.x, c.y + r * 0.55f, juce::jmax (1.4f, r * 0.22f));
            break;
        }
        case Icon::gear:
        {
            const auto c = area.getCentre();
            const auto outer = area.getWidth() * 0.5f;
            const auto inner = outer * 0.72f;
            juce::Path gear;
            constexpr int teeth = 8;
            // The gear is drawn with 32 points, 4 per tooth. Steps 1 and 2 of each four sit on the
            // outer radius, so each tooth's top spans one 11.25-degree step between two inner
            // points.
            for (int i = 0; i < teeth * 4; ++i)
            {
                const auto a = (float) i * juce::MathConstants<float>::twoPi / (float) (teeth * 4);
                const auto r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
                const juce::Point<float> p (c.x + r * std::sin (a), c.y - r * std::cos (a));
                if (i == 0)
                    gear.startNewSubPath (p);
                else
                    gear.lineTo (p);
            }
            gear.closeSubPath();
            // The ellipse, 0.7 of the outer radius wide, becomes a hole because even-odd filling
            // leaves the overlap unfilled.
            gear.addEllipse (juce::Rectangle<float> (outer * 0.7f, outer * 0.7f).withCentre (c));
            gear.setUsingNonZeroWinding (false);
            g.fillPath (gear);
            break;
        }
        case Icon::none:
            break;
    }
}

//==============================================================================
juce::Image FilmStripArtist::lamp (float diameter) const
{
    // The image is twice the lamp's diameter, which leaves room for the glow around the dot.
    const int side = style.px (diameter * 2.0f);
    return makeStrip (side, side, 2, [this, diameter] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const auto lampSide = style.size (diameter);
        const auto dot = juce::Rectangle<float> (lampSide, lampSide).withCentre (area.getCentre());
        if (frame == 1)
        {
            g.setGradientFill (juce::ColourGradient (colour (SkinStyle::accent).withAlpha (0.55f), dot.getCentreX(), dot.getCentreY(),
                                                     colour (SkinStyle::accent).withAlpha (0.0f), dot.getCentreX(),
                                                     area.getBottom(), true));
            // The glow fills the whole frame and fades to nothing at its bottom edge, half a side
            // from the centre.
            g.fillEllipse (area);
            g.setColour (colour (SkinStyle::accent).brighter (0.3f));
        }
        else
        {
            g.setColour (colour (0xff3b3228));
        }
        g.fillEllipse (dot);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (dot, 1.0f);
    });
}

juce::Image FilmStripArtist::meter (float width, float height, int segments) const
{
    // The meter has segments + 1 frames. Frame n lights the lowest n segments (s < frame), so
    // frame 0 is all unlit.
    const int w = style.px (width);
    return makeStrip (w, style.px (height), segments + 1, [this, segments] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        g.setColour (colour (0xff0c0d0e));
        g.fillRoundedRectangle (area, style.size (2.0f));

        // The gap and the inset are each at least 1 px at any scale.
        const auto gap = (float) juce::jmax (1, style.px (1.5f));
        const auto inset = (float) juce::jmax (1, style.px (1.5f));
        const auto inner = area.reduced (inset);
        for (int s = 0; s < segments; ++s)
        {
            // Segment s counts from the bottom; its edges are snapped to whole pixels so every
            // segment is as crisp at 0.75 as at 1.
            const auto top = inner.getY() + std::round (inner.getHeight() * (float) (segments - 1 - s) / (float) segments);
            const auto bottom = inner.getY() + std::round (inner.getHeight() * (float) (segments - s) / (float) segments) - gap;
            // With 10 segments, positions 0 to 0.6 are green, 0.7 and 0.8 amber, and 0.9 red.
            const auto position = (float) s / (float) segments;
            const auto hue = colour (position >= 0.86f ? SkinStyle::meterRed
                                                       : position >= 0.68f ? SkinStyle::meterAmber
                                                                            : SkinStyle::meterGreen);
            // Unlit segments keep their hue, dimmed to 22% brightness and 60% saturation.
            g.setColour (s < frame ? hue : hue.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.6f));
            // Each segment is at least 1 px high, even when the gap would leave it no height.
            g.fillRect (juce::Rectangle<float> (inner.getX(), top, inner.getWidth(), juce::jmax (1.0f, bottom - top)));
        }
    });
}

juce::Image FilmStripArtist::captionStrip (const juce::StringArray& captions, float width, float height, bool dark) const
{
    // There is one frame per caption. An empty array gives a blank 1 px image.
    return makeStrip (style.px (width), style.px (height), captions.size(),
                      [this, captions, dark] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        g.setColour (colour (dark ? SkinStyle::field : SkinStyle::buttonTop));
        g.fillRoundedRectangle (area.reduced (0.5f), style.size (3.0f));
        // Frame 0 uses the label colour and every later frame the accent colour.
        g.setColour (colour (frame == 0 ? SkinStyle::label : SkinStyle::accent));
        // The text height is 80% of the frame, capped at 16 units.
        g.setFont (typefaces.font (juce::jmin (area.getHeight() * 0.8f, style.size (16.0f)), true));
        g.drawText (captions[frame], area, juce::Justification::centred, false);
    });
}
