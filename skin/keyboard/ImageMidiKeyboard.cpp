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

    // The framework measures keys from where this gives the range's first key; adding its own
    // start back puts a picture key at its own x inside the keyboard. The first key itself stays at
    // that start, or every key would move by its x; it is drawn and played at its x below.
    const auto origin = juce::MidiKeyboardComponent::getKeyPosition (getRangeStart(), targetKeyWidth).getStart();
    const auto& key = keys[(size_t) midiNoteNumber];
    const auto x = midiNoteNumber == getRangeStart() ? 0 : key.x;
    return juce::Range<float>::withStartAndLength (origin + (float) x, (float) key.width);
}

int ImageMidiKeyboard::firstKeyShift() const noexcept
{
    const auto& first = keys[(size_t) juce::jlimit (0, 127, getRangeStart())];
    return first.image.isValid() && getOrientation() == horizontalKeyboard ? first.x : 0;
}

juce::Range<float> ImageMidiKeyboard::keySpan (int note) const
{
    return getRectangleForKey (note).getHorizontalRange() + (note == getRangeStart() ? (float) firstKeyShift() : 0.0f);
}

// The key drawn under the point, searched as the framework searches its layout: black keys first
// while the point is high enough for one, then white keys, each in note order.
int ImageMidiKeyboard::noteDrawnAt (juce::Point<float> p)
{
    if (! reallyContains (p, false))
        return -1;

    for (const bool black : { true, false })
    {
        if (black && p.y >= getBlackNoteLength())
            continue;

        for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
            if (juce::MidiMessage::isMidiNoteBlack (note) == black && keySpan (note).contains (p.x))
                return note;
    }

    return -1;
}

// The framework finds keys by its own layout, in which the first key lies at the left edge: an event
// goes on at a point where the framework finds the key drawn under it, or outside for none.
juce::MouseEvent ImageMidiKeyboard::onLaidOutKey (const juce::MouseEvent& e)
{
    if (firstKeyShift() == 0 || e.eventComponent != this)
        return e;

    const int note = noteDrawnAt (e.position);
    if (getNoteAndVelocityAtPosition (e.position).note == note)
        return e;
    if (note < 0)
        return e.withNewPosition (juce::Point<float> (-1.0f, -1.0f));

    const auto laidOut = getRectangleForKey (note);
    for (auto x = laidOut.getX() + 0.5f; x < laidOut.getRight(); x += 1.0f)
        if (getNoteAndVelocityAtPosition ({ x, e.position.y }).note == note)
            return e.withNewPosition (juce::Point<float> (x, e.position.y));

    return e;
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

    const auto x = (int) area.getX() + (midiNoteNumber == getRangeStart() ? firstKeyShift() : 0);
    g.drawImage (key.image, x, key.y, key.width, key.height, 0, (int) sourceY, key.width, key.height);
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
        juce::MidiKeyboardComponent::mouseDown (onLaidOutKey (e));
}

void ImageMidiKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    if (press.isHandlingPress())
        juce::MidiKeyboardComponent::mouseDrag (onLaidOutKey (e));
}

void ImageMidiKeyboard::mouseUp (const juce::MouseEvent& e)
{
    press.pressEnds();
    juce::MidiKeyboardComponent::mouseUp (onLaidOutKey (e));
}

void ImageMidiKeyboard::mouseMove (const juce::MouseEvent& e)   { juce::MidiKeyboardComponent::mouseMove (onLaidOutKey (e)); }
void ImageMidiKeyboard::mouseEnter (const juce::MouseEvent& e)  { juce::MidiKeyboardComponent::mouseEnter (onLaidOutKey (e)); }
void ImageMidiKeyboard::mouseExit (const juce::MouseEvent& e)   { juce::MidiKeyboardComponent::mouseExit (onLaidOutKey (e)); }
