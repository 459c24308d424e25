#include "skin/keyboard/ImageMidiKeyboard.h"
#include "skin/panel/BaseGFXController.h"
#include "skin/archive/SkinSource.h"

ImageMidiKeyboard::ImageMidiKeyboard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation,
                                      const juce::String& name)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation)
{
    setName (name);

    for (int note = 0; note < 128; ++note)
        keys[(size_t) note].note = note;

    clearKeyMappings();
}

void ImageMidiKeyboard::configure (const juce::XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    if (! element.getTagName().equalsIgnoreCase ("MidiKeyboard"))
    {
        setSize (0, 0);
        return;
    }

    int keyboardWidth = 0, keyboardHeight = 0;

    if (auto* size = BaseGFXController::findChild (element, "size"))
    {
        keyboardWidth = size->getIntAttribute ("width");
        keyboardHeight = size->getIntAttribute ("height");
    }

    if (auto* pos = BaseGFXController::findChild (element, "pos"))
        setTopLeftPosition (pos->getIntAttribute ("left"), pos->getIntAttribute ("top"));

    // A range outside the notes, or upside down, is not a range: the framework's stays.
    if (element.hasAttribute ("firstKey") && element.hasAttribute ("lastKey"))
    {
        const int first = element.getIntAttribute ("firstKey");
        const int last = element.getIntAttribute ("lastKey");

        if (juce::isPositiveAndBelow (first, 128) && juce::isPositiveAndBelow (last, 128) && first <= last)
            setAvailableRange (first, last);
    }

    if (auto* keysElement = BaseGFXController::findChild (element, "Keys"))
    {
        int note = getRangeStart();

        for (auto* keyElement : keysElement->getChildIterator())
        {
            if (! keyElement->getTagName().equalsIgnoreCase ("Key"))
                continue;

            if (note > 127)
                break;

            auto& key = keys[(size_t) note++];
            key.leftEdge = keyElement->getIntAttribute ("left");
            key.rightEdge = keyElement->getIntAttribute ("right");

            auto* gfx = BaseGFXController::findChild (*keyElement, "gfx");

            if (gfx == nullptr)
                continue;

            auto image = source.loadImage (gfx->getStringAttribute ("resource"));

            if (image.isValid())
            {
                key.image = image;
                key.framesNum = gfx->getIntAttribute ("framesNum", 0);
                key.halfFrames = key.framesNum / 2;
            }

            if (auto* keySize = BaseGFXController::findChild (*keyElement, "size"))
            {
                key.width = keySize->getIntAttribute ("width");
                key.height = keySize->getIntAttribute ("height");
            }

            if (auto* keyPos = BaseGFXController::findChild (*keyElement, "pos"))
            {
                key.x = keyPos->getIntAttribute ("left") - getX();
                key.y = keyPos->getIntAttribute ("top") - getY();
            }
        }
    }

    setSize (keyboardWidth, keyboardHeight);
}

int ImageMidiKeyboard::frameFor (const Key& key, bool isDown) noexcept
{
    return isDown && key.framesNum >= 2 ? key.halfFrames : 0;
}

juce::Range<float> ImageMidiKeyboard::getKeyPosition (int midiNoteNumber, float targetKeyWidth) const
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128) || ! keys[(size_t) midiNoteNumber].image.isValid())
        return juce::MidiKeyboardComponent::getKeyPosition (midiNoteNumber, targetKeyWidth);

    // The framework measures keys from the start of the range's first key; adding that start
    // back puts a picture key at its own x inside the keyboard.
    const auto origin = juce::MidiKeyboardComponent::getKeyPosition (getRangeStart(), targetKeyWidth).getStart();
    const auto& key = keys[(size_t) midiNoteNumber];
    return juce::Range<float>::withStartAndLength (origin + (float) key.x, (float) key.width);
}

bool ImageMidiKeyboard::drawPictureKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                        bool isDown) const
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return false;

    const auto& key = keys[(size_t) midiNoteNumber];

    if (! key.image.isValid())
        return false;

    // The framework leaves a translucent colour set; a picture key is drawn as it is.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    // A pressed frame the strip does not hold shows the resting one.
    auto sourceY = (juce::int64) frameFor (key, isDown) * key.height;

    if (sourceY + key.height > key.image.getHeight())
        sourceY = 0;

    g.drawImage (key.image, (int) area.getX(), key.y, key.width, key.height, 0, (int) sourceY, key.width, key.height);
    return true;
}

void ImageMidiKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                       bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    if (! drawPictureKey (midiNoteNumber, g, area, isDown))
        juce::MidiKeyboardComponent::drawWhiteNote (midiNoteNumber, g, area, isDown, isOver, lineColour, textColour);
}

void ImageMidiKeyboard::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                       bool isDown, bool isOver, juce::Colour noteFillColour)
{
    if (! drawPictureKey (midiNoteNumber, g, area, isDown))
        juce::MidiKeyboardComponent::drawBlackNote (midiNoteNumber, g, area, isDown, isOver, noteFillColour);
}

bool ImageMidiKeyboard::mouseDownOnKey (int midiNoteNumber, const juce::MouseEvent&)
{
    keys[(size_t) juce::jlimit (0, 127, midiNoteNumber)].touched = true;
    return true;
}

bool ImageMidiKeyboard::mouseDraggedToKey (int midiNoteNumber, const juce::MouseEvent&)
{
    keys[(size_t) juce::jlimit (0, 127, midiNoteNumber)].touched = true;
    return true;
}

// A press the editor uses plays no note; the release of a played note always reaches the
// framework, so no note hangs.
void ImageMidiKeyboard::mouseDown (const juce::MouseEvent& e)
{
    if (press.pressBegins (e))
        juce::MidiKeyboardComponent::mouseDown (e);
}

void ImageMidiKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::MidiKeyboardComponent::mouseDrag (e);
}

void ImageMidiKeyboard::mouseUp (const juce::MouseEvent& e)
{
    press.pressEnds();
    juce::MidiKeyboardComponent::mouseUp (e);
}
