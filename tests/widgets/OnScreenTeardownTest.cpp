/*
 * Puts one of each widget on an on-screen desktop in its live state: an open window, a combo box
 * with its menu and a sub-menu open, a focused text field, and controls bound to a parameter. All
 * of them are then deleted while still showing. After the message loop has run, the desktop must
 * hold no children, so every overlay and menu window they put there has gone with them.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "core/parameters/EnumParameter.h"
#include "widgets/ComboBoxButton.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/DefaultResourceCheckBox.h"
#include "widgets/ModalTextEditor.h"
#include "widgets/RadioTextButtons.h"
#include "widgets/WindowComponent.h"

using namespace valtrune::test;
using namespace juce;

// What the editor holds may go while it is open in the host: nothing may be laid out, focused or
// told about after its parts are gone.
TEST (OnScreenTeardown, OpenMenusWindowsAndFieldsDeletedWhileShowing)
{
    ScopedDefaultLookAndFeel look;
    OnScreenTestDesktop desktop { 600, 400 };
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Low");

    auto window = std::make_unique<WindowComponent>();
    window->setTitle ("Options");
    window->setWindowSize (200, 100);
    desktop.addChildComponent (*window);
    window->show();

    PopupMenuEx sizes;
    sizes.addItem (10, "Small");
    sizes.addItem (11, "Large");
    PopupMenuEx menu;
    menu.addItem (0, "Low");
    menu.addSubMenu ("Size", sizes);

    auto combo = std::make_unique<ComboBoxEx>();
    combo->setMenu (menu, false);
    combo->addParameter (&quality);
    combo->setBounds (10, 10, 120, 20);
    desktop.addAndMakeVisible (*combo);

    auto button = std::make_unique<ComboBoxButton>();
    button->setParameter (&quality);
    button->setBounds (10, 40, 120, 20);
    desktop.addAndMakeVisible (*button);

    auto radio = std::make_unique<RadioTextButtons> (&quality);
    radio->setBounds (10, 70, 120, radio->getHeight());
    desktop.addAndMakeVisible (*radio);

    auto resource = std::make_unique<DefaultResourceCheckBox> ("MIDI CC map");
    resource->setBounds (10, 140, 300, 20);
    desktop.addAndMakeVisible (*resource);

    auto field = std::make_unique<ModalTextEditor> ("Field");
    field->setBounds (10, 170, 120, 20);
    desktop.addAndMakeVisible (*field);
    field->grabKeyboardFocus();

    // Pressing the combo opens its own menu on the desktop; the menu component is then asked for a
    // second window for the "Size" sub-menu at item index 1.
    combo->mouseDown (mouseAt (*combo, { 5, 5 }));
    auto* open = combo->getOwnMenu().getComponent();
    ASSERT_NE (open, nullptr);
    ASSERT_TRUE (open->isShowing());
    open->openMenu (combo->getOwnMenu().getItem (1)->subMenu.get(), { 0, 0, 10, 16 }, PopupMenuEx::besideAnchor, true);
    ASSERT_EQ (open->getNumWindows(), 2);

    // The field goes first, while it still holds the keyboard focus.
    field.reset();
    combo.reset();
    button.reset();
    radio.reset();
    resource.reset();
    window.reset();
    // Lets anything posted during the deletions run before the desktop is checked.
    runMessageLoopFor (50);

    EXPECT_EQ (desktop.getNumChildComponents(), 0);
}
