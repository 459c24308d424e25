#include "editor/BasePluginEditor.h"

BasePluginEditor::BasePluginEditor (BasePlugin& owner, bool canSelectSkins)
    : processor (owner),
      skinsSelectable (canSelectSkins)
{
    setOpaque (true);
    setSize (defaultWidth, defaultHeight);
}

BasePluginEditor::~BasePluginEditor()
{
    stopTimer();
}

void BasePluginEditor::initialise()
{
}

void BasePluginEditor::editorShown()
{
    shownOnce = true;
}

void BasePluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void BasePluginEditor::timerCallback()
{
    periodicUpdate (isVisible());
}
