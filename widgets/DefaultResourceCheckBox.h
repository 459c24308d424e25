#pragma once

#include "widgets/CheckBox_V2.h"
#include "widgets/InheritedLookAndFeel.h"
#include "widgets/PathComponent.h"

/** A check box that enables a file path: unticked means "use the default" and clears the path. */
class DefaultResourceCheckBox : public juce::Component,
                                public PathComponent::Listener,
                                public juce::Button::Listener
{
public:
    /** Hears of the tick or the file changing. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void resourceCheckBoxChanged (DefaultResourceCheckBox*) {}
    };

    explicit DefaultResourceCheckBox (const juce::String& text = {});
    ~DefaultResourceCheckBox() override;

    /** Ticks the box exactly when the file is not the empty File and shows the file; with notify,
        tells the listeners. */
    void setFile (const juce::File& file, bool notify);
    const juce::File& getFile() const noexcept { return path.getFile(); }
    bool isTicked() const noexcept { return box.isChecked(); }

    CheckBox_V2& getCheckBox() noexcept { return box; }
    PathComponent& getPathComponent() noexcept { return path; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void buttonClicked (juce::Button*) override;
    void pathChanged (PathComponent*) override;
    void resized() override;

    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    InheritedLookAndFeel look;
    void update();
    void notifyListeners();

    juce::ListenerList<Listener> listeners;
    PathComponent path;
    CheckBox_V2 box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultResourceCheckBox)
};
