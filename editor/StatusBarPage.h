#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame of the small pages the status bar opens: a filled box with a black border and,
    when given, an icon and a bold title along the top. */
class StatusBarPage : public juce::Component
{
public:
    /** No title and no icon leave the top to the page. */
    StatusBarPage (juce::Colour background, const juce::String& title = {}, std::unique_ptr<juce::Drawable> icon = {});
    ~StatusBarPage() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    /** The page width its title needs, margins included; 0 without a title. */
    int getWidthForTitle() const;

    /** Where the title starts, right of the icon, and how far its text keeps from the right edge. */
    static constexpr int titleLeft = 22, titleRightMargin = 6;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Colour background;
    std::unique_ptr<juce::Drawable> icon;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBarPage)
};
