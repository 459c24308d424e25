#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/PanelLookAndFeelMethods.h"

/** A titled panel that opens and closes over one page: a header with the title and an arrow,
    and below it the page, shown only while the panel is open. A press anywhere on the header
    toggles it. The options window stacks them (`OptionsWindow::Panel`).
*/
class PanelComponent : public juce::Component,
                       public juce::Button::Listener
{
public:
    using LookAndFeelMethods = PanelLookAndFeelMethods;

    /** Hears of the panel opening or closing. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void panelExpandedChanged (PanelComponent*) {}
    };

    /** Colour ids of the header. */
    enum ColourIds
    {
        headerBackgroundColourId = 0x0f006000,
        headerTextColourId = 0x0f006001
    };

    static constexpr int headerHeight = 24;
    /** Space around the page inside an open panel. */
    static constexpr int contentTop = 10, contentLeft = 6, contentBottom = 15, contentRight = 6;

    /** The page is not owned. */
    PanelComponent (const juce::String& title, juce::Component* content);
    ~PanelComponent() override;

    /** Shows or hides the page and sets the height to match; with notify, the listeners hear of it. */
    void setExpanded (bool expanded, bool notify);
    bool isExpanded() const noexcept { return content != nullptr && content->isVisible(); }

    const juce::String& getTitle() const noexcept { return title; }
    juce::Component* getContent() const noexcept { return content; }
    juce::Component& getHeader() noexcept { return header; }
    juce::DrawableButton& getArrowButton() noexcept { return arrowButton; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void buttonClicked (juce::Button*) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    class HeaderComponent : public juce::Component
    {
    public:
        explicit HeaderComponent (PanelComponent& owner) : panel (owner) {}
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        PanelComponent& panel;
    };

    juce::String title;
    juce::Component* content;
    juce::DrawableButton arrowButton { {}, juce::DrawableButton::ImageFitted };
    HeaderComponent header { *this };
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComponent)
};
