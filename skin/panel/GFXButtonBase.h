#pragma once

#include "skin/panel/BaseGFXController.h"
#include "skin/panel/EditorPressFilter.h"

/** The film-strip controls worked as a framework button (push, toggle and multi-state buttons):
    presses the editor uses are left alone, and a press that edits the linked parameter is
    bracketed in its change gesture, ended on release even when a modifier came in between or
    the button was deleted by what the click fired.
*/
class GFXButtonBase : public BaseGFXController,
                      public juce::Button
{
public:
    /** How a strip shows its states: one frame each, or two each (up, then pressed). */
    enum StripStyle
    {
        style2D = 0,
        style3D = 1
    };

    using BaseGFXController::addListener;
    using juce::Button::addListener;
    using BaseGFXController::configure;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;

protected:
    explicit GFXButtonBase (const juce::String& name);

    /** Whether a press edits the linked parameter (and so opens its gesture); true here. */
    virtual bool pressEditsParameter() const noexcept { return true; }

    /** Reads "style" ("3D", with case, or else "2D") and takes the strip of "gfx" as that many
        frames for the states (its own "framesNum" is not read); returns the style. */
    int readStateStrip (const juce::XmlElement& element, SkinSource& source, int numStates);

    /** Reads "clickEvent" ("onPress" fires on press, else on release) and "radioGroupId". */
    void readClickAttributes (const juce::XmlElement& element);

    /** Tells the listeners of a value the user set; stops if one of them deleted the button. */
    void tellValueChanged();

    using juce::Button::clicked;
    void blinkStateChanged() override { repaint(); }

private:
    EditorPressFilter press;

    JUCE_DECLARE_NON_COPYABLE (GFXButtonBase)
};
