/*
 * Builds a title bar of fixed height: a left-justified label that lets mouse clicks through, and
 * up to two buttons it does not own, each sized square to the bar. The left button goes at the
 * origin, the right one against the right edge, and the title starts after the left button.
 * Whenever the parent changes, the bar takes the parent's width and fetches its colours again
 * through the look-and-feel path, which also lays it out and repaints it.
 */
#include "browser/HeaderComponent.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

HeaderComponent::HeaderComponent (const String& title, Button* left, Button* right)
    : titleLabel ({}, title), leftButton (left), rightButton (right)
{
    titleLabel.setJustificationType (Justification::centredLeft);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    // Either button may be null. Each present one takes no keyboard focus, so clicking it leaves
    // focus where it was.
    for (auto* b : { leftButton, rightButton })
    {
        if (b == nullptr)
            continue;
        b->setSize (height, height);
        b->setWantsKeyboardFocus (false);
        if (auto* db = dynamic_cast<DrawableButton*> (b))
            db->setButtonStyle (DrawableButton::ImageFitted);
        addAndMakeVisible (b);
    }

    if (leftButton != nullptr)
    {
        // Only the left button gets transparent fill colours; the right one keeps those of the
        // look and feel.
        leftButton->setColour (TextButton::buttonColourId, Colours::transparentBlack);
        leftButton->setColour (TextButton::buttonOnColourId, Colours::transparentBlack);
    }

    setSize (0, height);
    lookAndFeelChanged();
}

HeaderComponent::~HeaderComponent() = default;

void HeaderComponent::setTitleVisible (bool shouldBeVisible)
{
    titleLabel.setVisible (shouldBeVisible);
}

void HeaderComponent::paint (Graphics& g)
{
    g.fillAll (background);
}

void HeaderComponent::resized()
{
    titleLabel.setFont (DefaultLookAndFeel::getDefaultBoldFont());
    // The label is fitted to its text at the bar's height and placed after the left button's
    // square when there is one, so the title never lies under it.
    titleLabel.changeWidthToFitText (getHeight());
    titleLabel.setTopLeftPosition (leftButton != nullptr ? height : 0, 0);

    if (rightButton != nullptr)
        rightButton->setTopRightPosition (getWidth() - 1, 0);
    if (leftButton != nullptr)
        leftButton->setTopLeftPosition (0, 0);
}

void HeaderComponent::followParentWidth()
{
    if (auto* parent = getParentComponent())
        setSize (parent->getWidth(), getHeight());
}

void HeaderComponent::parentHierarchyChanged()
{
    // A new parent can change both the width to follow and the colours found among the new
    // ancestors, so both are refreshed.
    followParentWidth();
    lookAndFeelChanged();
}

void HeaderComponent::parentSizeChanged()
{
    followParentWidth();
}

void HeaderComponent::lookAndFeelChanged()
{
    // findColour searches up the tree, so the browser's own header colours reach every panel inside it.
    background = findColour (DefaultLookAndFeel::panelHeaderBackgroundColourId, true);
    titleLabel.setColour (Label::textColourId, findColour (DefaultLookAndFeel::panelHeaderTextColourId, true));
    resized();
    repaint();
}
