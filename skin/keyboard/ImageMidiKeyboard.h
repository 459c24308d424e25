#pragma once

#include "core/binding/GUIController.h"
#include "skin/panel/EditorPressFilter.h"
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>

class SkinSource;

/** The skin's playable keyboard: the framework's on-screen keyboard, whose keys the skin may
    replace one by one with pictures placed freely. Clicks play notes into the plug-in's MIDI
    keyboard state; the computer keyboard does not play it.

    Skin element "MidiKeyboard": "size", "pos", "firstKey" and "lastKey" (both, within 0..127,
    first not above last), and "Keys" with one "Key" per note from the first of the range: its
    "gfx" ("resource", "framesNum"), "size" and "pos" (in panel coordinates). A key strip of two
    or more frames shows its second half while the key is down.
*/
class ImageMidiKeyboard : public GUIController,
                          public juce::MidiKeyboardComponent
{
public:
    /** One note of the keyboard and, when the skin gives one, its picture. */
    struct Key
    {
        int note = 0;
        int framesNum = 0;
        int halfFrames = 0;
        int width = 0, height = 0;
        int leftEdge = 0, rightEdge = 0;
        int frame = 0;
        juce::Image image;
        int x = 0, y = 0;
        bool touched = false;
    };

    ImageMidiKeyboard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation, const juce::String& name = {});

    using GUIController::configure;
    virtual void configure (const juce::XmlElement& element, SkinSource& source);

    /** The record of a note 0..127. */
    const Key& getKey (int note) const { return keys[(size_t) juce::jlimit (0, 127, note)]; }

    /** The frame of a picture key's strip drawn for its pressed state. */
    static int frameFor (const Key& key, bool isDown) noexcept;

    juce::Range<float> getKeyPosition (int midiNoteNumber, float targetKeyWidth) const override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

protected:
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;
    bool mouseDownOnKey (int midiNoteNumber, const juce::MouseEvent& e) override;
    bool mouseDraggedToKey (int midiNoteNumber, const juce::MouseEvent& e) override;

private:
    bool drawPictureKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown) const;
    /** How far the range's first key is drawn right of where the framework lays it out. */
    int firstKeyShift() const noexcept;
    juce::Range<float> keySpan (int note) const;
    int noteDrawnAt (juce::Point<float> p);
    juce::MouseEvent onLaidOutKey (const juce::MouseEvent& e);

    std::array<Key, 128> keys;
    EditorPressFilter press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageMidiKeyboard)
};
