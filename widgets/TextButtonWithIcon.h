#pragma once

#include "core/binding/ParameterController.h"
#include "widgets/InheritedLookAndFeel.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A text button with an icon on its left or right, optionally bound to a boolean parameter.
    The icon is kept in six colourings (off, on, each under the mouse and disabled) taken from
    the button's text colours. */
class TextButtonWithIcon : public juce::TextButton,
                           public ParameterController
{
public:
    enum IconSide { iconOnLeft = 0, iconOnRight = 1 };

    explicit TextButtonWithIcon (const juce::String& name = {});
    ~TextButtonWithIcon() override;

    /** Takes copies of the drawable (black parts are recoloured). */
    void setIcon (const juce::Drawable& icon);
    void setText (const juce::String& text, bool fitWidth);

    /** Width for icon, gap and text; a negative height keeps the current one. */
    void changeWidthToFitText (int height);
    /** Where the text goes: the button beside its icon. */
    juce::Rectangle<int> getTextArea() const;

    void setIconBorder (juce::BorderSize<int> newBorder);
    void setIconSide (int side);

    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Drawable* getShownIcon() const noexcept { return shownIcon; }

    void parameterValueChanged (Parameter*) override;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    using juce::Button::clicked;
    void clicked() override;
    void buttonStateChanged() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;

private:
    InheritedLookAndFeel look;
    enum Slot { off, on, offOver, onOver, offDisabled, onDisabled, numSlots };

    void makeIcons();
    void chooseIcon();
    int iconSize() const;

    int iconSide = iconOnLeft;
    juce::BorderSize<int> iconBorder { 1, 2, 1, 1 };
    std::unique_ptr<juce::Drawable> original;
    std::unique_ptr<juce::Drawable> icons[numSlots];
    juce::Drawable* shownIcon = nullptr;
    juce::Rectangle<int> iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonWithIcon)
};
