#pragma once

#include "core/binding/ParameterController.h"
#include <juce_gui_basics/juce_gui_basics.h>

class EnumParameter;

/** A column of radio text buttons, one per item of an enumerated parameter, bound to it. */
class RadioTextButtons : public juce::Component,
                         public ParameterController,
                         public juce::Button::Listener
{
public:
    /** Hears of clicks and of changes of the selection; both empty by default. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void radioTextButtonsClicked (RadioTextButtons*) {}
        virtual void radioTextButtonsChanged (RadioTextButtons*) {}
    };

    /** One button per value name of the parameter, which is then bound; none without a parameter. */
    explicit RadioTextButtons (EnumParameter* parameter = nullptr);
    ~RadioTextButtons() override;

    /** The position of the first toggled button, or -1. */
    int getSelectedIndex() const;

    /** Toggles the button at index alone, writes the index to the parameter and, with notify,
        tells the listeners; nothing when it is already selected. */
    void setSelectedIndex (int index, bool notify);

    /** The frame inside which the buttons are stacked; the height follows it. */
    void setBorder (juce::BorderSize<int> newBorder);
    juce::BorderSize<int> getBorder() const noexcept { return border; }

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void buttonClicked (juce::Button*) override;
    void parameterValueChanged (Parameter*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateHeight();

    juce::OwnedArray<juce::TextButton> buttons;
    juce::ListenerList<Listener> listeners;
    juce::BorderSize<int> border { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioTextButtons)
};
