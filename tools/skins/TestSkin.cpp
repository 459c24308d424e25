/*
 * Builds a test skin package that holds one of each control kind. The control descriptions go into
 * the package's XML, and the film-strip images they name go in beside them. build() first adds the
 * two DejaVu font files, then a plain background used as both the main panel and the thumbnail,
 * then each control in turn. Most controls go through add() and addStrip(), which place the
 * control and attach its image strip. addStrip() writes through the package pointer, which is set
 * only while build() runs, so it can only be called from inside build(). The glyph, fader and key
 * strips are drawn locally; every other strip comes from the shared FilmStripArtist.
 */
#include "tools/skins/TestSkin.h"

namespace
{
// Inclusive on both ends: range (0, 9) gives the ten captions "0" to "9", and a from greater than
// to gives an empty array.
juce::StringArray range (int from, int to)
{
    juce::StringArray texts;
    for (int i = from; i <= to; ++i)
        texts.add (juce::String (i));
    return texts;
}

/** A strip's captions behind its blank frame 0, as the digit and note strips have them. */
juce::StringArray afterBlank (const juce::StringArray& captions, const juce::StringArray& more = {})
{
    // The leading empty string is frame 0. For example, afterBlank (range (0, 9)) has 11 frames:
    // blank, then "0" to "9".
    juce::StringArray all { "" };
    all.addArray (captions);
    all.addArray (more);
    return all;
}
}

// The artist is built from style and the typefaces, so the style member must be declared before
// the artist. The typefaces are only referenced and must outlive this object.
TestSkin::TestSkin (const SkinTypefaces& t)
    : typefaces (t), artist (style, t)
{
}

// The package pointer stays set until the end of this method, so addStrip() can add its images to
// the target.
void TestSkin::build (SkinPackage& target)
{
    package = &target;
    auto& root = target.getMainControls();
    // The font bytes come straight from SkinTypefaces, so the archive holds the same data that the
    // strips below are drawn with.
    target.addFont (SkinTypefaces::familyName, false, "Fonts/DejaVuSansCondensed.ttf", typefaces.getRegularData());
    target.addFont (SkinTypefaces::familyName, true, "Fonts/DejaVuSansCondensed-Bold.ttf", typefaces.getBoldData());

    // The background is width x height (720 x 420), and filling it starts from a cleared ARGB
    // image.
    juce::Image background (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (background);
        g.fillAll (juce::Colour (SkinStyle::background));
    }
    target.addImage ("Background.png", background);
    target.setMainPanelImage ("Background.png");
    // The same image serves as the thumbnail, so no separate preview needs to be drawn.
    target.addImage ("Thumbnail.png", background);

    // Film-strip controls of one parameter each.
    auto& knob = addStrip (root, "Knob", "Knob", { 10, 10 }, "Knob.png", artist.knob (48.0f, 101, false), 101);
    // The frame count passed to addStrip must match the number of frames the artist drew; here
    // both are 101.
    SkinPackage::linkParameter (knob, "Drive");

    auto& rotary = addStrip (root, "Switch", "RotarySwitch", { 70, 20 }, "Positions.png",
                             artist.captionStrip ({ "LOW", "MID", "HIGH" }, 60.0f, 24.0f), 3);
    SkinPackage::linkParameter (rotary, "Bias");

    // A 41-frame fader maps frame f to value f / 40. Frame 20 fills (120 - 6) * 0.5 = 57 pixels of
    // the track.
    auto& horizontal = addStrip (root, "Switch", "HorizontalSwitch", { 140, 20 }, "FaderH.png",
                                 faderStrip (120, 24, 41, false), 41);
    horizontal.setAttribute ("style", "Horizontal");
    horizontal.setAttribute ("thumb", 8);
    SkinPackage::linkParameter (horizontal, "Mix");

    auto& vertical = addStrip (root, "Switch", "VerticalSwitch", { 270, 10 }, "FaderV.png",
                               faderStrip (24, 110, 41, true), 41);
    vertical.setAttribute ("style", "Vertical");
    SkinPackage::linkParameter (vertical, "Output Volume");

    // Buttons and the rocker fire events by name.
    auto& button = addStrip (root, "Button", "Button", { 310, 10 }, "Button.png",
                             artist.pushButton ("ABOUT", FilmStripArtist::Icon::none, 70.0f, 26.0f), 2);
    SkinPackage::addAction (button, "onClick", "About");

    // Controls whose image is added by hand use add() and then SkinPackage::setImage(), rather
    // than addStrip().
    auto& toggle = add (root, "ToggleButton", "ToggleButton", { 310, 44 });
    toggle.setAttribute ("style", "3D");
    target.addImage ("Toggle3D.png", artist.captionStrip ({ "OFF", "OFF*", "ON", "ON*" }, 70.0f, 24.0f));
    SkinPackage::setImage (toggle, "Toggle3D.png", 4);
    SkinPackage::linkParameter (toggle, "Low Cut");

    // The multi-state button shares Quality.png with the image combo box below, so both show the
    // same four captions.
    auto& multi = add (root, "MultiStateButton", "MultiStateButton", { 310, 76 });
    multi.setAttribute ("states", 4);
    target.addImage ("Quality.png", artist.captionStrip ({ "NORMAL", "HIGH", "V.HIGH", "ULTRA" }, 70.0f, 24.0f));
    SkinPackage::setImage (multi, "Quality.png", 4);
    SkinPackage::linkParameter (multi, "Processing Quality");
    SkinPackage::addAction (multi, "onClick", "Options");

    auto& rocker = addStrip (root, "Rocker", "Rocker", { 390, 10 }, "Rocker.png",
                             artist.captionStrip ({ "< -", "< >", "+ >" }, 60.0f, 24.0f), 3);
    rocker.setAttribute ("type", "horizontal");
    SkinPackage::addAction (rocker, "onLessClick", "Select Previous Preset");
    SkinPackage::addAction (rocker, "onMoreClick", "Select Next Preset");

    // The meter strip has 21 frames, one more than the step count passed to the artist.
    addStrip (root, "Animation", "Animation", { 460, 10 }, "Meter.png", artist.meter (10.0f, 100.0f, 20), 21);

    // Displays.
    constexpr int glyphWidth = 9;
    constexpr int glyphHeight = 14;
    // The two text displays share one glyph font image. They differ only in their vertical place
    // (10 or 30) and their parameter.
    for (auto* tag : { "Display", "DisplayFloat" })
    {
        auto& display = add (root, tag, tag, { 480, juce::String (tag) == "Display" ? 10 : 30 });
        display.setAttribute ("backgroundColour", "FF0B0C0D");
        display.setAttribute ("caretColour", SkinPackage::colourText (juce::Colour (SkinStyle::accent)));
        auto* gfx = display.createNewChildElement ("gfx");
        gfx->setAttribute ("resource", "Font.png");
        gfx->setAttribute ("fontHeight", glyphHeight);
        gfx->setAttribute ("firstASCII", " ");
        // The display is sized for 12 glyphs: 9 * 12 = 108 pixels wide, and 14 + 4 = 18 pixels
        // high.
        SkinPackage::setSize (display, glyphWidth * 12, glyphHeight + 4);
        SkinPackage::linkParameter (display, juce::String (tag) == "Display" ? "Drive" : "Bias");
    }
    // The strip starts at the space, which matches the firstASCII attribute above, and holds 64
    // glyphs plus 64 caret frames.
    target.addImage ("Font.png", glyphStrip (glyphWidth, glyphHeight, ' ', 64));

    auto& numeric = add (root, "NumericDisplay", "NumericDisplay", { 480, 60 });
    numeric.setAttribute ("digitsNum", 3);
    numeric.setAttribute ("firstDigitOrder", 10);
    numeric.setAttribute ("minValue", -24);
    numeric.setAttribute ("maxValue", 24);
    numeric.createNewChildElement ("sign")->createNewChildElement ("gfx")->setAttribute ("resource", "Sign.png");
    numeric.createNewChildElement ("digits")->setAttribute ("resource", "Digits.png");
    target.addImage ("Sign.png", artist.captionStrip ({ "", "-" }, 14.0f, 22.0f));
    // Both the sign and digit strips start with a blank frame: Sign.png has 2 frames, and
    // Digits.png has 11.
    target.addImage ("Digits.png", artist.captionStrip (afterBlank (range (0, 9)), 14.0f, 22.0f));
    SkinPackage::linkParameter (numeric, "Bass Gain");

    auto& note = add (root, "NoteDisplay", "NoteDisplay", { 540, 60 });
    SkinPackage::setSize (note, 42, 22);
    auto* noteGfx = note.createNewChildElement ("gfx");
    noteGfx->createNewChildElement ("notes")->setAttribute ("resource", "NoteLetters.png");
    noteGfx->createNewChildElement ("tones")->setAttribute ("resource", "NoteTones.png");
    noteGfx->createNewChildElement ("octaves")->setAttribute ("resource", "NoteOctaves.png");
    target.addImage ("NoteLetters.png", artist.captionStrip ({ "", "C", "D", "E", "F", "G", "A", "B", "" }, 14.0f, 22.0f));
    target.addImage ("NoteTones.png", artist.captionStrip ({ "", "#", "-" }, 14.0f, 22.0f));
    // The octave strip has a blank frame, the 11 octaves 0 to 10, and a trailing blank: 13 frames
    // in all.
    target.addImage ("NoteOctaves.png", artist.captionStrip (afterBlank (range (0, 10), { "" }), 14.0f, 22.0f));

    auto& pattern = add (root, "PatternNumberDisplay", "PatternNumberDisplay", { 600, 60 });
    SkinPackage::setSize (pattern, 64, 22);
    auto* patternGfx = pattern.createNewChildElement ("gfx");
    const auto digits = range (0, 9);
    const juce::StringArray cellAttributes { "firstDigit", "secondDigit", "thirdDigit", "fourthDigit" };
    // Each of the four cells has the blank frame and ten digits, plus its own extras. The cells
    // end up with 12, 19, 13 and 11 frames.
    const juce::Array<juce::StringArray> cellFrames { afterBlank (digits, { "P." }),
                                                      afterBlank (digits, { "C", "D", "E", "F", "G", "A", "B", "-" }),
                                                      afterBlank (digits, { "#", "-" }),
                                                      afterBlank (digits) };
    // Each cell gets its own image, Pattern1.png to Pattern4.png, named under that cell's
    // attribute of the gfx element.
    for (int i = 0; i < 4; ++i)
    {
        const auto resource = "Pattern" + juce::String (i + 1) + ".png";
        patternGfx->setAttribute (cellAttributes[i], resource);
        target.addImage (resource, artist.captionStrip (cellFrames[i], 16.0f, 22.0f));
    }

    // MIDI controls.
    auto& keyboard = add (root, "MidiKeyboard", "MidiKeyboard", { 10, 150 });
    keyboard.setAttribute ("firstKey", 48);
    keyboard.setAttribute ("lastKey", 72);
    SkinPackage::setSize (keyboard, 300, 60);
    // Three image keys on the framework's own 16-pixel grid: C, C sharp and D.
    target.addImage ("WhiteKey.png", keyStrip (16, 60, false));
    target.addImage ("BlackKey.png", keyStrip (10, 38, true));
    auto* keys = keyboard.createNewChildElement ("Keys");
    // Only index 1 is black. Each key gets its own position, while left and right are both set to
    // 0.
    const int keyLeft[] = { 10, 21, 26 };
    for (int i = 0; i < 3; ++i)
    {
        const bool black = i == 1;
        auto* key = keys->createNewChildElement ("Key");
        key->setAttribute ("left", 0);
        key->setAttribute ("right", 0);
        SkinPackage::setImage (*key, black ? "BlackKey.png" : "WhiteKey.png", 2);
        SkinPackage::setSize (*key, black ? 10 : 16, black ? 38 : 60);
        SkinPackage::setPosition (*key, { keyLeft[i], 150 });
    }

    addStrip (root, "PitchBender", "PitchBender", { 320, 150 }, "Wheel.png", faderStrip (22, 60, 33, true), 33);
    addStrip (root, "ModWheel", "ModWheel", { 350, 150 }, "Wheel.png", faderStrip (22, 60, 33, true), 33);

    // The strip has a blank frame, then "ALL", then channels 1 to 16: 18 frames, which matches the
    // count passed.
    addStrip (root, "MidiChannelDisplay", "MidiChannelDisplay", { 380, 150 }, "Channels.png",
              artist.captionStrip (afterBlank ({ "ALL" }, range (1, 16)), 44.0f, 22.0f), 18);

    // The text field with a font of the skin.
    auto& text = add (root, "TextInput", "TextInput", { 440, 150 });
    auto* font = text.createNewChildElement ("font");
    // The field asks for the family whose bold file was added to Fonts at the top of build().
    font->setAttribute ("name", SkinTypefaces::familyName);
    font->setAttribute ("style", "bold");
    font->setAttribute ("height", 14);
    SkinPackage::setSize (text, 200, 24);
    SkinPackage::linkParameter (text, "Preset Name");

    // The two kinds the panel reads as value trees, whose child names match with case.
    auto& combo = SkinPackage::addControl (root, "ImageComboBox", "ImageComboBox");
    SkinPackage::setPosition (combo, { 10, 230 });
    SkinPackage::setSize (combo, 70, 24);
    SkinPackage::setImage (combo, "Quality.png", 4);
    auto* picker = combo.createNewChildElement ("picker");
    picker->setAttribute ("tilesInRow", 2);
    picker->setAttribute ("justification", "centred");
    picker->setAttribute ("xOfs", 0);
    picker->setAttribute ("yOfs", 0);
    picker->setAttribute ("values", "on");
    combo.createNewChildElement ("param")->setAttribute ("name", "Processing Quality");

    auto& mixer = SkinPackage::addControl (root, "Mixer", "Mixer");
    mixer.setAttribute ("thumb", 16);
    mixer.setAttribute ("gaps", "0;0");
    SkinPackage::setPosition (mixer, { 100, 230 });
    SkinPackage::setSize (mixer, 140, 130);
    auto* mixerGfx = mixer.createNewChildElement ("gfx");
    auto* sliderImage = mixerGfx->createNewChildElement ("image");
    sliderImage->setAttribute ("name", "slider");
    sliderImage->setAttribute ("strip", "MixerSlider.png");
    // The frame counts here must match the strips added below: faderStrip draws 41 frames, and
    // range (0, 10) gives 11 captions.
    sliderImage->setAttribute ("frames", 41);
    auto* displayImage = mixerGfx->createNewChildElement ("image");
    displayImage->setAttribute ("name", "display");
    displayImage->setAttribute ("strip", "MixerDisplay.png");
    displayImage->setAttribute ("frames", 11);
    target.addImage ("MixerSlider.png", faderStrip (24, 100, 41, true));
    target.addImage ("MixerDisplay.png", artist.captionStrip (range (0, 10), 24.0f, 20.0f));
    // The four parameter names go in one attribute, separated by semicolons.
    mixer.createNewChildElement ("parameters")->createNewChildElement ("param")
         ->setAttribute ("name", "Bass Gain;Middle Gain;Treble Gain;Presence Gain");

    // The modulation routes, under the other controls across the whole width.
    auto& matrix = add (root, "ModulationMatrix", "ModulationMatrix", { 10, 380 });
    SkinPackage::setSize (matrix, 700, 210);

    // A nested panel whose offset moves its own knob.
    auto& nested = add (root, "Panel", "NestedPanel", { 260, 230 });
    // The nested panel has its own controls element. Its ofsX and ofsY offsets apply to the knob
    // placed at { 20, 20 } inside it.
    nested.setAttribute ("bkgCol", "FF2A2D31");
    SkinPackage::setSize (nested, 120, 120);
    auto& nestedControls = *nested.createNewChildElement ("controls");
    nestedControls.setAttribute ("ofsX", 10);
    nestedControls.setAttribute ("ofsY", 10);
    // The nested knob names the Knob.png resource already drawn for the top-level knob, and passes
    // an empty image.
    auto& nestedKnob = addStrip (nestedControls, "Knob", "NestedKnob", { 20, 20 }, "Knob.png", {}, 101);
    SkinPackage::linkParameter (nestedKnob, "Tone");

    package = nullptr;
}

// This places a new control element under the parent at topLeft in one step, and returns it for
// further attributes.
juce::XmlElement& TestSkin::add (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName,
                                 juce::Point<int> topLeft)
{
    auto& control = SkinPackage::addControl (parent, tag, controlName);
    SkinPackage::setPosition (control, topLeft);
    return control;
}

// This may only be called while build() runs, because package is null at any other time.
juce::XmlElement& TestSkin::addStrip (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName,
                                      juce::Point<int> topLeft, const juce::String& resource, const juce::Image& strip, int frames)
{
    auto& control = add (parent, tag, controlName, topLeft);
    package->addImage (resource, strip);
    SkinPackage::setImage (control, resource, frames);
    return control;
}

// The strip has count * 2 frames. Frame 70 with count 64 is a caret frame, showing character ' ' +
// 6 in reversed colours.
juce::Image TestSkin::glyphStrip (int glyphWidth, int glyphHeight, juce::juce_wchar first, int count) const
{
    // The glyphs, then the same glyphs again in their caret look.
    return FilmStripArtist::makeStrip (glyphWidth, glyphHeight, count * 2,
                                       [this, first, count] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool caret = frame >= count;
        g.setColour (caret ? juce::Colour (SkinStyle::accent) : juce::Colour (SkinStyle::field));
        g.fillRect (area);
        g.setColour (caret ? juce::Colour (SkinStyle::field) : juce::Colour (SkinStyle::value));
        g.setFont (typefaces.font (area.getHeight(), true));
        // frame % count makes each caret frame show the same character as its plain twin.
        g.drawText (juce::String::charToString (first + (juce::juce_wchar) (frame % count)), area, juce::Justification::centred, false);
    });
}

// value runs from 0 at frame 0 to 1 at the last frame. This needs frames > 1, or the division is
// by zero.
juce::Image TestSkin::faderStrip (int w, int h, int frames, bool vertical) const
{
    return FilmStripArtist::makeStrip (w, h, frames, [frames, vertical] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const auto value = (float) frame / (float) (frames - 1);
        g.setColour (juce::Colour (SkinStyle::field));
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (juce::Colour (SkinStyle::accent));
        // The vertical bar grows upward from the bottom by trimming its top. With h = 110 at value
        // 0.5, 52 pixels are trimmed.
        if (vertical)
            g.fillRect (area.reduced (area.getWidth() * 0.35f, 3.0f).withTrimmedTop ((area.getHeight() - 6.0f) * (1.0f - value)));
        else
            g.fillRect (area.reduced (3.0f, area.getHeight() * 0.35f).withWidth ((area.getWidth() - 6.0f) * value));
    });
}

// The strip has two frames: frame 0 is the key's own face, and frame 1 is the accent colour for
// the pressed look.
juce::Image TestSkin::keyStrip (int w, int h, bool black) const
{
    return FilmStripArtist::makeStrip (w, h, 2, [black] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const auto face = black ? juce::Colour (0xff1a1b1d) : juce::Colour (0xffe9e9e6);
        g.setColour (frame == 1 ? juce::Colour (SkinStyle::accent) : face);
        g.fillRoundedRectangle (area.reduced (0.5f), 2.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (area.reduced (0.5f), 2.0f, 1.0f);
    });
}
