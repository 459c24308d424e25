#pragma once

#include "editor/PanelComponent.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/WindowComponent.h"

/** The editor's "Default Settings" window: a scrolling stack of titled panels, one page each, of
    which only one is open at a time. The pages belong to the editor. */
class OptionsWindow : public WindowComponent
{
public:
    using Panel = PanelComponent;

    /** The window's own palette over the editor's look. */
    class LookAndFeel : public DefaultLookAndFeel
    {
    public:
        LookAndFeel();
    };

    /** Stacks its panels top to bottom, one pixel apart, and closes the others when one opens. */
    class PanelContainer : public juce::Component,
                           public Panel::Listener
    {
    public:
        PanelContainer() = default;
        ~PanelContainer() override;

        Panel* addPanel (const juce::String& title, juce::Component* page);
        int getNumPanels() const noexcept { return panels.size(); }
        Panel* getPanel (int index) const noexcept { return panels[index]; }

        void panelExpandedChanged (Panel*) override;
        void resized() override;
        void childBoundsChanged (juce::Component*) override;

    private:
        void restack();

        juce::OwnedArray<Panel> panels;
        bool restacking = false;
    };

    OptionsWindow();
    ~OptionsWindow() override;

    /** Appends a panel over the page (not owned) and lays the window out again. */
    Panel* addPanel (const juce::String& title, juce::Component* page);

    PanelContainer& getPanelContainer() noexcept { return panelContainer; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    bool dimsBackground() const override { return true; }
    void resized() override;

private:
    PanelContainer panelContainer;
    juce::Viewport viewport;
    LookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsWindow)
};
