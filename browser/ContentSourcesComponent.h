#pragma once

#include "browser/HeaderComponent.h"
#include "widgets/TextButtonWithIcon.h"
#include "widgets/InheritedLookAndFeel.h"

class ContentBrowser;
class ContentSource;

/**
    The CONTENT panel on the left of the browser: one toggle per content source. Toggling a source
    selects it (and so makes it active); with none toggled the browser shows every source.
*/
class ContentSourcesComponent : public juce::Component,
                                public juce::Button::Listener
{
public:
    explicit ContentSourcesComponent (ContentBrowser& browser);
    ~ContentSourcesComponent() override;

    /** Adds a toggle for the source, on when the source is selected. */
    void addSource (ContentSource* source);
    /** Drops the source's toggle (the source is going away). */
    void removeSource (ContentSource* source);

    /** While editing only the user source shows as on; otherwise each source's own selected flag. */
    void updateButtonStates (bool editing);
    void setButtonsEnabled (bool shouldBeEnabled);

    juce::DrawableButton& getExpandButton() noexcept   { return expandButton; }
    HeaderComponent& getHeader() noexcept              { return header; }
    int getNumSources() const noexcept                 { return sources.size(); }
    TextButtonWithIcon* getSourceButton (int index) const noexcept { return buttons[index]; }

    void buttonClicked (juce::Button*) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    InheritedLookAndFeel look;
    ContentBrowser& browser;
    juce::DrawableButton expandButton { "Expand / Collapse", juce::DrawableButton::ImageFitted };
    HeaderComponent header { "CONTENT", &expandButton };
    juce::Array<ContentSource*> sources;
    juce::OwnedArray<TextButtonWithIcon> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentSourcesComponent)
};
