#include "editor/GUIPickerComponent.h"

#include "core/plugin/BasePlugin.h"
#include "editor/BasePluginEditor.h"
#include "editor/EditorIcons.h"
#include "widgets/DefaultLookAndFeel.h"

GUIPickerComponent::GUIPickerComponent (BasePlugin& owner)
    : processor (owner),
      icon (EditorIcons::createSkinIcon())
{
    if (icon != nullptr)
    {
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*icon);
    }

    titleLabel.setFont (DefaultLookAndFeel::getDefaultBoldFont());
    addAndMakeVisible (titleLabel);

    for (auto* b : { &smallButton, &bigButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd0d0d0));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff282828));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffeb6e2a));
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    setSize (80, 66);
}

GUIPickerComponent::~GUIPickerComponent() = default;

void GUIPickerComponent::buttonClicked (juce::Button* button)
{
    if (auto* editor = processor.getEditor())
    {
        if (button == &bigButton)
            editor->loadSkin ("Big");
        else if (button == &smallButton)
            editor->loadSkin ("Small");
    }
}

void GUIPickerComponent::paint (juce::Graphics& g)
{
    if (auto* editor = processor.getEditor())
    {
        const bool big = editor->getCurrentSkinName().equalsIgnoreCase ("Big");
        bigButton.setToggleState (big, juce::dontSendNotification);
        smallButton.setToggleState (! big, juce::dontSendNotification);
    }

    g.fillAll (juce::Colour (0xffbbbbbb));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void GUIPickerComponent::resized()
{
    if (icon != nullptr)
        icon->setTransformToFit ({ 1.0f, 1.0f, 22.0f, 22.0f }, juce::RectanglePlacement::centred);

    titleLabel.setBounds (22, 0, juce::jmax (0, getWidth() - 22), 24);
    smallButton.setBounds (1, 24, getWidth() - 2, 20);
    bigButton.setBounds (1, 44, getWidth() - 2, 20);
}
