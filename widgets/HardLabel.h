#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that draws only its text: one line, cut at its edge, never shortened or shrunk.
    The drawing comes from a look-and-feel implementing HardLabel::LookAndFeelMethods. */
class HardLabel : public juce::Label
{
public:
    HardLabel (const juce::String& componentName = {}, const juce::String& labelText = {});

    /** Drawing hooks a look-and-feel implements to draw hard labels. */
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual void drawHardLabel (juce::Graphics&, HardLabel&) = 0;
    };

    /** Sizes the label to its text in the look-and-feel's label font plus its border;
        a negative height keeps the current height. */
    void changeWidthToFitText (int height);

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardLabel)
};
