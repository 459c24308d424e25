// Renders the widget toolkit into one PNG for people to look at: a window, an alert of each kind,
// an open menu with a sub-menu, and the buttons and combo boxes in their states.
//
//   valtrune_gallery [output.png]

#include "core/parameters/EnumParameter.h"
#include "widgets/AlertWindow.h"
#include "widgets/CheckBox_V2.h"
#include "widgets/ComboBoxButton.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/DefaultResourceCheckBox.h"
#include "widgets/InputTextWindow.h"
#include "widgets/RadioTextButtons.h"
#include "widgets/ReplaceAlertWindow.h"
#include "widgets/TextButtonWithIcon.h"
#include "widgets/TextToggleButton.h"
#include "widgets/ToolbarDrawableButton.h"

using namespace juce;

namespace
{
/** One framed area of the gallery, standing in for the editor that modal components cover. */
struct Panel : public Component,
               public ModalComponent::Desktop
{
    // Whatever bounds the constructor gets, place() overwrites them, which is why every call
    // passes {}. The background defaults to the editor's colour, and one panel passes a lighter
    // colour for dark widgets.
    Panel (const String& captionToShow, Rectangle<int> bounds, Colour backgroundToUse = Colour (0xff3a3f45))
        : caption (captionToShow), background (backgroundToUse)
    {
        setBounds (bounds);
    }

    // The panel reports its own bounds in its own coordinates as its ModalComponent::Desktop area,
    // so an alert given this panel is laid out inside it.
    Rectangle<int> getDesktopArea() override { return getLocalBounds(); }

    // The caption sits in a 14 px strip 16 px above the bottom edge, inset 6 px at each side. For
    // a 260 px panel it spans y 244 to 258.
    void paint (Graphics& g) override
    {
        g.fillAll (background);
        g.setColour (Colours::white.withAlpha (0.6f));
        g.setFont (DefaultLookAndFeel::getDefaultFont().withHeight (12.0f));
        g.drawText (caption, 6, getHeight() - 16, getWidth() - 12, 14, Justification::bottomLeft, false);
    }

    // Read only by paint; never changed after construction.
    String caption;
    Colour background;
};

// Every alert result is ignored, because the gallery only draws the alerts and never answers them.
struct NoCaller : public Zor::AlertWindow::Caller
{
    void alertWindowResult (Zor::AlertWindow*, int) override {}
};

// Hands ownership to store, sets the bounds and shows the component in parent. It returns the new
// component as its own type, so callers can chain setters on it.
template <typename ComponentType>
ComponentType& place (OwnedArray<Component>& store, Component& parent, ComponentType* c, Rectangle<int> bounds)
{
    store.add (c);
    c->setBounds (bounds);
    parent.addAndMakeVisible (c);
    return *c;
}

// Lets posted messages, timers and asynchronous repaints run for ms milliseconds before the next
// step.
void spin (int ms)
{
    MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
}

int main (int argc, char** argv)
{
    // The initialiser wraps the whole inner block, so every component and the look are destroyed
    // while JUCE is still running.
    ScopedJuceInitialiser_GUI juceInit;
    {
        // The look goes on the root, as the editor sets it on itself: a host never makes it the
        // default of its process.
        DefaultLookAndFeel look;

        // A relative argument is resolved against the working directory. With no argument, the
        // output is gallery.png there.
        const File output = File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "gallery.png");

        // The root paints nothing itself. It only carries the look to every panel and widget below
        // it.
        Component root;
        root.setLookAndFeel (&look);
        root.setSize (1240, 900);
        // keep owns every component made with place(). Its explicit clear near the end deletes
        // them while the parameters, menus and icon declared after it are still alive.
        OwnedArray<Component> keep;
        NoCaller caller;

        // Windows and alerts, each centred on its own panel.
        auto& windowPanel = place (keep, root, new Panel ("WindowComponent (square) and rounded", {}), { 10, 10, 400, 260 });
        auto& window = place (keep, windowPanel, new WindowComponent(), {});
        window.setTitle ("Options");
        window.setWindowSize (220, 120);
        window.show();

        auto& rounded = place (keep, root, new Panel ("WindowComponent, rounded, no title icon", {}), { 420, 10, 400, 260 });
        auto& roundWindow = place (keep, rounded, new WindowComponent(), {});
        roundWindow.setStyle (WindowComponent::roundedStyle);
        roundWindow.setIcon (nullptr);
        roundWindow.setTitle ("Content browser");
        roundWindow.setWindowSize (240, 120);
        roundWindow.show();

        auto& okPanel = place (keep, root, new Panel ("Alert: OK", {}), { 830, 10, 400, 260 });
        // The alert, input and replace calls each return a handle that is kept until the end and
        // reset before keep is cleared.
        auto ok = Zor::AlertWindow::showOk (&caller, "Preset saved", "The preset was saved.", &okPanel);

        auto& yesNoPanel = place (keep, root, new Panel ("Alert: Yes / No", {}), { 10, 280, 350, 260 });
        auto yesNo = Zor::AlertWindow::showYesNo (&caller, "Preset changed",
                                                  "Parameters were changed. Load the next preset?", &yesNoPanel);

        auto& inputPanel = place (keep, root, new Panel ("Input text window", {}), { 370, 280, 330, 260 });
        auto input = Zor::InputTextWindow::show (&caller, "Save preset", "Please enter a name", "Crunchy Lead", &inputPanel);

        auto& replacePanel = place (keep, root, new Panel ("Replace alert", {}), { 710, 280, 520, 260 });
        auto replace = Zor::ReplaceAlertWindow::show (&caller, "Import", "Hot Rod", "Hot Rod 2", &replacePanel);

        // An open menu with a sub-menu.
        auto& menuPanel = place (keep, root, new Panel ("PopupMenuEx with an open sub-menu", {}), { 10, 550, 400, 340 });
        // The menu's combo box is named so that it can be told apart from the other combo boxes.
        auto& menuCombo = place (keep, menuPanel, new ComboBoxEx(), { 20, 20, 160, 20 });
        menuCombo.setName ("MenuCombo");
        PopupMenuEx skins, sizes;
        sizes.addItem (10, "Small");
        sizes.addItem (11, "Medium", true);
        sizes.addItem (12, "Large (disabled)", false, false);
        skins.addItem (1, "Default skin");
        skins.addItem (2, "Dark skin");
        skins.addSubMenu ("Size", sizes, 3);
        skins.addItem (4, "Unavailable", false, false);
        // The skins menu holds, in order: two items, the Size sub-menu with id 3, and a disabled
        // item.
        menuCombo.setMenu (skins, false);
        menuCombo.setSelectedIndex (2, false);
        // A synthetic left press with one click, at position zero and full pressure, opens the
        // combo box's own menu just as a real click would.
        menuCombo.mouseDown ({ Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               &menuCombo, &menuCombo, Time(), {}, Time(), 1, false });
        // If the press opened no menu, the hover is skipped and the picture shows only the closed
        // combo box.
        if (auto* component = menuCombo.getOwnMenu().getComponent())
        {
            auto* w = component->getWindow (0);
            // 6 + 16 × 2 + 8 = 46 counts a 6 px top, two 16 px rows and 8 px more, which is the
            // middle of a third 16 px row. The third entry of the skins menu is the Size sub-menu.
            const Point<float> overSize (20.0f, 6.0f + 16.0f * 2 + 8.0f);
            w->mouseMove ({ Desktop::getInstance().getMainMouseSource(), overSize, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            w, w, Time(), overSize, Time(), 0, false });
            // 250 ms gives the hover time to open the sub-menu before anything is painted.
            spin (250);
        }

        // Buttons and combo boxes in their states.
        auto& buttons = place (keep, root, new Panel ("Buttons and combo boxes", {}, Colour (0xffc5c5c5)), { 420, 550, 810, 340 });
        int y = 12;
        // row() returns the current top and moves y down by the row's height plus an 8 px gap.
        // Starting at 12: row() gives 12, row(20) 42, row(24) 70, row(20) 102, row(60) 130,
        // row(20) 198.
        const auto row = [&y] (int h = 22) { const int top = y; y += h + 8; return top; };

        int r = row();
        place (keep, buttons, new TextButton ("Normal"), { 12, r, 90, 22 });
        place (keep, buttons, new TextButton ("Toggled"), { 110, r, 90, 22 }).setToggleState (true, dontSendNotification);
        place (keep, buttons, new TextButton ("Disabled"), { 208, r, 90, 22 }).setEnabled (false);
        auto& focusless = place (keep, buttons, new TextButton ("Clear"), { 306, r, 90, 22 });
        // A transparent fill with black text shows a button with no body against the light panel.
        focusless.setColour (TextButton::buttonColourId, Colours::transparentBlack);
        focusless.setColour (TextButton::textColourOffId, Colours::black);

        r = row (20);
        place (keep, buttons, new CheckBox_V2 ("Unticked"), { 12, r, 120, 20 });
        place (keep, buttons, new CheckBox_V2 ("Ticked"), { 140, r, 120, 20 }).setChecked (true, dontSendNotification);
        auto& disabledBox = place (keep, buttons, new CheckBox_V2 ("Ticked, disabled"), { 268, r, 160, 20 });
        disabledBox.setChecked (true, dontSendNotification);
        disabledBox.setEnabled (false);

        r = row (24);
        auto& toolAdd = place (keep, buttons, new ToolbarDrawableButton ("Add Row", DefaultLookAndFeel::addRowIcon), { 12, r, 24, 24 });
        toolAdd.setClickingTogglesState (true);
        place (keep, buttons, new ToolbarDrawableButton ("Delete Row", DefaultLookAndFeel::deleteRowIcon), { 42, r, 24, 24 });
        place (keep, buttons, new ToolbarDrawableButton ("Move Up", DefaultLookAndFeel::moveUpIcon), { 72, r, 24, 24 });
        place (keep, buttons, new ToolbarDrawableButton ("Move Down", DefaultLookAndFeel::moveDownIcon), { 102, r, 24, 24 });
        // The icon is declared after keep, so it outlives both buttons that use it: keep is
        // cleared explicitly before this scope ends.
        auto icon = DefaultLookAndFeel::getIconDrawable (DefaultLookAndFeel::moveUpIcon);
        auto& withIcon = place (keep, buttons, new TextButtonWithIcon(), { 140, r, 100, 24 });
        withIcon.setIcon (*icon);
        withIcon.setText ("Go up", true);
        auto& withIconOn = place (keep, buttons, new TextButtonWithIcon(), { 260, r, 100, 24 });
        withIconOn.setIcon (*icon);
        withIconOn.setText ("Toggled", true);
        withIconOn.setToggleState (true, dontSendNotification);
        auto& toggleText = place (keep, buttons, new TextToggleButton ("Edit mode: on", "Edit mode: off"), { 400, r, 140, 24 });
        toggleText.setToggleState (true, dontSendNotification);

        r = row (20);
        auto& comboEx = place (keep, buttons, new ComboBoxEx(), { 12, r, 150, 20 });
        PopupMenuEx modes;
        modes.addItem (0, "Stereo");
        modes.addItem (1, "Mono");
        comboEx.setMenu (modes, false);
        comboEx.setSelectedIndex (1, false);
        place (keep, buttons, new ComboBoxEx(), { 170, r, 150, 20 }); // nothing selected: italic dashes

        // quality and placement outlive the widgets bound to them, because those widgets are
        // deleted by keep.clear() before the scope closes.
        EnumParameter quality (100002, "Real-time quality", "Normal;High;Ultra", "High");
        auto& comboButton = place (keep, buttons, new ComboBoxButton(), { 340, r, 150, 20 });
        comboButton.setParameter (&quality);

        r = row (60);
        EnumParameter placement (5, "Placement", "Docked;Windowed;Hidden", "Windowed");
        auto& radio = place (keep, buttons, new RadioTextButtons (&placement), { 12, r, 120, 60 });
        radio.setBorder ({ 1, 1, 1, 1 });

        auto& label = place (keep, buttons, new HardLabel ("Label", "Hard label, cut at its edge without an ellipsis"), { 150, r, 220, 20 });
        label.setColour (Label::textColourId, Colours::black);
        // Placed 30 px under the label, inside the same 60 px row.
        auto& slider = place (keep, buttons, new Slider (Slider::LinearHorizontal, Slider::NoTextBox), { 150, r + 30, 220, 20 });
        slider.setValue (0.35);

        r = row (20);
        auto& resource = place (keep, buttons, new DefaultResourceCheckBox ("MIDI CC map"), { 12, r, 560, 20 });
        resource.setFile (File ("/home/user/.local/share/Zor Group/Valtrune 2/MIDI/a very long folder name/default.vlt2ccmap"), false);

        // The tabs sit at the panel's top right, outside the row layout, from x 600 to 800 of its
        // 810 px width.
        auto& tabs = place (keep, buttons, new TabbedButtonBar (TabbedButtonBar::TabsAtTop), { 600, 12, 200, 24 });
        for (auto* name : { "PRESETS", "MIDI", "SKIN" })
            tabs.addTab (name, Colour (0xffc5c5c5), -1);
        // Index 1 makes the middle tab current, so both a selected and an unselected tab are
        // shown.
        tabs.setCurrentTabIndex (1);

        // Making the root visible, then spinning, lets pending layout and timers settle before
        // painting.
        root.setVisible (true);
        spin (50);

        // The image starts fully transparent. The fill gives the gaps between panels a colour,
        // because the root paints nothing.
        Image image (Image::ARGB, root.getWidth(), root.getHeight(), true);
        {
            Graphics g (image);
            g.fillAll (Colour (0xff202428));
            root.paintEntireComponent (g, true);
        }

        // The file is deleted first because FileOutputStream writes onto the end of an existing
        // file.
        output.deleteFile();
        FileOutputStream out (output);
        if (! out.openedOk() || ! PNGImageFormat().writeImageToStream (image, out))
        {
            std::fprintf (stderr, "cannot write %s\n", output.getFullPathName().toRawUTF8());
            return 1;
        }

        std::printf ("%s\n", output.getFullPathName().toRawUTF8());

        // Components go before the look-and-feel they use.
        ok.reset(); yesNo.reset(); input.reset(); replace.reset();
        keep.clear();
        root.setLookAndFeel (nullptr);
    }
    // Reached only when the PNG was written.
    return 0;
}
