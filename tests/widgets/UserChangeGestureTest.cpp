/*
 * Checks that a widget bound to a parameter reports a user click or menu choice to the parameter's
 * listeners as one begin/set/end gesture, and that a value the widget takes from the parameter
 * produces only the set. HostView turns each listener callback into a word, so a whole sequence
 * can be compared in one expectation. clickLikeAUser and clickBoundToggle drive a button through
 * the same enter, down and up calls a real click makes. The last case checks that radio buttons
 * deleted by their own listener make no further calls.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EnumParameter.h"
#include "widgets/CheckBox_V2.h"
#include "widgets/ComboBoxButton.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/RadioTextButtons.h"
#include "widgets/TextButtonWithIcon.h"
#include "widgets/ToolbarDrawableButton.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
/** What the host would see of a parameter, in order. */
struct HostView : public Parameter::Listener
{
    // Parameters keep their synchronous listeners for life: a view must outlive its parameter's changes.
    explicit HostView (Parameter& p) { p.addListener (this); }

    // Each callback appends one entry, so the joined log reads in the order the host saw, e.g.
    // "begin, set true, end".
    void parameterChanged (Parameter* p) override { events.add ("set " + p->getValueString()); }
    void parameterGestureBegan (Parameter*) override { events.add ("begin"); }
    void parameterGestureEnded (Parameter*) override { events.add ("end"); }

    StringArray events;
};

void clickLikeAUser (Component& b)
{
    b.setVisible (true);
    // The enter event carries no buttons and puts the mouse over the button. The down and up that
    // follow at the same point make one complete click.
    b.mouseEnter (mouseAt (b, { 2, 2 }, {}));
    b.mouseDown (mouseAt (b, { 2, 2 }));
    b.mouseUp (mouseAt (b, { 2, 2 }));
}

template <typename ButtonType>
std::string clickBoundToggle (ButtonType& button, BoolParameter& bypass)
{
    // The view is registered before the binding, so every event the click causes is logged.
    HostView host (bypass);
    // A 60 by 20 size puts the click point (2, 2) inside the button.
    button.setSize (60, 20);
    // With toggling on, one click flips the parameter from false to true, which gives the "set
    // true" the callers expect.
    button.setClickingTogglesState (true);
    button.addParameter (&bypass);
    clickLikeAUser (button);
    return host.events.joinIntoString (", ").toStdString();
}
}

// A click on a bound widget is one edit for the host: the write sits inside a gesture.
TEST (UserChangeGesture, BoundTogglesBracketTheirWrite)
{
    const std::string expected ("begin, set true, end");
    // Each widget gets its own parameter, so each starts at false and its view logs only that
    // widget's click.
    BoolParameter a (1, "A", "false"), b (2, "B", "false"), c (3, "C", "false");

    CheckBox_V2 box ("Tick");
    EXPECT_EQ (clickBoundToggle (box, a), expected);

    TextButtonWithIcon withIcon ("Icon");
    EXPECT_EQ (clickBoundToggle (withIcon, b), expected);

    ToolbarDrawableButton toolbar ("Tool", DefaultLookAndFeel::addRowIcon);
    EXPECT_EQ (clickBoundToggle (toolbar, c), expected);
}

TEST (UserChangeGesture, ChoicesBracketTheirWrite)
{
    // Index 2 of "Low;Medium;High" is High, so each widget below is driven to index 2 and must log
    // the same three events.
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Low");
    HostView host (quality);
    const StringArray expected { "begin", "set High", "end" };

    {
        RadioTextButtons radio (&quality);
        radio.buttonClicked (radio.getButton (2));
        EXPECT_EQ (host.events.joinIntoString (", ").toStdString(), expected.joinIntoString (", ").toStdString());
    }

    // Back to Low and an empty log before the next widget, so the next choice really changes the
    // value and is checked only against its own events.
    quality.setIntValue (0, false);
    host.events.clear();

    {
        ComboBoxButton combo;
        combo.setParameter (&quality);
        combo.popupMenuItemChosen (&combo.getOwnMenu(), 2, false);
        EXPECT_EQ (host.events.joinIntoString (", ").toStdString(), expected.joinIntoString (", ").toStdString());
    }

    quality.setIntValue (0, false);
    host.events.clear();

    {
        ComboBoxEx combo;
        PopupMenuEx menu;
        // Only ids 0 and 2 are added, so item 2 sits second in the menu. The expected "set High"
        // shows that the id, not the position, selects the value.
        menu.addItem (0, "Low");
        menu.addItem (2, "High");
        combo.setMenu (menu, false);
        combo.addParameter (&quality);
        combo.popupMenuItemChosen (&combo.getOwnMenu(), 2, false);
        EXPECT_EQ (host.events.joinIntoString (", ").toStdString(), expected.joinIntoString (", ").toStdString());
    }
}

// A value the widget takes from its parameter is not an edit: no gesture reaches the host.
TEST (UserChangeGesture, TakingTheParameterValueOpensNoGesture)
{
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Low");
    RadioTextButtons radio (&quality);
    ComboBoxEx combo;
    combo.addParameter (&quality);
    // The view is added after both widgets are bound, so only what follows is logged.
    HostView host (quality);

    quality.setIntValue (1, true);
    // The widgets take the new value through the message loop. Any gesture they opened while doing
    // so would appear in the log.
    runMessageLoopUntil ([&] { return combo.getSelectedIndex() == 1 && radio.getSelectedIndex() == 1; });

    EXPECT_EQ (host.events.joinIntoString (", ").toStdString(), "set Medium");
}

// A listener that deletes the radio buttons in its callback must not be followed by more calls.
TEST (UserChangeGesture, RadioButtonsDeletedByTheirListener)
{
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Low");
    auto radio = std::make_unique<RadioTextButtons> (&quality);

    struct Deleter : public RadioTextButtons::Listener
    {
        // Deletes the widget from inside its change callback. The test expects no click callback
        // to follow.
        void radioTextButtonsChanged (RadioTextButtons*) override { owner.reset(); }
        void radioTextButtonsClicked (RadioTextButtons*) override { ++clicks; }
        std::unique_ptr<RadioTextButtons>& owner;
        int clicks = 0;
        explicit Deleter (std::unique_ptr<RadioTextButtons>& o) : owner (o) {}
    } deleter (radio);

    radio->addListener (&deleter);
    radio->buttonClicked (radio->getButton (1));

    EXPECT_EQ (radio, nullptr);
    EXPECT_EQ (deleter.clicks, 0);
    // The write to Medium still lands, and the gesture opened for it is closed although the widget
    // is gone.
    EXPECT_EQ (quality.getIntValue(), 1);
    EXPECT_FALSE (quality.isInGesture());
}
