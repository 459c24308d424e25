/*
 * An alert that asks for one line of text, with the field placed under the prompt. The constructor
 * builds the field, then applies the look, sizes the window and lays it out, in that order.
 * resized does the whole layout: it places the button row and takes the field's height from the
 * bottom of the message area. Return and Escape typed in the field reach the default and escape
 * buttons as if they were clicked. show hands ownership of the window to its caller.
 */
#include "widgets/InputTextWindow.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace Zor
{
namespace
{
// In pixels: the field is 20 high and sits 4 below the prompt. fitToMessage adds both to the
// height, so the prompt keeps its own room.
constexpr int editorHeight = 20, editorGap = 4;
}

InputTextWindow::InputTextWindow (Caller* callerToUse, const String& titleText, const String& prompt,
                                  const String& initialText)
    : AlertWindow (callerToUse, titleText, prompt)
{
    addButton (okCode, false, true);
    addButton (cancelCode, true, false);

    textEditor.setText (initialText, false);
    textEditor.setSelectAllWhenFocused (true);
    textEditor.setIndents (3, 3);
    addAndMakeVisible (textEditor);
    textEditor.addListener (this);

    // The alert's base was built before textEditor existed, so these steps run here; inside this
    // constructor the calls reach this class's overrides.
    lookAndFeelChanged();
    fitToMessage();
    resized();
}

InputTextWindow::~InputTextWindow()
{
    textEditor.removeListener (this);
}

std::unique_ptr<InputTextWindow> InputTextWindow::show (Caller* caller, const String& title, const String& prompt,
                                                        const String& text, Component* parent)
{
    // The returned pointer owns the window: dropping it destroys the window.
    auto window = std::make_unique<InputTextWindow> (caller, title, prompt, text);

    if (parent == nullptr)
        parent = dynamic_cast<Component*> (caller);

    window->showIn (parent);
    return window;
}

void InputTextWindow::fitToMessage()
{
    // Room for the text field under the prompt; without it the field's share of the layout would
    // come out of the prompt and cut its text off.
    const auto font = getMessageLabel().getFont();
    const int w = jmax ((int) font.getStringWidthFloat (getMessageLabel().getText()), getButtonRow().getWidth());
    // Example: a 15 px font and a 30 px button row give 15 + 30 + 20 + 20 + 4 = 89. The width is
    // the larger of the prompt measured on one line and the button row.
    const int h = (int) font.getHeight() + getButtonRow().getHeight() + 20 + editorHeight + editorGap;
    setWindowSize (w, h);
}

void InputTextWindow::focusDefaultButton()
{
    if (textEditor.isShowing())
        textEditor.grabKeyboardFocus();
}

void InputTextWindow::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    // Only the default look sets the field's font to bold; any other look leaves the font the
    // field already has.
    if (dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()) != nullptr)
        textEditor.applyFontToAllText (DefaultLookAndFeel::getDefaultBoldFont());

    fitButtons();
}

void InputTextWindow::resized()
{
    // The whole layout here, not the alert's and then a correction: the two would keep
    // moving the prompt back and forth through childBoundsChanged.
    WindowComponent::resized();
    placeButtonRow();

    auto area = getMessageArea();
    // jmin keeps the height at zero or above. A 15 px message area ends up 0 high, and the field
    // then goes 4 px below its top.
    area.setHeight (area.getHeight() - jmin (editorHeight, area.getHeight()));
    getMessageLabel().setBounds (area);
    textEditor.setBounds (area.getX(), area.getBottom() + editorGap, area.getWidth(), editorHeight);
}

void InputTextWindow::textEditorReturnKeyPressed (TextEditor&)
{
    // With no default button set, Return does nothing.
    if (auto* b = getDefaultButton())
        buttonClicked (b);
}

void InputTextWindow::textEditorEscapeKeyPressed (TextEditor&)
{
    if (auto* b = getEscapeButton())
        buttonClicked (b);
}
}
