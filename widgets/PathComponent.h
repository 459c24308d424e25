#pragma once

#include "widgets/FileChooserWindow.h"
#include "widgets/InheritedLookAndFeel.h"

/** A file path field with a "Browse" button. A path too long for the field is cut and ends in a
    faint "[...]". */
class PathComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    /** Hears of the path changing. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void pathChanged (PathComponent*) {}
    };

    PathComponent();
    ~PathComponent() override;

    /** Shows the file; only another file (as the file system tells files apart) notifies. */
    void setFile (const juce::File& file, bool notify);
    const juce::File& getFile() const noexcept { return file; }

    /** The wildcard pattern the file chooser offers. */
    void setPattern (const juce::String& newPattern) { pattern = newPattern; }
    void setChooserTitle (const juce::String& title) { chooserTitle = title; }
    void setInitialFile (const juce::File& f) { initialFile = f; }

    void addListener (Listener*);
    void removeListener (Listener*);

    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    /** The chooser "Browse" opened last, or null. */
    FileChooserWindow* getChooser() const noexcept { return chooser.get(); }
    juce::Rectangle<int> getBoxArea() const noexcept { return boxArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    bool isPathCut() const noexcept { return textWidth > boxArea.getWidth() - 8; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;

private:
    InheritedLookAndFeel look;
    int gap = 6, textWidth = 0, ellipsisWidth = 0;
    juce::String chooserTitle;
    juce::File initialFile;
    juce::String pattern;
    juce::File file;
    juce::TextButton browseButton { "Browse" };
    juce::Font font;
    juce::Rectangle<int> boxArea, textArea;
    juce::String ellipsis { "[...]" };
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<FileChooserWindow> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathComponent)
};
