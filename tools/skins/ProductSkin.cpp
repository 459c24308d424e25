/*
 * Builds a skin package: it adds the fonts, lays out a top bar and five signal sections in base
 * units, then paints a background and a thumbnail from what the layout recorded. The layout
 * helpers (knob, toggle, button, textField, valueField) add XML controls through the `package`
 * pointer and, as they go, collect sections, dividers, captions, strip overlays and value fields.
 * `paintBackground` draws sections, dividers and captions, and `paintThumbnail` lays each strip at
 * its default frame plus the default texts over a copy of that background. The helpers need
 * `package`, which only `build` sets and clears, so they may run only inside `build`.
 */
#include "tools/skins/ProductSkin.h"

#include "core/parameters/ParameterManager.h"

namespace
{
// Frames 0..64, so a knob's shown frame is round(value * 64): a default of 0.5 gives frame 32, the
// middle one.
constexpr int knobFrames = 65;
// The engine's meter position is dB / 30 + 0.8 (0 dBFS at 0.8, -24 dB at 0), so 30 segments are
// one decibel each.
constexpr int meterSegments = 30;
// Knob diameters in base units; `knob` picks one by its `large` flag.
constexpr float largeKnob = 68.0f;
constexpr float smallKnob = 42.0f;
constexpr float lineHeight = 15.0f;
constexpr float textHeight = 12.5f;
constexpr float headingHeight = 13.0f;
constexpr float topBarHeight = 56.0f;
constexpr float sectionTop = 68.0f;
constexpr float sectionHeight = 312.0f;
// 68 + 40 = 108: controls start 40 units below the section top, under the heading.
constexpr float contentTop = sectionTop + 40.0f;

const char* const regularFontResource = "Fonts/DejaVuSansCondensed.ttf";
const char* const boldFontResource = "Fonts/DejaVuSansCondensed-Bold.ttf";

// Joins the prefix with each space- or hyphen-separated word in title case: ("Toggle", "LOW CUT")
// gives "ToggleLowCut.png", ("Button", "Previous Preset") gives "ButtonPreviousPreset.png".
juce::String resourceName (const juce::String& prefix, const juce::String& caption)
{
    juce::String name (prefix);
    for (const auto& word : juce::StringArray::fromTokens (caption, " -", {}))
        name << word.substring (0, 1).toUpperCase() << word.substring (1).toLowerCase();
    return name + ".png";
}
}

// `d` may be null; `defaultValue` and `defaultText` then fall back to fixed values.
ProductSkin::ProductSkin (const SkinStyle& s, const SkinTypefaces& t, const ParameterManager* d)
    : style (s), typefaces (t), defaults (d), artist (s, t)
{
}

// `package` points at `target` only while this runs, because every layout helper writes its
// controls through it; it is null again afterwards.
void ProductSkin::build (SkinPackage& target)
{
    package = &target;
    // Both faces go under the same family name, told apart by the bold flag, so text fields can
    // ask for "bold" or "plain".
    target.addFont (SkinTypefaces::familyName, false, regularFontResource, typefaces.getRegularData());
    target.addFont (SkinTypefaces::familyName, true, boldFontResource, typefaces.getBoldData());

    layOutTopBar();

    // The sections follow the signal from left to right.
    layOutInput (section ("INPUT", 14.0f, 136.0f));
    // Each section starts 10 units after the last ends: 14 + 136 = 150, then 160; 160 + 186 = 346,
    // then 356; and so on up to 884 + 228 = 1112.
    layOutTube (section ("TUBE", 160.0f, 186.0f));
    layOutTone (section ("TONE", 356.0f, 178.0f));
    layOutEqualiser (section ("EQUALISER", 544.0f, 330.0f));
    layOutOutput (section ("OUTPUT", 884.0f, 228.0f));

    // Painted after all layout, since it reads the sections, dividers and captions the layout
    // collected; the thumbnail is drawn on top of it.
    const auto background = paintBackground();
    target.addImage ("Background.png", background);
    target.setMainPanelImage ("Background.png");
    target.addImage ("Thumbnail.png", paintThumbnail (background));
    package = nullptr;
}

//==============================================================================
void ProductSkin::layOutTopBar()
{
    // Captions are not controls: they are only recorded here and drawn into the background image
    // later.
    caption ("VALTRUNE", { 22.0f, 0.0f, 140.0f, topBarHeight }, 24.0f, true, SkinStyle::value,
             juce::Justification::centredLeft, 0.10f);
    caption ("2", { 150.0f, 0.0f, 30.0f, topBarHeight }, 24.0f, true, SkinStyle::accent, juce::Justification::centredLeft);
    caption ("TUBE DISTORTION", { 180.0f, 2.0f, 150.0f, topBarHeight }, 12.0f, false, SkinStyle::label,
             juce::Justification::centredLeft, 0.18f);

    const float y = 13.0f;
    const float h = 30.0f;
    button ("Previous Preset", "Select Previous Preset", {}, FilmStripArtist::Icon::previous, { 380.0f, y, h, h });

    // Kept in pixels so `paintThumbnail` can draw the box and default preset name where the text
    // field sits.
    presetField = style.px ({ 416.0f, y, 300.0f, h });
    // The preset name is a boxed field that edits on a click.
    auto& name = textField ("PresetNameDisplay", "Preset Name", presetField, 15.0f, true);
    name.setAttribute ("defaultText", "Untitled");

    button ("Next Preset", "Select Next Preset", {}, FilmStripArtist::Icon::next, { 722.0f, y, h, h });
    button ("Browse", "Browse Presets", "BROWSE", FilmStripArtist::Icon::none, { 766.0f, y, 84.0f, h });
    button ("Save", "Save Preset", "SAVE", FilmStripArtist::Icon::none, { 856.0f, y, 64.0f, h });

    // The MIDI lamp strip has two frames and shows frame 0, the dark lamp, in the thumbnail.
    auto& midi = SkinPackage::addControl (package->getMainControls(), "Animation", "MIDIActivity");
    placeStrip (midi, "MidiLamp.png", artist.lamp (8.0f), 2, { 940.0f, 20.0f }, 0);
    caption ("MIDI", { 958.0f, 0.0f, 40.0f, topBarHeight }, 12.0f, true, SkinStyle::label, juce::Justification::centredLeft, 0.08f);

    button ("About", "About", {}, FilmStripArtist::Icon::info, { 1044.0f, y, h, h });
    button ("Options", "Options", {}, FilmStripArtist::Icon::gear, { 1080.0f, y, h, h });
}

void ProductSkin::layOutInput (juce::Rectangle<float> area)
{
    const auto cx = area.getCentreX();
    toggle ("Low Cut", "LOW CUT", cx, contentTop + 4.0f, 104.0f);
    knob ("Low Cut Frequency", "FREQUENCY", cx, contentTop + 40.0f, false);
    // A divider between the low-cut and hi-cut groups, inset 16 units from each section edge.
    dividers.add ({ area.getX() + 16.0f, contentTop + 124.0f, area.getRight() - 16.0f, contentTop + 124.0f });
    toggle ("Hi Cut", "HI CUT", cx, contentTop + 138.0f, 104.0f);
    knob ("Hi Cut Frequency", "FREQUENCY", cx, contentTop + 174.0f, false);
}

void ProductSkin::layOutTube (juce::Rectangle<float> area)
{
    const auto cx = area.getCentreX();
    // The two top knobs sit 48 units either side of the centre.
    knob ("Preamp Gain", "PREAMP GAIN", cx - 48.0f, contentTop + 4.0f, true);
    knob ("Drive", "DRIVE", cx + 48.0f, contentTop + 4.0f, true);
    knob ("Bias", "BIAS", cx, contentTop + 126.0f, true);
}

void ProductSkin::layOutTone (juce::Rectangle<float> area)
{
    const auto cx = area.getCentreX();
    // The tone control crossfades between its two filters, so its arc grows from the middle.
    knob ("Tone", "TONE", cx, contentTop + 4.0f, true, true);
    knob ("Tone High-Pass", "HIGH-PASS", cx - 46.0f, contentTop + 140.0f, false);
    knob ("Tone Low-Pass", "LOW-PASS", cx + 46.0f, contentTop + 140.0f, false);
}

void ProductSkin::layOutEqualiser (juce::Rectangle<float> area)
{
    static const char* const bands[] = { "Bass", "Middle", "Treble", "Presence" };
    static const char* const titles[] = { "BASS", "MID", "TREBLE", "PRESENCE" };
    // Four equal columns inside an 8-unit margin: (330 - 16) / 4 = 78.5, so the first knob centre
    // is 544 + 8 + 39.25 = 591.25.
    const auto column = (area.getWidth() - 16.0f) / 4.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto cx = area.getX() + 8.0f + column * ((float) i + 0.5f);
        const juce::String band (bands[i]);
        knob (band + " Gain", titles[i], cx, contentTop + 4.0f, true, true);
        knob (band + " Frequency", "FREQ", cx, contentTop + 112.0f, false);
        knob (band + " Q", "Q", cx, contentTop + 188.0f, false);
        // Dividers go only between columns, at each column's left edge, so four bands give three
        // lines.
        if (i > 0)
        {
            const auto x = area.getX() + 8.0f + column * (float) i;
            dividers.add ({ x, contentTop + 8.0f, x, area.getBottom() - 16.0f });
        }
    }
}

void ProductSkin::layOutOutput (juce::Rectangle<float> area)
{
    const auto meterWidth = 9.0f;
    const auto meterGap = 5.0f;
    // With the 228-wide section at 884: 1112 - 14 - 18 - 5 = 1075; knobs end 28 units earlier at
    // 1047, leaving room for the dB scale.
    const auto metersLeft = area.getRight() - 14.0f - meterWidth * 2.0f - meterGap;
    const auto knobsRight = metersLeft - 28.0f;
    // Knob columns at 28% and 74% of the span 884..1047: about 929.6 and 1004.6.
    const auto left = area.getX() + (knobsRight - area.getX()) * 0.28f;
    const auto right = area.getX() + (knobsRight - area.getX()) * 0.74f;

    toggle ("Compressor", "COMP", left, contentTop + 12.0f, 76.0f);
    knob ("Compressor Threshold", "THRESHOLD", right, contentTop + 4.0f, false);
    knob ("Mix", "MIX", left, contentTop + 120.0f, true);
    knob ("Output Volume", "VOLUME", right, contentTop + 120.0f, true);

    // A real stereo meter: one bar per channel, the editor drives each 0..1.
    const auto meterTop = contentTop + 2.0f;
    const auto meterHeight = 228.0f;
    const auto strip = artist.meter (meterWidth, meterHeight, meterSegments);
    const char* const names[] = { "LeftVUMeter", "RightVUMeter" };
    const char* const channels[] = { "L", "R" };
    for (int i = 0; i < 2; ++i)
    {
        const auto x = metersLeft + (float) i * (meterWidth + meterGap);
        auto& meter = SkinPackage::addControl (package->getMainControls(), "Animation", names[i]);
        // A strip of `meterSegments` + 1 frames, from none lit (frame 0) to all 30 lit; the
        // thumbnail shows the left bar at frame 21 and the right at 19.
        placeStrip (meter, "Meter.png", strip, meterSegments + 1, { x, meterTop }, i == 0 ? 21 : 19);
        caption (channels[i], { x - 4.0f, meterTop + meterHeight + 3.0f, meterWidth + 8.0f, lineHeight },
                 textHeight, true, SkinStyle::label);
    }

    // A decibel scale on the segment edges: position = dB / 30 + 0.8 of the bar's inner height.
    const auto innerTop = meterTop + 1.5f;
    const auto innerHeight = meterHeight - 3.0f;
    for (int decibels : { 6, 0, -6, -12, -18, -24 })
    {
        // A value maps to 1 - (dB / 30 + 0.8) of the inner height from its top: +6 dB is 1.0 and
        // lands at the top, 0 dB at 0.2 * 225 = 45 units down, -24 dB at 0 and lands at the
        // bottom.
        const auto y = innerTop + innerHeight * (1.0f - ((float) decibels / 30.0f + 0.8f));
        caption (decibels > 0 ? "+" + juce::String (decibels) : juce::String (decibels),
                 { metersLeft - 28.0f, y - lineHeight * 0.5f, 22.0f, lineHeight }, 12.0f, false, SkinStyle::label,
                 juce::Justification::centredRight);
        // A 3-unit tick just left of the meters at each scale mark.
        dividers.add ({ metersLeft - 5.0f, y, metersLeft - 2.0f, y });
    }
}

//==============================================================================
juce::Rectangle<float> ProductSkin::section (const juce::String& title, float x, float width)
{
    // Every section shares the same top and height; only x and width differ.
    const juce::Rectangle<float> area (x, sectionTop, width, sectionHeight);
    sections.add (area);
    caption (title, { x + 26.0f, sectionTop + 10.0f, width - 30.0f, 18.0f }, headingHeight, true, SkinStyle::heading,
             juce::Justification::centredLeft, 0.16f);
    return area;
}

// Large knobs use a bipolar or plain strip resource; small knobs always use "KnobSmall.png",
// whatever `bipolar` is.
void ProductSkin::knob (const juce::String& parameter, const juce::String& label, float centreX, float top, bool large, bool bipolar)
{
    const auto side = large ? largeKnob : smallKnob;
    const juce::String resource = large ? (bipolar ? "KnobLargeBipolar.png" : "KnobLarge.png") : "KnobSmall.png";
    auto& control = SkinPackage::addControl (package->getMainControls(), "Knob", parameter);
    // The shown frame comes from the parameter's normalised default, so the thumbnail matches the
    // default settings.
    const auto frame = juce::roundToInt (defaultValue (parameter) * (float) (knobFrames - 1));
    placeStrip (control, resource, artist.knob (side, knobFrames, bipolar), knobFrames, { centreX - side * 0.5f, top }, frame);
    SkinPackage::linkParameter (control, parameter);

    // The label sits 2 units under the knob and the value field one line under the label.
    const auto labelTop = top + side + 2.0f;
    caption (label, { centreX - 45.0f, labelTop, 90.0f, lineHeight }, textHeight, true, SkinStyle::label,
             juce::Justification::centred, 0.05f);
    valueField (parameter, { centreX - 39.0f, labelTop + lineHeight, 78.0f, lineHeight + 1.0f });
}

void ProductSkin::toggle (const juce::String& parameter, const juce::String& text, float centreX, float top, float width)
{
    auto& control = SkinPackage::addControl (package->getMainControls(), "ToggleButton", parameter);
    control.setAttribute ("style", "2D");
    // A toggle shows "on" when its normalised default is at least 0.5.
    const auto on = defaultValue (parameter) >= 0.5f ? 1 : 0;
    // The resource name comes from the caption, so toggles with the same caption map to one image
    // name.
    placeStrip (control, resourceName ("Toggle", text), artist.toggle (text, width, 26.0f), 2,
                { centreX - width * 0.5f, top }, on);
    SkinPackage::linkParameter (control, parameter);
}

void ProductSkin::button (const juce::String& name, const juce::String& eventName, const juce::String& text,
                          FilmStripArtist::Icon icon, juce::Rectangle<float> bounds)
{
    auto& control = SkinPackage::addControl (package->getMainControls(), "Button", name);
    // Push buttons always show frame 0, the resting state, in the thumbnail.
    placeStrip (control, resourceName ("Button", name), artist.pushButton (text, icon, bounds.getWidth(), bounds.getHeight()),
                2, bounds.getPosition(), 0);
    SkinPackage::addAction (control, "onClick", eventName);
}

void ProductSkin::caption (const juce::String& text, juce::Rectangle<float> area, float height, bool bold, juce::uint32 colour,
                           juce::Justification justification, float spacing)
{
    captions.add ({ text, area, height, bold, colour, justification, spacing });
}

void ProductSkin::valueField (const juce::String& parameter, juce::Rectangle<float> area)
{
    // Converted to pixels once, and kept both for the control and for drawing the default text in
    // the thumbnail.
    const auto bounds = style.px (area);
    valueFields.add ({ parameter, bounds });

    // A value without box: it shows the value, and a double-click lets the user type one.
    textField (parameter + " Value", parameter, bounds, textHeight, false);
}

// A boxed field gets the field colour, an outline, a bold font and click-to-edit; an unboxed one
// is transparent, plain and edits on a double-click. The font height is the scaled size written
// with two decimals.
juce::XmlElement& ProductSkin::textField (const juce::String& name, const juce::String& parameter,
                                          juce::Rectangle<int> bounds, float fontHeight, bool boxed)
{
    const auto colour = [] (juce::Colour c) { return SkinPackage::colourText (c); };
    const juce::Colour accent (SkinStyle::accent);

    auto& field = SkinPackage::addControl (package->getMainControls(), "TextInput", name);
    field.setAttribute ("editable", boxed ? "onClick" : "onDoubleClick");
    field.setAttribute ("justification", "center");
    field.setAttribute ("backgroundColour", colour (boxed ? juce::Colour (SkinStyle::field) : juce::Colours::transparentBlack));
    field.setAttribute ("outlineColour", colour (boxed ? juce::Colour (0xff3e4248) : juce::Colours::transparentBlack));
    field.setAttribute ("focusedOutlineColour", colour (accent));
    field.setAttribute ("textColour", colour (juce::Colour (SkinStyle::value)));
    field.setAttribute ("highlightColour", colour (accent.withAlpha (0.6f)));
    field.setAttribute ("highlightedTextColour", colour (juce::Colours::white));
    field.setAttribute ("caretColour", colour (accent));

    auto* font = field.createNewChildElement ("font");
    font->setAttribute ("name", SkinTypefaces::familyName);
    font->setAttribute ("style", boxed ? "bold" : "plain");
    font->setAttribute ("height", juce::String (style.size (fontHeight), 2));

    SkinPackage::setPosition (field, bounds.getPosition());
    SkinPackage::setSize (field, bounds.getWidth(), bounds.getHeight());
    SkinPackage::linkParameter (field, parameter);
    return field;
}

// Adds the image under `resource`, points the control at it with `frames` frames, and places it at
// the pixel-rounded `topLeft`. The overlay remembers which frame the thumbnail should show.
void ProductSkin::placeStrip (juce::XmlElement& control, const juce::String& resource, const juce::Image& strip, int frames,
                              juce::Point<float> topLeft, int shownFrame)
{
    package->addImage (resource, strip);
    SkinPackage::setImage (control, resource, frames);
    const juce::Point<int> position (style.px (topLeft.x), style.px (topLeft.y));
    SkinPackage::setPosition (control, position);
    overlays.add ({ resource, frames, shownFrame, position });
    // Only the first strip stored under a resource name is kept for the thumbnail; later ones with
    // the same name are not stored here.
    if (! strips.count (resource))
        strips[resource] = strip;
}

//==============================================================================
float ProductSkin::defaultValue (const juce::String& parameter) const
{
    // Falls back to 0 when there is no parameter manager or no parameter of that name.
    if (defaults != nullptr)
        if (auto* p = defaults->findParameterByName (parameter))
            return p->getNormalisedValue();
    return 0.0f;
}

juce::String ProductSkin::defaultText (const juce::String& parameter) const
{
    if (defaults != nullptr)
        if (auto* p = defaults->findParameterByName (parameter))
            return p->getText();
    // Without a matching parameter, the preset name reads "Init" and any other field reads empty.
    return parameter == "Preset Name" ? "Init" : juce::String();
}

juce::Image ProductSkin::paintBackground() const
{
    // The panel's base size scaled to this skin's pixels.
    const int width = style.px ((float) baseWidth);
    const int height = style.px ((float) baseHeight);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    // A vertical gradient from `background` at the top to `backgroundLow` at the bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour (SkinStyle::background), 0.0f, 0.0f,
                                             juce::Colour (SkinStyle::backgroundLow), 0.0f, (float) height, false));
    g.fillAll();

    const auto bar = juce::Rectangle<float> (0.0f, 0.0f, (float) width, style.size (topBarHeight));
    g.setColour (juce::Colour (SkinStyle::topBar));
    g.fillRect (bar);
    g.setColour (juce::Colour (SkinStyle::accent).withAlpha (0.85f));
    // An accent underline below the logo: 180 units wide from x = 22, at least one pixel thick at
    // small scales.
    g.fillRect (bar.withTop (bar.getBottom() - juce::jmax (1.0f, style.size (1.5f))).withWidth (style.size (180.0f)).withX (style.size (22.0f)));
    g.setColour (juce::Colour (0xff26282c));
    // A 1-pixel dark line along the bar's bottom, drawn after the accent, so it covers the
    // accent's lowest pixel row.
    g.fillRect (bar.withTop (bar.getBottom() - 1.0f));

    const auto corner = style.size (8.0f);
    for (auto area : sections)
    {
        // Each section is drawn as a shadow shifted 2 units down, then a top-to-bottom gradient,
        // then a 1-pixel edge inset by half a pixel.
        const auto r = style.size (area);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRoundedRectangle (r.translated (0.0f, style.size (2.0f)), corner);
        g.setGradientFill (juce::ColourGradient (juce::Colour (SkinStyle::sectionTop), 0.0f, r.getY(),
                                                 juce::Colour (SkinStyle::section), 0.0f, r.getBottom(), false));
        g.fillRoundedRectangle (r, corner);
        g.setColour (juce::Colour (SkinStyle::sectionEdge));
        g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);

        // A small accent dot leads each heading.
        const auto dot = style.size (6.0f);
        g.setColour (juce::Colour (SkinStyle::accent));
        // The dot's centre (16, 19) lines up with the heading caption, which starts at x + 26 and
        // spans y + 10 to y + 28.
        g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre ({ r.getX() + style.size (16.0f), r.getY() + style.size (19.0f) }));
    }

    g.setColour (juce::Colour (SkinStyle::sectionEdge).withAlpha (0.8f));
    // Divider ends are scaled, but the lines stay 1 pixel wide at any scale.
    for (const auto& d : dividers)
        g.drawLine ({ style.size (d.getStartX()), style.size (d.getStartY()), style.size (d.getEndX()), style.size (d.getEndY()) },
                    1.0f);

    for (const auto& c : captions)
    {
        g.setColour (juce::Colour (c.colour));
        // Captions are stored in base units and scaled only here, so one layout serves every skin
        // size.
        g.setFont (typefaces.spacedFont (style.size (c.height), c.bold, c.spacing));
        g.drawText (c.text, style.size (c.area), c.justification, false);
    }
    return image;
}

juce::Image ProductSkin::paintThumbnail (const juce::Image& background) const
{
    // The whole panel at its default settings and at its full size: the editor's default skin is
    // the widest whose thumbnail fits the screen, so the thumbnail's size is the skin's.
    auto panel = background.createCopy();
    {
        // Overlays are drawn in the order they were placed, so later controls paint over earlier
        // ones where they overlap.
        juce::Graphics g (panel);
        for (const auto& o : overlays)
        {
            const auto& strip = strips.at (o.resource);
            // Frames are stacked vertically in equal heights: a knob strip of 65 frames has h =
            // height / 65, and frame k is read from y = k * h.
            const int h = strip.getHeight() / o.frames;
            g.drawImage (strip, o.topLeft.x, o.topLeft.y, strip.getWidth(), h, 0, o.frame * h, strip.getWidth(), h);
        }

        g.setColour (juce::Colour (SkinStyle::field));
        // Drawn with the same fill and outline colours the boxed text field uses, so the thumbnail
        // looks like the live editor.
        g.fillRoundedRectangle (presetField.toFloat(), 3.5f);
        g.setColour (juce::Colour (0xff3e4248));
        g.drawRoundedRectangle (presetField.toFloat().reduced (0.5f), 3.5f, 1.0f);
        g.setColour (juce::Colour (SkinStyle::value));
        g.setFont (typefaces.font (style.size (15.0f), true));
        g.drawText (defaultText ("Preset Name"), presetField, juce::Justification::centred, false);

        g.setFont (typefaces.font (style.size (textHeight)));
        // Value fields have no box, so only their default text is drawn, centred in the smaller
        // text height.
        for (const auto& f : valueFields)
            g.drawText (defaultText (f.parameter), f.bounds, juce::Justification::centred, false);
    }

    return panel;
}
