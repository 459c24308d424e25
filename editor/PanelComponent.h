#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A collapsible panel of the options window. Only the drawing hooks its look-and-feel
    implements are declared so far; the panel itself belongs with the options window. */
class PanelComponent : public juce::Component
{
public:
    /** Hooks a look-and-feel implements to draw panels. */
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual juce::Font getPanelFont() = 0;
    };
};
