/*
 * A status bar page with two toggle buttons that switch the editor's skin between Small and Big. A
 * click loads the skin through the editor found for the processor. Each paint sets the toggles
 * from the skin that is actually loaded, so they follow a change made anywhere.
 */
#include "editor/GUIPickerComponent.h"

#include "core/pluginbase/BasePlugin.h"
#include "editor/BasePluginEditor.h"
#include "editor/EditorIcons.h"

GUIPickerComponent::GUIPickerComponent (BasePlugin& owner)
    : StatusBarPage (juce::Colour (0xffbbbbbb), "Skin size", EditorIcons::createSkinIcon()),
      processor (owner)
{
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

    // The page is at least 80 pixels wide, wider if the title needs it, and 66 high to hold the
    // two 20-pixel buttons starting at y 24.
    setSize (juce::jmax (80, getWidthForTitle()), 66);
}

GUIPickerComponent::~GUIPickerComponent() = default;

void GUIPickerComponent::buttonClicked (juce::Button* button)
{
    // With no editor open for the processor, a click does nothing.
    if (auto* editor = BasePluginEditor::of (processor))
    {
        if (button == &bigButton)
            editor->loadSkin ("Big");
        else if (button == &smallButton)
            editor->loadSkin ("Small");
    }
}

void GUIPickerComponent::paint (juce::Graphics& g)
{
    if (auto* editor = BasePluginEditor::of (processor))
    {
        // Any skin not named Big (case ignored) shows Small as the selected button.
        const bool big = editor->getCurrentSkinName().equalsIgnoreCase ("Big");
        bigButton.setToggleState (big, juce::dontSendNotification);
        smallButton.setToggleState (! big, juce::dontSendNotification);
    }

    StatusBarPage::paint (g);
}

void GUIPickerComponent::resized()
{
    StatusBarPage::resized();
    smallButton.setBounds (1, 24, getWidth() - 2, 20);
    bigButton.setBounds (1, 44, getWidth() - 2, 20);
}
