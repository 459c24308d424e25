#pragma once

#include "widgets/HardLabel.h"

/**
    The 20 px title bar of the browser's panels: a bold title, an optional button at each end, and a
    background taken from the nearest parent that sets the panel header colours.
    Its width follows its parent's width.
*/
class HeaderComponent : public juce::Component
{
public:
    /** The buttons are not owned; they are sized 20 x 20 and put on the header. */
    HeaderComponent (const juce::String& title, juce::Button* leftButton = nullptr, juce::Button* rightButton = nullptr);
    ~HeaderComponent() override;

    static constexpr int height = 20;

    void setTitleVisible (bool shouldBeVisible);
    HardLabel& getTitleLabel() noexcept { return titleLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;
    void lookAndFeelChanged() override;

private:
    void followParentWidth();

    HardLabel titleLabel;
    juce::Button* leftButton = nullptr;
    juce::Button* rightButton = nullptr;
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
