/*
 * Reads a film-strip control's binding, picture, size and position from its skin element and keeps
 * the size and position fields in step with them. The sizeChanged and positionChanged hooks fire
 * only when a value really differs. configure works in a fixed order: binding, then picture, then
 * an explicit size only if no picture was taken, then position. frameForValue turns a 0..1 value
 * into a rounded frame index, which subclasses pass to drawFrame.
 */
#include "skin/panel/BaseGFXController.h"
#include "skin/archive/SkinSource.h"

#include <cmath>
#include <utility>

void BaseGFXController::configure (const juce::XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    // Starts from one frame so an element without "gfx" leaves a usable count.
    framesNum = 1;
    bool pictureSet = false;

    if (auto* gfx = findChild (element, "gfx"))
    {
        framesNum = juce::jmax (1, gfx->getIntAttribute ("framesNum", 1));
        pictureSet = setImage (source.loadImage (gfx->getStringAttribute ("resource")), framesNum);
    }

    // A picture's frame size wins over a "size" child, which applies only when no usable picture
    // was taken.
    if (! pictureSet)
        readSize (element);

    readPosition (element);
}

bool BaseGFXController::setImage (const juce::Image& newImage, int newFramesNum)
{
    // A count of 0 or below becomes 1, so a strip is always at least one frame.
    const int frames = juce::jmax (1, newFramesNum);

    // A strip with more frames than rows has no drawable frame; it counts as no picture.
    if (! newImage.isValid() || frames > newImage.getHeight())
        return false;

    strip.setImage (newImage, frames);
    framesNum = frames;
    setFrameSize (strip.getFrameWidth(), strip.getFrameHeight());
    return true;
}

void BaseGFXController::readSize (const juce::XmlElement& element)
{
    if (auto* size = findChild (element, "size"))
        setFrameSize (size->getIntAttribute ("width", 0), size->getIntAttribute ("height", 0));
}

void BaseGFXController::readPosition (const juce::XmlElement& element)
{
    auto* pos = findChild (element, "pos");

    if (pos == nullptr)
        return;

    const int newLeft = pos->getIntAttribute ("left", 0);
    const int newTop = pos->getIntAttribute ("top", 0);

    // Re-reading an unchanged position does not call the hook.
    if (newLeft != left || newTop != top)
    {
        left = newLeft;
        top = newTop;
        positionChanged();
    }
}

void BaseGFXController::setFrameSize (int newWidth, int newHeight)
{
    if (newWidth != width || newHeight != height)
    {
        width = newWidth;
        height = newHeight;
        sizeChanged();
    }
}

void BaseGFXController::drawFrame (juce::Graphics& g, int frame) const
{
    strip.drawFrame (g, 0, 0, frame);
}

int BaseGFXController::frameForValue (float value, int numFrames) noexcept
{
    // Zero, negatives and NaN all give frame 0, and so does a strip of one frame.
    if (numFrames <= 1 || ! (value > 0.0f))   // also catches NaN
        return 0;

    // Rounds to the nearest frame. With 5 frames, value 0.6 gives 4 * 0.6 + 0.5 = 2.9, so frame 2.
    // A value of 1.5 gives 6.5, which is at least 5, so it is clamped to frame 4.
    const float position = (float) (numFrames - 1) * value + 0.5f;
    return position >= (float) numFrames ? numFrames - 1 : (int) std::floor (position);
}

const juce::XmlElement* BaseGFXController::findChild (const juce::XmlElement& parent, juce::StringRef tag)
{
    // The first matching child wins, and later duplicates are ignored.
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}
