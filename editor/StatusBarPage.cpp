/*
 * Paints a background colour with a 1 px black border. It optionally holds an icon in the top-left
 * corner and a bold title beside it. getWidthForTitle reports the width the title needs, so the
 * page using it can size itself.
 */
#include "editor/StatusBarPage.h"

#include "widgets/DefaultLookAndFeel.h"

StatusBarPage::StatusBarPage (juce::Colour backgroundColour, const juce::String& title, std::unique_ptr<juce::Drawable> iconToUse)
    : background (backgroundColour),
      icon (std::move (iconToUse)),
      titleLabel ({}, title)
{
    if (icon != nullptr)
    {
        // The icon lets clicks reach the page below it.
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*icon);
    }

    if (title.isNotEmpty())
    {
        titleLabel.setFont (DefaultLookAndFeel::getDefaultBoldFont());
        // Clear of the page's black edge by as much as the icon is of its left one.
        titleLabel.setBorderSize ({ 1, 3, 1, titleRightMargin });
        addAndMakeVisible (titleLabel);
    }
}

StatusBarPage::~StatusBarPage() = default;

int StatusBarPage::getWidthForTitle() const
{
    if (titleLabel.getText().isEmpty())
        return 0;

    const auto textWidth = (int) std::ceil (titleLabel.getFont().getStringWidthFloat (titleLabel.getText()));
    // With a 3 px left border, the 6 px right margin and 80 px of text, the result is 22 + 9 + 80
    // = 111.
    return titleLeft + titleLabel.getBorderSize().getLeftAndRight() + textWidth;
}

void StatusBarPage::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void StatusBarPage::resized()
{
    // Fitted into a 22 px square inside the border.
    if (icon != nullptr)
        icon->setTransformToFit ({ 1.0f, 1.0f, 22.0f, 22.0f }, juce::RectanglePlacement::centred);

    // The title band is 24 px high and runs from the icon's right to the page edge.
    titleLabel.setBounds (titleLeft, 0, juce::jmax (0, getWidth() - titleLeft), 24);
}
