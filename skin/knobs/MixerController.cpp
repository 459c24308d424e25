/*
 * Shows one channel per parameter as a pair of film-strip animations, a slider strip along the top
 * and a display strip along the bottom, whose frames follow the parameter's normalised value. The
 * mixer listens to the master slider's mouse events and writes its value into the channel under
 * the pointer, or into every channel a drag crosses. Each write runs inside a change gesture of
 * that channel's parameter, with at most one gesture open, closed on release, on a change of
 * channel or when the mixer leaves the screen. Read-only, the master slider is hidden and clicks
 * are ignored.
 */
#include "skin/knobs/MixerController.h"
#include "skin/panel/BaseGFXController.h"
#include "skin/panel/EditorPressFilter.h"
#include "skin/archive/SkinSource.h"
#include "core/parameters/ParameterManager.h"

#include <utility>

namespace
{
// Gaps a skin gives can be any size; strips beyond this are off any screen, and their
// positions stay well inside the range of an int.
constexpr double farthestStrip = 1 << 24;

// Spreads n strips of width w over the mixer's width, the first at x 0 and the last at the
// right edge when there is room; a single strip has no gap to share.
double stepFor (int n, int stripWidth, int totalWidth)
{
    // For 4 strips 20 wide across 200: gap (200 - 80) / 3 = 40 and step 60, so strips start at 0,
    // 60, 120 and 180 and the last ends at 200; with too little width the gap is 0 and the strips
    // touch.
    if (n <= 1)
        return stripWidth;

    return juce::jmax ((double) (totalWidth - n * stripWidth) / (double) (n - 1), 0.0) + stripWidth;
}
}

//==============================================================================
MixerController::Animation::Animation()
{
    // Presses on a strip belong to the mixer underneath.
    setInterceptsMouseClicks (false, false);
}

void MixerController::Animation::setFilmStrip (const FilmStrip& newStrip)
{
    strip = newStrip;

    // Sizes the animation to one frame; without a picture its size stays as it was.
    if (strip.hasImage())
        setSize (strip.getFrameWidth(), strip.getFrameHeight());

    repaint();
}

void MixerController::Animation::setValue (float value)
{
    const int newFrame = BaseGFXController::frameForValue (value, strip.getNumFrames());

    // Only a change of frame repaints; a frame past the strip, as with a strip of no frames, is
    // not taken, so the animation keeps its frame until a picture arrives.
    if (newFrame < strip.getNumFrames() && newFrame != frame)
    {
        frame = newFrame;
        repaint();
    }
}

void MixerController::Animation::paint (juce::Graphics& g)
{
    strip.drawFrame (g, 0, 0, frame);
}

//==============================================================================
MixerController::MasterSlider::MasterSlider (MixerController& owner)
    : mixer (owner)
{
    setStyle (vertical);
    setThumb (16);
}

Parameter* MixerController::MasterSlider::getParameter (const juce::MouseEvent& e, juce::Component*& stripUnderEvent) const
{
    // Finds the slider strip whose bounds hold the event in mixer coordinates and returns the
    // parameter at the same index; outside every strip both results are null.
    const auto position = e.getEventRelativeTo (&mixer).getPosition();

    for (int i = 0; i < mixer.sliderStrips.size(); ++i)
    {
        if (mixer.sliderStrips.getUnchecked (i)->getBounds().contains (position))
        {
            stripUnderEvent = mixer.sliderStrips.getUnchecked (i);
            return mixer.ParameterController::getParameter (i);
        }
    }

    stripUnderEvent = nullptr;
    return nullptr;
}

//==============================================================================
MixerController::MixerController()
{
    addAndMakeVisible (masterSlider);
    // The master slider lies over the strips, so the mixer hears its presses and drags as a mouse
    // listener and works on the channels from them.
    masterSlider.addMouseListener (this, false);
}

MixerController::~MixerController()
{
    // Closes any gesture still open, so the host is not left with an edit that never ends.
    masterSlider.removeMouseListener (this);
    endGesture();
}

void MixerController::configure (const juce::ValueTree& element, SkinSource& source)
{
    if (element.hasProperty ("background"))
        setBackgroundImage (source.loadImage (element["background"].toString()));

    // Without a "thumb" property the master slider's thumb radius is 16.
    masterSlider.setThumb (element.getProperty ("thumb", 16));

    if (element.hasProperty ("readOnly"))
    {
        // Only the first non-blank character counts: 1, t or y in either case make the mixer
        // read-only, any other makes it writeable; "yes" and "true" both read as read-only.
        const auto first = element["readOnly"].toString().trimStart()[0];
        setReadOnly (first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y');
    }

    if (element.hasProperty ("gaps"))
    {
        // Gaps come as "strip;pair": "4;10" gives strip gap 4 and pair gap 10; a missing number
        // reads as 0.
        const auto gaps = juce::StringArray::fromTokens (element["gaps"].toString(), ";", {});
        setGaps (gaps[0].getIntValue(), gaps[1].getIntValue());
    }

    // A missing "pos" or "size" child leaves that part of the bounds at 0.
    const auto pos = element.getChildWithName ("pos");
    const auto size = element.getChildWithName ("size");
    setBounds ((int) pos.getProperty ("left", 0), (int) pos.getProperty ("top", 0),
               (int) size.getProperty ("width", 0), (int) size.getProperty ("height", 0));

    // Each "image" under "gfx" names its kind, the strip picture and its frame count;
    // setStripImage ignores kinds other than "slider" and "display".
    for (const auto& image : element.getChildWithName ("gfx"))
        if (image.hasType ("image"))
            setStripImage (image["name"].toString(), source.loadImage (image["strip"].toString()),
                           image.getProperty ("frames", 0));

    auto* manager = source.getParameterManager();

    // Without a parameter manager the mixer gets no channels, only its pictures and bounds.
    if (manager == nullptr)
        return;

    // A "param" may name several parameters separated by ';', each added as the next channel in
    // that order.
    for (const auto& param : element.getChildWithName ("parameters"))
        if (param.hasType ("param"))
            for (const auto& name : juce::StringArray::fromTokens (param["name"].toString(), ";", {}))
                addParameter (manager->findParameterByName (name));
}

void MixerController::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    repaint();
}

void MixerController::setStripImage (const juce::String& kind, const juce::Image& image, int frameCount)
{
    // The shared strip is kept so animations that parameterAdded makes later take the same
    // picture; existing ones get it in the loop below.
    if (kind == "slider")
    {
        sliderStrip.setImage (image, frameCount);

        for (auto* strip : sliderStrips)
            strip->setFilmStrip (sliderStrip);
    }
    else if (kind == "display")
    {
        // Strips made before the picture arrived take it too, whatever the element's order.
        displayStrip.setImage (image, frameCount);

        for (auto* strip : displayStrips)
            strip->setFilmStrip (displayStrip);
    }
    else
    {
        return;
    }

    // Strips that had no frames could not show their values; they can now.
    for (int i = 0; i < getNumParameters(); ++i)
        parameterValueChanged (ParameterController::getParameter (i));

    // New frame sizes change where the strips go and how tall the master slider is.
    layoutStrips();
    resized();
}

void MixerController::setReadOnly (bool shouldBeReadOnly)
{
    // The master slider's visibility is also what layoutStrips reads to choose the writable or the
    // read-only layout.
    masterSlider.setVisible (! shouldBeReadOnly);
    // Read-only, neither the mixer nor its children take clicks, so no channel is written by
    // mouse.
    setInterceptsMouseClicks (! shouldBeReadOnly, ! shouldBeReadOnly);
    layoutStrips();
}

void MixerController::setGaps (int newStripGap, int newPairGap)
{
    stripGap = newStripGap;
    pairGap = newPairGap;
    layoutStrips();
}

void MixerController::parameterAdded (Parameter*)
{
    // Each parameter gets a slider strip and a display strip at its own index, which
    // parameterValueChanged and MasterSlider::getParameter both rely on.
    auto* slider = sliderStrips.add (new Animation());
    slider->setFilmStrip (sliderStrip);
    addAndMakeVisible (slider);

    auto* display = displayStrips.add (new Animation());
    display->setFilmStrip (displayStrip);
    addAndMakeVisible (display);

    layoutStrips();
    // New strips are added on top; bringing the master slider back to the front keeps it over
    // them, without taking focus.
    masterSlider.toFront (false);
}

int MixerController::positionOf (Parameter* parameter) const
{
    // Linear search; -1 for a parameter that is not one of the channels.
    for (int i = 0; i < getNumParameters(); ++i)
        if (ParameterController::getParameter (i) == parameter)
            return i;

    return -1;
}

void MixerController::parameterValueChanged (Parameter* parameter)
{
    const int i = positionOf (parameter);

    if (i < 0)
        return;

    const float value = parameter->getNormalisedValue();

    // OwnedArray's [] gives null past the end, so a missing strip is skipped.
    if (auto* slider = sliderStrips[i])
        slider->setValue (value);

    if (auto* display = displayStrips[i])
        display->setValue (value);
}

void MixerController::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
}

void MixerController::resized()
{
    // With a slider picture the master slider is only that picture's height, so presses below it,
    // on the display strips, reach the mixer directly.
    masterSlider.setBounds (0, 0, getWidth(), sliderStrip.hasImage() ? sliderStrip.getFrameHeight() : getHeight());
    layoutStrips();
}

void MixerController::layoutStrips()
{
    const int n = sliderStrips.size();

    // A visible master slider means writable: slider strips spread over the width along the top,
    // display strips likewise along the bottom edge.
    if (masterSlider.isVisible())
    {
        const double step = stepFor (n, sliderStrip.getFrameWidth(), getWidth());

        for (int i = 0; i < n; ++i)
            sliderStrips.getUnchecked (i)->setTopLeftPosition ((int) (i * step), 0);

        const int m = displayStrips.size();
        const double displayStep = stepFor (m, displayStrip.getFrameWidth(), getWidth());

        for (int i = 0; i < m; ++i)
            displayStrips.getUnchecked (i)->setTopLeftPosition ((int) (i * displayStep),
                                                                getHeight() - displayStrip.getFrameHeight());
        return;
    }

    // Read-only: strips in pairs, with the strip gap shared around every strip and the pair gap
    // between pairs. Fewer than two pairs have no gap between pairs.
    const double g1 = juce::jmax ((double) stripGap / (double) (n + 1), 0.0);
    // With 4 strips 20 wide, strip gap 50 and pair gap 30: g1 = 10, two pairs so g2 = 30, and the
    // strips start at 10, 40, 100 and 130.
    const int pairs = n / 2;
    const double g2 = pairs > 1 ? juce::jmax ((double) pairGap / (double) (pairs - 1), 0.0) : 0.0;
    double x = 0.0;

    // Only slider strips are placed here; display strips stay where they were last put.
    for (int i = 0; i < n; ++i)
    {
        x += g1;
        // Capped so a huge gap cannot overflow the int position.
        sliderStrips.getUnchecked (i)->setTopLeftPosition ((int) juce::jmin (x, farthestStrip), 0);
        x += sliderStrip.getFrameWidth();

        if (i % 2 == 1)
            x += g2;
    }
}

int MixerController::channelAt (float x) const noexcept
{
    const int n = getNumParameters();

    // No channels or no width gives channel 0.
    if (n <= 0 || getWidth() <= 0)
        return 0;

    // The width is cut into n equal bands: 4 channels over 200 pixels put x 130 in band 2 (4 * 130
    // / 200 = 2.6), and points left or right of the mixer count as the first or last channel.
    return juce::jlimit (0, n - 1, (int) ((float) n * x / (float) getWidth()));
}

void MixerController::writeChannel (int channel, float value)
{
    auto* parameter = ParameterController::getParameter (channel);

    if (parameter == nullptr)
        return;

    // One gesture per channel: moving on to another channel ends the previous one's.
    if (parameter != gestureParameter)
    {
        endGesture();
        gestureParameter = parameter;
        parameter->beginChangeGesture();
    }

    setNormalisedValue (parameter, value);
}

void MixerController::endGesture()
{
    // The pointer is cleared before the gesture ends, so a second call ends nothing.
    if (auto* parameter = std::exchange (gestureParameter, nullptr))
        parameter->endChangeGesture();
}

void MixerController::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a press the mixer ignores cannot let a later drag write.
    drawing = false;

    if (EditorPressFilter::isEditorPress (e) || getNumParameters() == 0)
        return;

    const auto x = e.getEventRelativeTo (this).position.x;
    drawing = true;
    lastChannel = channelAt (x);

    // With Alt the press picks up the channel's current value, which the drag then copies into
    // every channel it crosses; otherwise the master slider's value is written.
    dragValue = e.mods.isAltDown() ? ParameterController::getParameter (lastChannel)->getNormalisedValue()
                                   : (float) masterSlider.getValue();
    writeChannel (lastChannel, dragValue);
}

void MixerController::mouseDrag (const juce::MouseEvent& e)
{
    if (EditorPressFilter::isEditorPress (e) || getNumParameters() == 0)
        return;

    // With Command the drag stops drawing for the rest of the press and only the last channel
    // follows the master slider.
    if (e.mods.isCommandDown())
    {
        drawing = false;

        if (lastChannel >= 0)
            writeChannel (lastChannel, (float) masterSlider.getValue());

        return;
    }

    if (! drawing || lastChannel < 0)
        return;

    const int channel = channelAt (e.getEventRelativeTo (this).position.x);

    // With Alt the value picked up at the press stays; otherwise it follows the master slider.
    if (! e.mods.isAltDown())
        dragValue = (float) masterSlider.getValue();

    const int direction = channel >= lastChannel ? 1 : -1;

    // Every channel from the last one to the one under the pointer is written, both ends included,
    // so a fast move skips none: last 1 and now 4 writes 1, 2, 3 and 4.
    for (int c = lastChannel;; c += direction)
    {
        writeChannel (c, dragValue);

        if (c == channel)
            break;
    }

    lastChannel = channel;
}

// Taken off screen in the middle of a drag (the editor closed), the mixer hears no release.
void MixerController::parentHierarchyChanged()
{
    if (! isShowing())
        finishDrag();
}

void MixerController::mouseUp (const juce::MouseEvent&)
{
    finishDrag();
}

void MixerController::finishDrag()
{
    // lastChannel -1 keeps further drags from writing until the next press.
    lastChannel = -1;
    drawing = false;
    endGesture();
}
