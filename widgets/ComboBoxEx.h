#pragma once

#include "widgets/DefaultLookAndFeel.h"
#include "core/binding/ParameterController.h"
#include "widgets/ComboBoxMenus.h"

/** A choice box drawn by itself whose list is a PopupMenuEx shown inside the editor. It shows the
    item whose id is the selected index and keeps that index and a bound integer parameter in step. */
class ComboBoxEx : public juce::Component,
                   public PopupMenuEx::Listener,
                   public ParameterController
{
public:
    /** Hears of the selection changing. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void comboBoxExChanged (ComboBoxEx*) {}
    };

    ComboBoxEx();
    ~ComboBoxEx() override;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    /** Selects the item with that id and writes it to the parameter; with notify, tells the listeners. */
    void setSelectedIndex (int index, bool notify);

    /** Copies the menu into the control's own menu; with skipWhenSameTitle a menu of the same,
        non-empty title is taken as the one already shown. */
    void setMenu (const PopupMenuEx& menu, bool skipWhenSameTitle);
    /** A menu to use instead of the own one; not owned; null for the own menu. */
    void setExternalMenu (PopupMenuEx* menu);

    PopupMenuEx& getOwnMenu() noexcept { return menus.getOwnMenu(); }
    PopupMenuEx& getActiveMenu() noexcept { return menus.getActiveMenu(); }

    const juce::String& getShownText() const noexcept { return shownText; }
    const juce::Font& getFont() const noexcept { return font; }
    bool isOpen() const noexcept { return open; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void parameterValueChanged (Parameter*) override;
    void popupMenuItemChosen (PopupMenuEx* menu, int id, bool wasTicked) override;
    void popupMenuDismissed (PopupMenuEx* menu) override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateText();
    void closed();

    int selectedIndex = -1;
    bool open = false;
    juce::String shownText;
    juce::Font font = DefaultLookAndFeel::getDefaultFont().withHeight (13.0f);
    juce::Path arrow;
    ComboBoxMenus menus { *this };
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxEx)
};
