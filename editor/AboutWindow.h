#pragma once

#include "editor/CreditsText.h"
#include "widgets/ComponentRow.h"
#include "widgets/WindowComponent.h"

class BasePlugin;

/** The about box: the plug-in's logo, its web address as a link, its format, architecture and
    version, the scrolling credits when the plug-in has any, and a "Close" button. It is shown
    over a dimmed editor; the editor that opened it removes it when told it closed. */
class AboutWindow : public WindowComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user pressed "Close"; the listener may delete the window. */
        virtual void aboutWindowClosed (AboutWindow*) {}
    };

    explicit AboutWindow (BasePlugin& plugin);
    ~AboutWindow() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Hides the button row; the central area then reaches the bottom of the content. */
    void hideButtons();

    juce::Rectangle<int> getCentralArea() const noexcept { return centralArea; }
    juce::Rectangle<int> getRightColumnArea() const noexcept { return rightColumnArea; }
    /** Where the format text and the version text are drawn (the version's box ends 8 pixels
        left of the format text, so a long version is cut and never overlaps it). */
    juce::Rectangle<float> getFormatTextArea() const;
    juce::Rectangle<float> getVersionTextArea() const;
    juce::String getFormatText() const;

    const CreditsText& getCredits() const noexcept { return credits; }
    juce::Button& getCloseButton() noexcept { return closeButton; }
    juce::HyperlinkButton& getWebLink() noexcept { return webLink; }

    bool dimsBackground() const override { return true; }
    void buttonClicked (juce::Button*) override;
    /** Escape closes the box as "Close" does. */
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The address's font: the product's own, as every other text. */
    static juce::Font getAddressFont();

private:
    juce::Font getInfoFont() const;
    void notifyClosed();

    BasePlugin& plugin;
    ComponentRow buttonRow;
    juce::TextButton closeButton { "Close" };
    juce::HyperlinkButton webLink;
    CreditsText credits;
    juce::Rectangle<int> rightColumnArea, centralArea;
    bool buttonsHidden = false;
    juce::Image logoImage;
    juce::DrawableImage logo;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AboutWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
