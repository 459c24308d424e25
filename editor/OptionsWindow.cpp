/*
 * A scrolling window of stacked panels. OptionsWindow puts a PanelContainer inside a vertical-only
 * viewport. The container lays its panels out in a column and closes every other panel when one
 * reports a change. A panel's height change reaches the container through childBoundsChanged,
 * which restacks the panels and resizes the container so the scroll range follows.
 */
#include "editor/OptionsWindow.h"

OptionsWindow::LookAndFeel::LookAndFeel()
{
    setColour (windowBackgroundColourId, juce::Colour (0xffbbbbbb));
    setColour (panelHeaderBackgroundColourId, juce::Colour (0xff737373));
    setColour (panelHeaderTextColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd0d0d0));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff282828));
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff282828));
    setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xffd0d0d0));
    setColour (juce::DrawableButton::textColourId, juce::Colour (0xff282828));
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::white);
    setColour (juce::DrawableButton::textColourOnId, juce::Colour (0xff282828));
}

//==============================================================================
OptionsWindow::PanelContainer::~PanelContainer()
{
    // Panels are removed from the end; OwnedArray deletes each one as it goes.
    for (int i = panels.size(); --i >= 0;)
        panels.remove (i);
}

OptionsWindow::Panel* OptionsWindow::PanelContainer::addPanel (const juce::String& title, juce::Component* page)
{
    auto* panel = panels.add (new Panel (title, page));
    panel->addListener (this);
    // A new panel takes the container's width and keeps its own height, which is the header alone
    // because it starts closed.
    panel->setSize (getWidth(), panel->getHeight());
    addAndMakeVisible (panel);
    restack();
    return panel;
}

void OptionsWindow::PanelContainer::panelExpandedChanged (Panel* changed)
{
    // The others close without notifying, so this never recurses. Their shrinking still comes back
    // as childBoundsChanged and causes a restack.
    for (auto* panel : panels)
        if (panel != changed)
            panel->setExpanded (false, false);
}

void OptionsWindow::PanelContainer::restack()
{
    // Moving panels and resizing the container inside restack call childBoundsChanged again; the
    // flag turns those nested calls into no-ops.
    if (restacking)
        return;

    const juce::ScopedValueSetter<bool> guard (restacking, true);
    int y = 0, bottom = 0;

    for (auto* panel : panels)
    {
        panel->setTopLeftPosition (0, y);
        bottom = panel->getBottom();
        // There is a one-pixel gap between panels. Two closed 24-high panels sit at y 0 and y 25,
        // and the container ends at 49.
        y = bottom + 1;
    }

    // The height is the last panel's bottom, or 0 with no panels, so the viewport scrolls exactly
    // over the stack.
    setSize (getWidth(), bottom);
}

void OptionsWindow::PanelContainer::resized()
{
    for (auto* panel : panels)
        panel->setSize (getWidth(), panel->getHeight());
}

void OptionsWindow::PanelContainer::childBoundsChanged (juce::Component*)
{
    restack();
}

//==============================================================================
OptionsWindow::OptionsWindow()
{
    setLookAndFeel (&lookAndFeel);
    setContentBorder ({ 0, 0, 0, 0 });
    // The viewport does not own the container, which is a member; the destructor detaches it
    // before members are destroyed.
    viewport.setViewedComponent (&panelContainer, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
}

OptionsWindow::~OptionsWindow()
{
    viewport.setViewedComponent (nullptr, false);
    setLookAndFeel (nullptr);
}

OptionsWindow::Panel* OptionsWindow::addPanel (const juce::String& title, juce::Component* page)
{
    auto* panel = panelContainer.addPanel (title, page);
    resized();
    return panel;
}

void OptionsWindow::resized()
{
    WindowComponent::resized();
    viewport.setBounds (getContentBounds());
    // The container fills the viewport's width minus any scrollbar, while its stacked height stays
    // its own.
    panelContainer.setSize (viewport.getMaximumVisibleWidth(), panelContainer.getHeight());
}
