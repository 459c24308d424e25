/*
 * Shows the real-time and offline quality choices as two heading buttons, each with its choice
 * list, built from the plugin's two enum quality parameters. buttonClicked makes the clicked
 * heading the only toggled one, shows its list, hides the other and lays out again. resized reads
 * the toggle state to stack the parts. The constructor ends by opening the real-time list.
 */
#include "editor/QualitySettingsComponent.h"

#include "core/parameters/EnumParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/pluginbase/BasePlugin.h"
#include "editor/EditorIcons.h"

namespace
{
// Null when the index holds no parameter or one that is not an EnumParameter.
EnumParameter* enumParameter (BasePlugin& processor, int index)
{
    return dynamic_cast<EnumParameter*> (processor.getParameterManager().getParameter (index));
}
}

QualitySettingsComponent::QualitySettingsComponent (BasePlugin& owner)
    : StatusBarPage (juce::Colour (0xffbbbbbb)),
      processor (owner),
      realtimeChoices (enumParameter (owner, BasePlugin::realtimeQualityIndex)),
      offlineChoices (enumParameter (owner, BasePlugin::offlineQualityIndex))
{
    const auto icon = EditorIcons::createQualityIcon();

    for (auto* b : { &realtimeButton, &offlineButton })
    {
        b->setClickingTogglesState (true);
        b->setWantsKeyboardFocus (false);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff737373));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff737373));
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        // The icon is optional; without one the headings show text alone.
        if (icon != nullptr)
            b->setIcon (*icon);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    realtimeButton.setText ("Real-time quality", false);
    offlineButton.setText ("Offline quality", false);

    // Added hidden; buttonClicked decides which one shows.
    addChildComponent (realtimeChoices);
    addChildComponent (offlineChoices);

    // The height is the list plus two 24 px headings plus the two 1 px border lines.
    setSize (145, realtimeChoices.getHeight() + 50);
    // The real-time list starts open.
    buttonClicked (&realtimeButton);
}

QualitySettingsComponent::~QualitySettingsComponent()
{
    realtimeButton.removeListener (this);
    offlineButton.removeListener (this);
}

void QualitySettingsComponent::buttonClicked (juce::Button* button)
{
    // Clicks from any other button are not this page's business.
    if (button != &realtimeButton && button != &offlineButton)
        return;

    const bool realtime = button == &realtimeButton;
    // Set without notification after the button's own toggle, so clicking the open heading again
    // keeps it open instead of closing it.
    realtimeButton.setToggleState (realtime, juce::dontSendNotification);
    offlineButton.setToggleState (! realtime, juce::dontSendNotification);
    realtimeChoices.setVisible (realtime);
    offlineChoices.setVisible (! realtime);
    // Called directly: the layout depends on which heading is on, not on a size change.
    resized();
}

void QualitySettingsComponent::resized()
{
    // A 1 px inset on each side keeps the parts inside the page's black border.
    const int w = juce::jmax (0, getWidth() - 2);
    realtimeButton.setBounds (1, 1, w, 24);
    realtimeChoices.setBounds (1, 24, w, realtimeChoices.getHeight());

    if (realtimeButton.getToggleState())
    {
        // With a 100 px list, the real-time list spans 24..124 and the offline heading lands at
        // 124.
        offlineButton.setBounds (1, realtimeChoices.getBottom(), w, 24);
    }
    else
    {
        offlineButton.setBounds (1, 24, w, 24);
        // The offline list takes the real-time list's height, matching the page height set in the
        // constructor.
        offlineChoices.setBounds (1, offlineButton.getBottom(), w, realtimeChoices.getHeight());
    }
}
