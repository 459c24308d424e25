/*
 * Lays out two labelled quality choices side by side. Each label and its combo sit in their own
 * horizontal row, and both rows sit in one outer row centred in the component. Nothing is shown
 * until setParameters builds the widgets; after that, resized and the look-change handlers refit
 * the labels and lay out the rows again.
 */
#include "editor/DefaultSettingsComponent.h"

#include "core/parameters/EnumParameter.h"

namespace
{
std::unique_ptr<ComponentRow> makeRow (int alignment, int spacing)
{
    auto row = std::make_unique<ComponentRow>();
    row->setOrientation (ComponentRow::horizontal);
    row->setAlignment (alignment);
    row->setSpacing (spacing);
    return row;
}

std::unique_ptr<HardLabel> makeLabel (const juce::String& text)
{
    auto label = std::make_unique<HardLabel> (juce::String(), text);
    label->setBorderSize ({ 0, 0, 0, 0 });
    label->setJustificationType (juce::Justification::centredRight);
    return label;
}
}

DefaultSettingsComponent::DefaultSettingsComponent()
{
    setSize (0, 20);
}

DefaultSettingsComponent::~DefaultSettingsComponent()
{
    // The rows hold their children by pointer only; they go first.
    innerRow.reset();
    realtimeRow.reset();
    offlineRow.reset();
}

void DefaultSettingsComponent::setParameters (EnumParameter* realtime, EnumParameter* offline)
{
    // The old rows are dropped before the labels and combos they show are replaced, so a second
    // call never leaves a row pointing at a deleted child.
    innerRow.reset();
    realtimeRow.reset();
    offlineRow.reset();

    realtimeLabel = makeLabel ("Real-time");
    offlineLabel = makeLabel ("Offline");
    realtimeCombo = std::make_unique<ComboBoxButton>();
    offlineCombo = std::make_unique<ComboBoxButton>();
    realtimeCombo->setSize (150, 20);
    offlineCombo->setSize (150, 20);

    realtimeRow = makeRow (ComponentRow::alignCentre, 6);
    offlineRow = makeRow (ComponentRow::alignCentre, 6);
    // The outer row puts 20 pixels between the two choices, while each inner row puts 6 between
    // its label and its combo.
    innerRow = makeRow (ComponentRow::alignStart, 20);

    realtimeLabel->changeWidthToFitText (20);
    offlineLabel->changeWidthToFitText (20);
    realtimeRow->addAndMakeVisible (*realtimeLabel);
    realtimeRow->addAndMakeVisible (*realtimeCombo);
    offlineRow->addAndMakeVisible (*offlineLabel);
    offlineRow->addAndMakeVisible (*offlineCombo);
    innerRow->addAndMakeVisible (*realtimeRow);
    innerRow->addAndMakeVisible (*offlineRow);
    addAndMakeVisible (*innerRow);

    realtimeCombo->setParameter (realtime);
    offlineCombo->setParameter (offline);
    resized();
}

void DefaultSettingsComponent::resized()
{
    // Before setParameters has run there are no widgets, so there is nothing to lay out.
    if (innerRow == nullptr)
        return;

    // Label widths are refitted on every layout because the font that measures them follows the
    // current look.
    realtimeLabel->changeWidthToFitText (20);
    offlineLabel->changeWidthToFitText (20);
    realtimeRow->layout();
    offlineRow->layout();
    innerRow->layout();
    innerRow->setCentrePosition (getLocalBounds().getCentre());
}

void DefaultSettingsComponent::lookAndFeelChanged()
{
    look.changed (*this);
    resized();
}

void DefaultSettingsComponent::parentHierarchyChanged()
{
    // Unlike lookAndFeelChanged, this lays the rows out again only when the inherited look reports
    // a change.
    if (look.changed (*this))
        resized();
}
