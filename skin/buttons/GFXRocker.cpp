/*
 * Implements the skin's less/more rocker. A press accepted by the press filter picks a side from
 * its position, shows that side's pressed frame and fires one event, with Command selecting the
 * other pair of ids. Drags only track whether the pointer has left the control, and while it is
 * outside the resting frame is shown. mouseUp always ends the press and returns to the resting
 * frame.
 */
#include "skin/buttons/GFXRocker.h"

GFXRocker::GFXRocker() = default;
GFXRocker::~GFXRocker() = default;

void GFXRocker::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);

    if (element.getTagName().equalsIgnoreCase ("Rocker"))
        orientation = element.getStringAttribute ("type", "vertical") == "horizontal" ? horizontalRocker
                                                                                      : verticalRocker;

    setBounds (left, top, width, height);
    repaint();
}

void GFXRocker::addAction (const juce::String& type, int eventId, const juce::String&)
{
    // Unknown types are ignored, and a repeated type replaces the earlier id.
    if (type == "onLessClick")
        onLessClickEvent = eventId;
    else if (type == "onMoreClick")
        onMoreClickEvent = eventId;
    else if (type == "onLessClickWithCtrl")
        onLessClickWithCtrlEvent = eventId;
    else if (type == "onMoreClickWithCtrl")
        onMoreClickWithCtrlEvent = eventId;
}

bool GFXRocker::isOnMoreSide (juce::Point<int> position) const noexcept
{
    // Horizontal means strictly right of the midpoint, so with width 40, x = 20 is "less" and x =
    // 21 is "more". Vertical means above it, so with height 40, y = 19 is "more" and y = 20 is
    // "less".
    return orientation == horizontalRocker ? position.x > getWidth() / 2
                                           : position.y < getHeight() / 2;
}

int GFXRocker::getShownFrame() const noexcept
{
    return pointerOutside ? (int) resting : shownFrame;
}

void GFXRocker::mouseDown (const juce::MouseEvent& e)
{
    // Cleared before the filter check, so a refused press cannot leave an outside flag behind from
    // an earlier drag.
    pointerOutside = false;

    if (! press.pressBegins (e))
        return;

    const bool more = isOnMoreSide (e.getPosition());
    const bool command = e.mods.isCommandDown();
    shownFrame = more ? morePressed : lessPressed;

    // A Command press on a side with no Command event gets -1 and fires nothing; it does not fall
    // back to the plain event.
    const int eventId = more ? (command ? onMoreClickWithCtrlEvent : onMoreClickEvent)
                             : (command ? onLessClickWithCtrlEvent : onLessClickEvent);
    repaint();

    if (eventId != -1)
        fireEvent (eventId);
}

// The press has fired already; while the pointer is away from the rocker it shows its resting
// frame, so letting go outside looks like what it is: nothing more happens.
void GFXRocker::mouseDrag (const juce::MouseEvent& e)
{
    if (! press.isHandlingPress())
        return;

    const bool outside = ! getLocalBounds().contains (e.getPosition());

    if (outside != pointerOutside)
    {
        pointerOutside = outside;
        repaint();
    }
}

void GFXRocker::mouseUp (const juce::MouseEvent&)
{
    // Runs whether or not the press was accepted, so the rocker always goes back to its resting
    // frame.
    press.pressEnds();
    pointerOutside = false;
    shownFrame = resting;
    repaint();
}

void GFXRocker::paint (juce::Graphics& g)
{
    const int frame = getShownFrame();

    if (hasImage())
    {
        drawFrame (g, frameWhileBlinking (frame));
        return;
    }

    g.fillAll (juce::Colour::greyLevel (0.9f));

    auto bounds = getLocalBounds();
    juce::Rectangle<int> more, less;

    // The halves split at width / 2 or height / 2, matching isOnMoreSide, with a 1 px gap on each
    // side of the split; the pressed half is drawn darker.
    if (orientation == horizontalRocker)
    {
        less = bounds.removeFromLeft (getWidth() / 2).withTrimmedRight (1);
        more = bounds.withTrimmedLeft (1);
    }
    else
    {
        more = bounds.removeFromTop (getHeight() / 2).withTrimmedBottom (1);
        less = bounds.withTrimmedTop (1);
    }

    g.setColour (juce::Colour::greyLevel (frame == morePressed ? 0.5f : 0.7f));
    g.fillRect (more);
    g.setColour (juce::Colour::greyLevel (frame == lessPressed ? 0.5f : 0.7f));
    g.fillRect (less);

    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}
