#include "editor/StatusBarPage.h"

#include "widgets/DefaultLookAndFeel.h"

StatusBarPage::StatusBarPage (juce::Colour backgroundColour, const juce::String& title, std::unique_ptr<juce::Drawable> iconToUse)
    : background (backgroundColour),
      icon (std::move (iconToUse)),
      titleLabel ({}, title)
{
    if (icon != nullptr)
    {
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*icon);
    }

    if (title.isNotEmpty())
    {
        titleLabel.setFont (DefaultLookAndFeel::getDefaultBoldFont());
        // The narrowest page is 80 px wide: its title needs the room the label's usual margins take.
        titleLabel.setBorderSize ({ 1, 3, 1, 1 });
        addAndMakeVisible (titleLabel);
    }
}

StatusBarPage::~StatusBarPage() = default;

void StatusBarPage::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void StatusBarPage::resized()
{
    if (icon != nullptr)
        icon->setTransformToFit ({ 1.0f, 1.0f, 22.0f, 22.0f }, juce::RectanglePlacement::centred);

    titleLabel.setBounds (22, 0, juce::jmax (0, getWidth() - 22), 24);
}
