#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Hooks a look-and-feel implements to draw the options window's titled panels; the panels
    themselves belong to the editor. */
struct PanelLookAndFeelMethods
{
    virtual ~PanelLookAndFeelMethods() = default;
    virtual juce::Font getPanelFont() = 0;
};
