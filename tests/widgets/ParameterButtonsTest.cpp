/*
 * Checks the parameter-bound buttons: RadioTextButtons building one toggle per EnumParameter item,
 * toggle-style buttons writing a parameter only on a real click, and the look, layout and listener
 * calls of CheckBox_V2, TextButtonWithIcon, TextToggleButton, ToolbarDrawableButton,
 * DefaultResourceCheckBox and PathComponent. Mouse events are fed straight into the components
 * through mouseAt, and rendered images are sampled pixel by pixel against expected colours. Writes
 * are counted through a Parameter::Listener, so a test can tell a change of the button's state
 * apart from a value written back to the parameter.
 */
#include "tests/widgets/WidgetTestHelpers.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EnumParameter.h"
#include "widgets/CheckBox_V2.h"
#include "widgets/DefaultResourceCheckBox.h"
#include "widgets/RadioTextButtons.h"
#include "widgets/TextButtonWithIcon.h"
#include "widgets/TextToggleButton.h"
#include "widgets/ToolbarDrawableButton.h"

using namespace valtrune::test;
using namespace juce;

namespace
{
struct RadioRecorder : public RadioTextButtons::Listener
{
    void radioTextButtonsClicked (RadioTextButtons*) override { calls.add ("clicked"); }
    void radioTextButtonsChanged (RadioTextButtons*) override { calls.add ("changed"); }
    StringArray calls;
};

// Counts each parameterChanged notice; the tests read the count as the number of writes to the
// parameter.
struct WriteCounter : public Parameter::Listener
{
    void parameterChanged (Parameter*) override { ++writes; }
    int writes = 0;
};

/** Hover, press and release as the framework would, ending in a click. */
void clickLikeAUser (Component& b)
{
    b.setVisible (true);
    b.mouseEnter (mouseAt (b, { 2, 2 }, {}));
    b.mouseDown (mouseAt (b, { 2, 2 }));
    b.mouseUp (mouseAt (b, { 2, 2 }));
}

// Enters and leaves without pressing, so any write seen afterwards could only come from hover
// handling.
void hover (Component& b)
{
    b.setVisible (true);
    b.mouseEnter (mouseAt (b, { 2, 2 }, {}));
    b.mouseExit (mouseAt (b, { 2, 2 }, {}));
}

// Makes the protected paintButton callable, so a test can paint the normal and hovered states into
// images of its own.
struct ExposedToolbarButton : public ToolbarDrawableButton
{
    using ToolbarDrawableButton::ToolbarDrawableButton;
    using ToolbarDrawableButton::paintButton;
};
}

TEST (RadioTextButtons, OneButtonPerItemBoundToTheParameter)
{
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Medium");
    RadioTextButtons radio (&quality);
    // Three items at 20 pixels each give a height of 60 before any size has been set.
    EXPECT_EQ (radio.getHeight(), 60);
    radio.setSize (80, radio.getHeight());

    ASSERT_EQ (radio.getNumButtons(), 3);
    EXPECT_EQ (radio.getButton (2)->getButtonText(), "High");
    EXPECT_EQ (radio.getHeight(), 60);
    EXPECT_EQ (radio.getWidth(), 80);
    EXPECT_EQ (radio.getSelectedIndex(), 1);
    EXPECT_FALSE (radio.getButton (0)->getWantsKeyboardFocus());
    EXPECT_EQ (radio.getButton (0)->findColour (TextButton::buttonOnColourId), Colour (0xffeb6e2a));

    radio.setBorder ({ 2, 3, 4, 5 });
    EXPECT_EQ (radio.getHeight(), 66);
    // A border of top 2, left 3, bottom 4 and right 5 adds 6 to the height; the second button sits
    // at y 2 + 20 = 22 with width 80 - 3 - 5 = 72.
    EXPECT_EQ (radio.getButton (1)->getBounds(), Rectangle<int> (3, 22, 72, 20));
}

TEST (RadioTextButtons, ClickSelectsWritesAndTellsTheListeners)
{
    EnumParameter quality (5, "Quality", "Low;Medium;High", "Medium");
    RadioTextButtons radio (&quality);
    RadioRecorder recorder;
    radio.addListener (&recorder);

    radio.buttonClicked (radio.getButton (2));
    EXPECT_EQ (quality.getIntValue(), 2);
    EXPECT_EQ (radio.getSelectedIndex(), 2);
    EXPECT_TRUE (radio.getButton (2)->getToggleState());
    EXPECT_FALSE (radio.getButton (1)->getToggleState());
    // Calling buttonClicked directly writes index 2 and reports changed before clicked.
    EXPECT_EQ (recorder.calls, StringArray ("changed", "clicked"));

    WriteCounter counter;
    quality.addListener (&counter);
    recorder.calls.clear();
    radio.setSelectedIndex (2, true);
    // Selecting the index already selected writes nothing and tells no listener, even with the
    // notify flag set.
    EXPECT_EQ (counter.writes, 0);
    EXPECT_TRUE (recorder.calls.isEmpty());

    quality.setIntValue (0, true);
    // A change made on the parameter reaches the buttons through the message loop and is reported
    // as changed only, never as clicked.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return radio.getSelectedIndex() == 0; }));
    EXPECT_EQ (recorder.calls, StringArray ("changed"));
}

TEST (RadioTextButtons, WithoutAParameterThereIsNothing)
{
    RadioTextButtons radio;
    radio.setSize (80, 33);
    EXPECT_EQ (radio.getNumButtons(), 0);
    EXPECT_EQ (radio.getNumParameters(), 0);
    EXPECT_EQ (radio.getHeight(), 33);
    // With no parameter the height given by setSize is kept and no index is selected.
    EXPECT_EQ (radio.getSelectedIndex(), -1);
}

TEST (RadioTextButtons, BorderShowsAsABlackFrame)
{
    ScopedDefaultLookAndFeel look;
    EnumParameter quality (5, "Quality", "Low;High", "Low");
    RadioTextButtons radio (&quality);
    radio.setSize (60, radio.getHeight());
    radio.setBorder ({ 2, 2, 2, 2 });
    const auto image = render (radio);
    EXPECT_TRUE (pixelIs (image, 0, 10, Colours::black));
    // With a 2-pixel border, y 5 falls inside the first button (y 2 to 22), which is chosen
    // because the value is "Low"; (6, 30) lies in the second, unchosen one.
    EXPECT_TRUE (pixelIs (image, 30, 5, Colour (0xffeb6e2a))); // the chosen button, on colour
    EXPECT_TRUE (pixelIs (image, 6, 30, Colour (0xffd0d0d0)));
}

TEST (ToggleButtons, OnlyTheUsersClickWritesTheParameter)
{
    BoolParameter flag (1, "Flag", "false");
    WriteCounter counter;
    flag.addListener (&counter);

    CheckBox_V2 box ("Check");
    ToolbarDrawableButton tool ("Tool", DefaultLookAndFeel::addRowIcon);
    tool.setClickingTogglesState (true);
    TextButtonWithIcon iconButton ("Icon");
    iconButton.setClickingTogglesState (true);

    // All three button types go through the same steps, and each must also be a
    // ParameterController for the cast below to give a usable pointer.
    for (Button* b : { (Button*) &box, (Button*) &tool, (Button*) &iconButton })
    {
        auto* controller = dynamic_cast<ParameterController*> (b);
        b->setSize (60, 20);
        controller->addParameter (&flag);

        // An echo from the parameter and hovering change the button's state but write nothing.
        flag.setBoolValue (true, false);
        controller->parameterValueChanged (&flag);
        EXPECT_TRUE (b->getToggleState());
        flag.setBoolValue (false, false); // a newer value the button has not heard of yet
        hover (*b);
        // The parameter is still false after the hover, so the button did not push its stale on
        // state back.
        EXPECT_FALSE (flag.getBoolValue()) << b->getName();
        EXPECT_EQ (counter.writes, 0) << b->getName();

        // The button now hears false, so the click toggles it on and writes exactly once.
        controller->parameterValueChanged (&flag);
        clickLikeAUser (*b);
        EXPECT_TRUE (flag.getBoolValue()) << b->getName();
        EXPECT_EQ (counter.writes, 1) << b->getName();

        controller->addParameter (nullptr);
        // Resets the count and the flag so the next button in the loop starts from zero writes and
        // false.
        counter.writes = 0;
        flag.setBoolValue (false, false);
    }
}

TEST (CheckBox_V2, TickFollowsTheStateAndEnablement)
{
    ScopedDefaultLookAndFeel look;
    CheckBox_V2 box ("MIDI CC map");
    box.setSize (10, 20);
    ASSERT_NE (box.getTick(), nullptr);
    // The tick child exists from construction but is shown only while the box is checked.
    EXPECT_FALSE (box.getTick()->isVisible());
    EXPECT_FALSE (box.getWantsKeyboardFocus());

    box.setChecked (true, dontSendNotification);
    EXPECT_TRUE (box.isChecked());
    EXPECT_TRUE (box.getTick()->isVisible());

    box.setEnabled (false);
    // Disabling fades the tick to half alpha rather than hiding it.
    EXPECT_NEAR (box.getTick()->getAlpha(), 0.5f, 0.01f);

    box.changeWidthToFitText (20);
    // The width becomes the bold width of the label plus 24 pixels.
    EXPECT_EQ (box.getWidth(), look.laf.getBoldFont().getStringWidth ("MIDI CC map") + 24);

    const auto image = render (box);
    EXPECT_TRUE (pixelIs (image, 3, 16, Colour (0xffb84a00).withAlpha (0.5f))); // the ticked box, disabled
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);                          // outside the box
}

TEST (TextButtonWithIcon, IconCopiesTakeTheStateColours)
{
    ScopedDefaultLookAndFeel look;
    TextButtonWithIcon button;
    button.setColour (TextButton::textColourOffId, Colours::red);
    button.setColour (TextButton::textColourOnId, Colours::blue);
    button.setColour (TextButton::buttonColourId, Colours::transparentBlack);
    button.setColour (TextButton::buttonOnColourId, Colours::transparentBlack);
    auto square = DefaultLookAndFeel::loadSvgDrawable (
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#000000\"/></svg>", 110);
    ASSERT_NE (square, nullptr);
    button.setIcon (*square);
    button.setSize (100, 20);

    // On a 20-pixel-high button the icon is an 18 by 18 square one pixel from the top, starting at
    // x 2.
    EXPECT_EQ (button.getIconArea(), Rectangle<int> (2, 1, 18, 18));
    // Pixel (11, 10) is inside that square, and with transparent button colours it shows the black
    // icon redrawn in the text colour: red while off.
    EXPECT_TRUE (pixelIs (render (button), 11, 10, Colours::red));

    button.setToggleState (true, dontSendNotification);
    EXPECT_TRUE (pixelIs (render (button), 11, 10, Colours::blue));

    button.setEnabled (false);
    // Disabled, the icon keeps the on colour at half alpha.
    EXPECT_TRUE (pixelIs (render (button), 11, 10, Colours::blue.withAlpha (0.5f)));

    button.setIconSide (TextButtonWithIcon::iconOnRight);
    // On the right the square keeps a 1-pixel margin: x = 100 - 18 - 1 = 81.
    EXPECT_EQ (button.getIconArea(), Rectangle<int> (100 - 18 - 1, 1, 18, 18));

    button.setText ("Open", true);
    // Fitting to the text adds the 18-pixel icon, 14 and 3 pixels of spacing and the bold width of
    // "Open".
    EXPECT_EQ (button.getWidth(), 18 + 14 + 3 + look.laf.getBoldFont().getStringWidth ("Open"));
}

TEST (TextToggleButton, TextFollowsTheState)
{
    TextToggleButton button ("On", "Off");
    EXPECT_EQ (button.getButtonText(), "Off");
    clickLikeAUser (button);
    // A user click toggles the button on and swaps to the on text; setting the state directly
    // swaps it back.
    EXPECT_EQ (button.getButtonText(), "On");
    button.setToggleState (false, dontSendNotification);
    EXPECT_EQ (button.getButtonText(), "Off");
}

TEST (ToolbarDrawableButton, PlainButtonShowsNoBackgroundUntilHovered)
{
    ScopedDefaultLookAndFeel look;
    ExposedToolbarButton button ("Add", DefaultLookAndFeel::addRowIcon);
    button.setSize (24, 24);
    ASSERT_NE (button.getNormalImage(), nullptr);

    Image image (Image::ARGB, 24, 24, true);
    {
        Graphics g (image);
        button.paintButton (g, false, false);
    }
    // Unhovered, the corner pixel is fully transparent: nothing is drawn behind the icon.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);

    Image hovered (Image::ARGB, 24, 24, true);
    {
        Graphics g (hovered);
        button.paintButton (g, true, false);
    }
    // Hovered, the same corner is nearly opaque, so a background is now drawn.
    EXPECT_GT (hovered.getPixelAt (1, 1).getAlpha(), 200);
}

TEST (DefaultResourceCheckBox, FileDecidesTheTickAndThePathFollowsIt)
{
    ScopedDefaultLookAndFeel look;
    struct Recorder : public DefaultResourceCheckBox::Listener
    {
        void resourceCheckBoxChanged (DefaultResourceCheckBox*) override { ++calls; }
        int calls = 0;
    } recorder;

    DefaultResourceCheckBox box ("MIDI CC map");
    box.addListener (&recorder);
    box.setSize (400, 20);

    const File file ("/tmp/maps/default.vlt2ccmap");
    box.setFile (file, false);
    // A non-empty file ticks the box and enables the path; passing false keeps the listener
    // silent.
    EXPECT_TRUE (box.isTicked());
    EXPECT_EQ (box.getFile(), file);
    EXPECT_TRUE (box.getPathComponent().isEnabled());
    EXPECT_EQ (recorder.calls, 0);

    box.setFile (File(), true);
    EXPECT_FALSE (box.isTicked());
    // An empty File unticks the box and disables the path, and passing true calls the listener
    // once.
    EXPECT_FALSE (box.getPathComponent().isEnabled());
    EXPECT_EQ (box.getFile(), File());
    EXPECT_EQ (recorder.calls, 1);

    const auto& check = box.getCheckBox();
    EXPECT_EQ (check.getPosition(), Point<int> (0, 0));
    // The check box sits at the origin and the path takes the rest of the 400 pixels after a
    // 6-pixel gap.
    EXPECT_EQ (box.getPathComponent().getBounds(),
               Rectangle<int> (check.getWidth() + 6, 0, 400 - 6 - check.getWidth(), 20));

    box.setFile (file, false);
    box.getCheckBox().setChecked (false, dontSendNotification);
    box.buttonClicked (&box.getCheckBox()); // the user unticked it
    // Unticking through buttonClicked clears the file and tells the listener, taking the count to
    // 2.
    EXPECT_EQ (box.getFile(), File());
    EXPECT_EQ (recorder.calls, 2);
}

TEST (PathComponent, ALongPathEndsInAFaintEllipsis)
{
    ScopedDefaultLookAndFeel look;
    PathComponent path;
    path.setSize (200, 20);
    struct Recorder : public PathComponent::Listener
    {
        void pathChanged (PathComponent*) override { ++calls; }
        int calls = 0;
    } recorder;
    path.addListener (&recorder);

    path.setFile (File ("/tmp/Short"), true);
    EXPECT_FALSE (path.isPathCut());
    EXPECT_EQ (recorder.calls, 1);

    path.setFile (File ("/tmp/Short"), true); // the same file again
    // Setting the file already shown sends no notice.
    EXPECT_EQ (recorder.calls, 1);

    // Other letter case is another file where the file system tells them apart.
    path.setFile (File ("/TMP/short"), true);
    EXPECT_EQ (recorder.calls, File::areFileNamesCaseSensitive() ? 2 : 1);

    path.setFile (File ("/tmp/a/very/long/folder/structure/that/goes/on/and/on/map.vlt2ccmap"), false);
    // The long path does not fit in 200 pixels, so it is shown cut.
    EXPECT_TRUE (path.isPathCut());
    EXPECT_EQ (path.getBrowseButton().getRight(), 200);
    // The browse button is flush with the right edge and the box stops 6 pixels before it; the
    // text starts 4 pixels in.
    EXPECT_EQ (path.getBoxArea().getRight(), 200 - 6 - path.getBrowseButton().getWidth());
    EXPECT_EQ (path.getTextArea().getX(), 4);

    const auto image = render (path);
    EXPECT_TRUE (pixelIs (image, 3, 10, Colour (0xffd0d0d0)));

    path.setEnabled (false);
    // Disabling the path component disables its browse button too.
    EXPECT_FALSE (path.getBrowseButton().isEnabled());
}
