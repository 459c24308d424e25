#pragma once

#include "core/binding/ParameterController.h"
#include "skin/panel/FilmStrip.h"
#include "skin/knobs/GFXSwitch.h"

class SkinSource;

/** The skin control for a row of channel parameters: for every bound parameter a picture at the
    top (the slider strip) and one at the bottom (the display strip), both following the
    parameter's normalised value. The user presses and drags across the row: an invisible
    slider over the strip area supplies the value, and every channel the pointer crosses takes
    it. With Alt, the value of the channel first pressed is copied instead; with Command, only
    the last channel follows the pointer.

    Skin element "Mixer" (read as a value tree, names compared with case): properties
    "background", "thumb", "readOnly", "gaps" ("strip gap;pair gap"); children "pos", "size",
    "gfx" with "image" children ("name" "slider" or "display", "strip", "frames") and
    "parameters" with "param" children ("name": names separated by ";").
*/
class MixerController : public juce::Component,
                        public ParameterController
{
public:
    /** One channel's picture: a film strip showing the frame of a value. */
    class Animation : public juce::Component
    {
    public:
        Animation();

        /** Takes a copy of the strip; with a picture, the component takes the frame size. */
        void setFilmStrip (const FilmStrip& newStrip);
        /** Shows the frame a value of 0..1 selects. */
        void setValue (float value);
        int getFrame() const noexcept { return frame; }

        void paint (juce::Graphics& g) override;

    private:
        FilmStrip strip;
        int frame = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Animation)
    };

    /** The invisible vertical slider over the strip area: its value follows the pointer's
        height. */
    class MasterSlider : public GFXSwitch
    {
    public:
        explicit MasterSlider (MixerController& owner);

        using GFXSwitch::getParameter;
        /** The parameter of the slider strip under the event, and that strip; null when no
            strip is there. */
        Parameter* getParameter (const juce::MouseEvent& e, juce::Component*& stripUnderEvent) const;

        void paint (juce::Graphics&) override {}

    private:
        MixerController& mixer;
    };

    MixerController();
    /** Ends a gesture still open, so the host's touch is released. */
    ~MixerController() override;

    /** Reads the skin's "Mixer" element. */
    void configure (const juce::ValueTree& element, SkinSource& source);

    void setBackgroundImage (const juce::Image& image);
    /** Kind "slider" or "display" (with case); other kinds are ignored. */
    void setStripImage (const juce::String& kind, const juce::Image& image, int frameCount);
    /** A read-only mixer takes no clicks and lays its strips out with the gaps. */
    void setReadOnly (bool shouldBeReadOnly);
    void setGaps (int stripGap, int pairGap);

    MasterSlider& getMasterSlider() noexcept { return masterSlider; }
    int getNumStrips() const noexcept { return sliderStrips.size(); }
    Animation* getSliderStrip (int index) const noexcept { return sliderStrips[index]; }
    Animation* getDisplayStrip (int index) const noexcept { return displayStrips[index]; }

    /** The channel under an x position of the mixer. */
    int channelAt (float x) const noexcept;

    void parameterAdded (Parameter* parameter) override;
    void parameterValueChanged (Parameter* parameter) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Presses on the mixer and on its master slider both arrive here.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;

private:
    void layoutStrips();
    void writeChannel (int channel, float value);
    void finishDrag();
    void endGesture();
    int positionOf (Parameter* parameter) const;

    MasterSlider masterSlider { *this };
    int lastChannel = -1;
    bool drawing = false;
    float dragValue = 0.0f;
    juce::Image backgroundImage;
    FilmStrip sliderStrip, displayStrip;
    juce::OwnedArray<Animation> sliderStrips, displayStrips;
    int stripGap = 0, pairGap = 0;
    Parameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerController)
};
