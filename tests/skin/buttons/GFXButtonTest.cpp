/*
 * Drives GFXButton through direct mouse calls and through its clicked hook to check when it fires,
 * which action each modifier selects, and how it uses a linked BoolParameter's gesture. Buttons
 * are built from skin XML through the kit's fromSkin or configure. ControllerLog listeners record
 * events as text. HostView records the parameter's gesture calls so their balance can be checked.
 * One listener deletes its button mid-click to show that the gesture still ends.
 */
#include "tests/skin/SkinControlTestKit.h"
#include "core/parameters/BoolParameter.h"
#include "skin/buttons/GFXButton.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
// Re-exports the protected clicked so tests can send modifier clicks without going through mouse
// events.
struct OpenButton : public GFXButton
{
    using GFXButton::clicked;
};

// Logs the event like ControllerLog, then destroys the button that fired it, from inside that
// button's own callback.
struct EventLogWithDeletion : public ControllerLog
{
    void controllerEventFired (GUIController* c, int id) override
    {
        ControllerLog::controllerEventFired (c, id);
        owner.reset();
    }

    // Holds a reference to the test's own pointer, so the reset also nulls the test's variable,
    // which the test then checks.
    explicit EventLogWithDeletion (std::unique_ptr<GFXButton>& o) : owner (o) {}
    std::unique_ptr<GFXButton>& owner;
};
}

TEST (GFXButton, FiresOnReleaseOrOnPressAsTheSkinSays)
{
    TestSkin skin;
    auto onRelease = fromSkin<GFXButton> (skin, "<Button><size width=\"30\" height=\"20\"/></Button>");
    auto onPress = fromSkin<GFXButton> (skin, "<Button clickEvent=\"onPress\"><size width=\"30\" height=\"20\"/></Button>");

    for (auto* button : { onRelease.get(), onPress.get() })
    {
        ControllerLog editor;
        button->addAction ("onClick", 1004, "Browse presets");
        button->addListener (&editor);

        hover (*button);
        button->mouseDown (mouseAt (*button, { 2, 2 }));
        const auto afterPress = editor.joined();
        button->mouseUp (mouseAt (*button, { 2, 2 }));

        // Only the onPress button has fired before the release; both have fired exactly once after
        // it.
        EXPECT_EQ (afterPress, button == onPress.get() ? "event 1004" : "");
        EXPECT_EQ (editor.joined(), "event 1004");
    }

    // The size element gives the bounds, and with no pos element the button sits at the origin.
    EXPECT_EQ (onRelease->getBounds(), Rectangle<int> (0, 0, 30, 20));
    EXPECT_FALSE (onRelease->getParamReset());
}

// A linked button fires on press whatever the skin says, inside the parameter's gesture.
TEST (GFXButton, LinkedFiresOnPressInsideAGesture)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);
    TestSkin skin;
    ControllerLog editor;

    // The skin source has no plug-in, so the link is made by hand before configure reads it.
    auto linked = std::make_unique<GFXButton>();
    linked->connectToParameter (&hold);
    linked->configure (*xml ("<Button clickEvent=\"onRelease\"><size width=\"30\" height=\"20\"/></Button>"), skin.source);
    linked->setVisible (true);
    linked->addAction ("onClick", 1002, "Select next preset");
    linked->addListener (&editor);

    hover (*linked);
    linked->mouseDown (mouseAt (*linked, { 2, 2 }));
    // The gesture begins before the event fires, so a listener acting on the event already runs
    // inside it.
    EXPECT_EQ (editor.joined(), "drag started, event 1002");
    EXPECT_TRUE (hold.isInGesture());
    // A release reported with the right button still ends the gesture that a left press began.
    linked->mouseUp (mouseAt (*linked, { 2, 2 }, rightButton));
    EXPECT_FALSE (hold.isInGesture());
    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXButton, CommandAndRightButtonClicksFireOnlyTheirOwnEvents)
{
    OpenButton button;
    ControllerLog editor;
    button.addListener (&editor);
    button.addAction ("onClick", 1000, "Options");

    // With only onClick set, a command click fires nothing, while a right click falls back to
    // onClick.
    button.clicked (ModifierKeys (ModifierKeys::commandModifier));
    EXPECT_EQ (editor.joined(), "");

    button.clicked (ModifierKeys (ModifierKeys::rightButtonModifier));
    EXPECT_EQ (editor.joined(), "event 1000");

    button.addAction ("onClickWithCtrl", 1001, "About");
    button.addAction ("onRightClick", 1005, "Save preset");
    button.addAction ("onDoubleClick", 1003, "Select previous preset");
    editor.calls.clear();
    // Once their own actions exist, command and right clicks fire those, and a plain click still
    // fires onClick; the double-click action does not fire for these single clicks.
    button.clicked (ModifierKeys (ModifierKeys::commandModifier));
    button.clicked (ModifierKeys (ModifierKeys::rightButtonModifier));
    button.clicked ({});
    EXPECT_EQ (editor.joined(), "event 1001, event 1005, event 1000");
}

TEST (GFXButton, RightButtonAndShiftPressesNeitherPressNorFire)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);
    GFXButton button;
    button.setVisible (true);
    button.connectToParameter (&hold);
    button.addAction ("onClick", 1000, "Options");
    ControllerLog editor;
    button.addListener (&editor);

    for (auto mods : { rightButton, shiftLeft })
    {
        hover (button);
        button.mouseDown (mouseAt (button, { 2, 2 }, mods));
        // Such a press must not even show the button as down.
        EXPECT_FALSE (button.isDown());
        button.mouseUp (mouseAt (button, { 2, 2 }, mods));
    }

    EXPECT_TRUE (editor.calls.isEmpty()) << editor.joined();
    // No gesture calls reach the host, so the parameter is left untouched.
    EXPECT_TRUE (host.events.isEmpty()) << host.joined();
}

// The editor may load another skin from the event, deleting the button inside the click.
TEST (GFXButton, DeletedByTheEventItFiresEndsItsGesture)
{
    BoolParameter hold (3, "Hold", "false");
    HostView host (hold);

    for (const char* clickEvent : { "onPress", "onRelease" })
    {
        auto button = std::make_unique<GFXButton>();
        TestSkin skin;
        button->configure (*xml ((String ("<Button clickEvent=\"") + clickEvent + "\"><size width=\"30\" height=\"20\"/></Button>").toRawUTF8()),
                           skin.source);
        button->connectToParameter (&hold);
        button->setVisible (true);
        button->addAction ("onClick", 1000, "Options");
        EventLogWithDeletion editor (button);
        button->addListener (&editor);

        // The reference is taken before the click because the pointer may be nulled during
        // mouseDown; the check below keeps mouseUp off a deleted button.
        auto& b = *button;
        hover (b);
        b.mouseDown (mouseAt (b, { 2, 2 }));

        if (button != nullptr)
            b.mouseUp (mouseAt (b, { 2, 2 }));

        EXPECT_EQ (button, nullptr) << clickEvent;
        // The log shows exactly one gesture start and one event, whether the deletion happened on
        // press or on release.
        EXPECT_EQ (editor.joined(), "drag started, event 1000") << clickEvent;
        // Even though the button is gone, the gesture it began has ended.
        EXPECT_FALSE (hold.isInGesture()) << clickEvent;
    }

    EXPECT_TRUE (host.gesturesBalanced()) << host.joined();
}

TEST (GFXButton, ShowsItsPressedFrameOnlyWhileHeldOverIt)
{
    TestSkin skin;
    skin.addImage ("button.png", makeStrip (30, 20, 2));
    auto button = fromSkin<GFXButton> (skin, "<Button><gfx resource=\"button.png\" framesNum=\"2\"/></Button>");
    // The bounds take the size of one frame of the strip, not the size of the whole image.
    EXPECT_EQ (button->getBounds(), Rectangle<int> (0, 0, 30, 20));
    EXPECT_EQ (frameShown (*button), 0);

    hover (*button);
    button->mouseDown (mouseAt (*button, { 2, 2 }));
    EXPECT_EQ (frameShown (*button), 1);
}

TEST (GFXButton, NamedButtonIsSizedToItsName)
{
    // An unnamed button has an 18 x 18 default size.
    EXPECT_EQ (GFXButton().getBounds(), Rectangle<int> (0, 0, 18, 18));
    const GFXButton named ("Save");
    // In the product's own face: a host leaves the process default look (and its fonts) alone.
    EXPECT_EQ (named.getWidth(), (int) DefaultLookAndFeel::getDefaultFont().withHeight (12.0f).getStringWidthFloat ("Save") + 8);
    EXPECT_EQ (named.getHeight(), 18);
}
