#pragma once

#include "skin/ImageComboBoxPicker.h"

/** One frame of the strip as a button inside a black border. */
class ImageComboBox::Picker::Tile : public juce::Component
{
public:
    Tile (const juce::Image& frame, int borderWidth);

    juce::ImageButton& getButton() noexcept { return button; }

    void paint (juce::Graphics&) override;

private:
    juce::ImageButton button;
    const int border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tile)
};
