/*
 * Builds a yes/no/cancel question with a "don't show again" check box between the message and the
 * button row, then sizes the window and shows it as soon as it is constructed. Clicks on the check
 * box stay here and only switch "Yes" on or off. Every other click goes to the base alert window.
 * resized lets the base lay out first, then splits the message area between label and box.
 */
#include "editor/PresetChangedAlert.h"

#include "editor/BasePluginEditor.h"

using namespace juce;

namespace
{
// Used both as the box's height when fitting its width and in the label's height deduction; boxGap
// is left above and below the box.
constexpr int boxHeight = 20;
constexpr int boxGap = 10;
}

Font PresetChangedAlert::LAF::getTextButtonFont (TextButton&, int)
{
    return getRegularFont().withHeight (14.0f);
}

PresetChangedAlert::PresetChangedAlert (BasePluginEditor& editorToAsk, Component* parent)
    : Zor::AlertWindow (&editorToAsk, "Preset change warning",
                        "Parameters have been changed.\nDo you want to save them before changing preset?"),
      editor (editorToAsk)
{
    // Clicking the box leaves keyboard focus on the buttons, so a keyboard answer still reaches
    // them.
    dontShowAgainBox.setMouseClickGrabsKeyboardFocus (false);
    dontShowAgainBox.setWantsKeyboardFocus (false);
    dontShowAgainBox.addListener (this);
    dontShowAgainBox.setColour (TextButton::buttonColourId, Colour (0xffe6e6e6));
    dontShowAgainBox.setColour (TextButton::buttonOnColourId, Colour (0xffe6e6e6));
    // Undone in the destructor so the box never keeps pointing at this member.
    dontShowAgainBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (dontShowAgainBox);

    // Only "Yes" and "No" are kept, since buttonClicked changes just those two.
    yesButton = addButton (yesCode, false, true);
    noButton = addButton (noCode, false, false);
    addButton (cancelCode, true, false);

    // Must follow addButton: the size reads the finished button row.
    fitToMessage();
    // A null parent falls back to the editor itself.
    showIn (parent != nullptr ? parent : static_cast<Component*> (&editor));
}

PresetChangedAlert::~PresetChangedAlert()
{
    dontShowAgainBox.removeListener (this);
    dontShowAgainBox.setLookAndFeel (nullptr);
}

void PresetChangedAlert::fitToMessage()
{
    // Fitted first, because its width is one of the candidates for the window width.
    dontShowAgainBox.changeWidthToFitText (boxHeight);
    const auto font = getMessageLabel().getFont();
    const int w = jmax ((int) font.getStringWidthFloat (getMessageLabel().getText()), getButtonRow().getWidth(),
                        dontShowAgainBox.getWidth());
    // For example, a 15 px font and a 25 px button row give a height of 100.
    const int h = (int) font.getHeight() + getButtonRow().getHeight() + 60;
    setWindowSize (w, h);
}

void PresetChangedAlert::buttonClicked (Button* button)
{
    if (button != &dontShowAgainBox)
    {
        Zor::AlertWindow::buttonClicked (button);
        return;
    }

    // While ticked, "Yes" is off; focus moves to "No" only if it is on screen.
    const bool ticked = dontShowAgainBox.isChecked();
    yesButton->setEnabled (! ticked);
    if (ticked && noButton->isShowing())
        noButton->grabKeyboardFocus();
}

void PresetChangedAlert::resized()
{
    // The base would give the label the whole message area; set once here, the label's bounds
    // do not bounce between the two layouts.
    WindowComponent::resized();
    placeButtonRow();

    const auto content = getContentBounds();
    const int rowHeight = getButtonRow().getHeight();
    // With a 120 px content area and a 30 px row, the label gets 120 - 20 - 20 - 30 = 50 px; the
    // height never drops below 0.
    getMessageLabel().setBounds (content.withHeight (jmax (0, content.getHeight() - boxGap * 2 - boxHeight - rowHeight)));
    // The box sits one gap below wherever the label ends.
    dontShowAgainBox.setTopLeftPosition (content.getX(), getMessageLabel().getBottom() + boxGap);
}
