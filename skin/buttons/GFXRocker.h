#pragma once

#include "skin/panel/BaseGFXController.h"
#include "skin/panel/EditorPressFilter.h"

/** The skin's two-sided "less / more" rocker: a press on one side fires that side's event, once;
    it has no parameter of its own.

    Skin element "Rocker": the image control's element (a strip of 3 frames: less pressed,
    resting, more pressed) and "type" ("vertical", the upper half being "more", or
    "horizontal", the right half being "more"). Actions "onLessClick", "onMoreClick",
    "onLessClickWithCtrl", "onMoreClickWithCtrl".
*/
class GFXRocker : public BaseGFXController,
                  public juce::Component
{
public:
    enum Orientation
    {
        verticalRocker = 0,
        horizontalRocker = 1
    };

    /** The frames of the strip. */
    enum Frame
    {
        lessPressed = 0,
        resting = 1,
        morePressed = 2
    };

    GFXRocker();
    ~GFXRocker() override;

    using BaseGFXController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;
    void addAction (const juce::String& type, int eventId, const juce::String& eventTitle) override;

    int getOrientation() const noexcept { return orientation; }
    /** The frame shown now. */
    int getShownFrame() const noexcept;
    /** True when a point of the rocker lies on its "more" side. */
    bool isOnMoreSide (juce::Point<int> position) const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void blinkStateChanged() override { repaint(); }

private:
    int orientation = verticalRocker;
    int onLessClickEvent = -1;
    int onMoreClickEvent = -1;
    int onLessClickWithCtrlEvent = -1;
    int onMoreClickWithCtrlEvent = -1;
    int shownFrame = resting;
    bool pointerOutside = false;
    EditorPressFilter press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXRocker)
};
