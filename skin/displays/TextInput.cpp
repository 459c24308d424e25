/*
 * A text field bound to a parameter. It paints the parameter's text, or a default text when empty,
 * in a rounded box, and on a click or double click opens a ModalTextEditor over itself. The editor
 * is made on the first showEditor and kept; listeners added before that wait in pendingListeners.
 * The field's colours, font, indent and justification are copied onto the editor, which draws no
 * box of its own. On commit the typed text is read as a parameter value and applied in one
 * gesture, and the field then shows the parameter's own text.
 */
#include "skin/displays/TextInput.h"
#include "skin/archive/SkinLimits.h"
#include "skin/archive/SkinSource.h"
#include "core/parameters/TypedValue.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
// Kept as an int so it sits in one list with the cast TextEditor ids in copyColoursToEditor.
const int caretColourId = CaretComponent::caretColourId;

/** The skin's colour attributes and the colour ids they set. */
const std::pair<const char*, int> skinColours[] = {
    { "backgroundColour",      TextEditor::backgroundColourId },
    { "textColour",            TextEditor::textColourId },
    { "highlightColour",       TextEditor::highlightColourId },
    { "highlightedTextColour", TextEditor::highlightedTextColourId },
    { "caretColour",           caretColourId },
    { "outlineColour",         TextEditor::outlineColourId },
    { "focusedOutlineColour",  TextEditor::focusedOutlineColourId },
};
}

TextInput::TextInput (const String& nameToUse, const String& initialText)
    : Component (nameToUse),
      text (initialText)
{
    // Defaults; any colour attribute in the skin overrides them in configure.
    setColour (TextEditor::backgroundColourId, Colour (0xffe3e3e3));
    setColour (TextEditor::textColourId, Colours::black);
    setColour (TextEditor::highlightColourId, Colour (0xffffa500));
    setColour (TextEditor::highlightedTextColourId, Colours::black);
    setColour (TextEditor::outlineColourId, Colours::white);
    setColour (TextEditor::focusedOutlineColourId, Colour (0xffff4500).withAlpha (0.75f));
}

TextInput::~TextInput()
{
    // The field dies before its members: the editor must not report to it while it goes.
    if (editor != nullptr)
        editor->removeModalListener (this);
}

void TextInput::configure (const XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    // Without the attribute, parameter reset is switched off.
    if (! element.hasAttribute ("paramReset"))
        setParamReset (false);

    // The field's first text comes from the "name" attribute.
    setText (element.getStringAttribute ("name"));

    const auto editable = element.getStringAttribute ("editable");

    // A missing or unknown value keeps the current setting.
    if (editable == "no")
        setEditable (false, false);
    else if (editable == "onClick")
        setEditable (true, false);
    else if (editable == "onDoubleClick")
        setEditable (false, true);

    if (element.hasAttribute ("defaultText"))
        setDefaultText (element.getStringAttribute ("defaultText"));

    const auto justificationName = element.getStringAttribute ("justification");

    // A missing or unknown name keeps the current justification.
    if (justificationName == "left")
        setJustification (Justification::left);
    else if (justificationName == "center")
        setJustification (Justification::centred);
    else if (justificationName == "right")
        setJustification (Justification::right);

    for (const auto& [attribute, colourId] : skinColours)
        if (element.hasAttribute (attribute))
            setColour (colourId, Colour ((uint32) element.getStringAttribute (attribute, "0").getHexValue32()));

    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("font"))
        {
            const auto styleName = child->hasAttribute ("styleOSX") ? child->getStringAttribute ("styleOSX")
                                                                   : child->getStringAttribute ("style");
            // "styleOSX" takes precedence over "style"; only "bold" asks for the bold typeface.
            auto newFont = source.getTypeface (child->getStringAttribute ("name"), styleName == "bold" ? 1 : 0);

            // A missing or zero height would make the text vanish; the field keeps its own then.
            const auto height = (float) child->getDoubleAttribute ("height", 0.0);
            newFont.setHeight (height > 0.0f ? height : font.getHeight());
            newFont.setExtraKerningFactor ((float) child->getDoubleAttribute ("extraKerning", 0.0));
            setFont (newFont);
        }
        else if (child->getTagName().equalsIgnoreCase ("pos"))
        {
            setTopLeftPosition (SkinLimits::position (*child));
        }
        else if (child->getTagName().equalsIgnoreCase ("size"))
        {
            // Only the width and height of the size child are used.
            const auto size = SkinLimits::size (*child);
            setSize (size.x, size.y);
        }
    }
}

void TextInput::setText (const String& newText)
{
    // Setting the same text again does nothing, so the editor's contents are not reset.
    if (newText == text)
        return;

    text = newText;

    if (editor != nullptr)
        editor->setText (text, false);

    repaint();
}

void TextInput::setDefaultText (const String& newDefaultText)
{
    if (newDefaultText == defaultText)
        return;

    defaultText = newDefaultText;

    // The default text only shows while the text is empty.
    if (text.isEmpty())
        repaint();
}

void TextInput::setJustification (Justification newJustification)
{
    if (newJustification != justification)
    {
        justification = newJustification;
        updateEditorJustification();
        repaint();
    }
}

void TextInput::setIndent (int newIndent)
{
    if (newIndent != indent)
    {
        indent = newIndent;
        updateEditorIndents();
        repaint();
    }
}

void TextInput::setFont (const Font& newFont)
{
    if (newFont == font)
        return;

    font = newFont;

    if (editor != nullptr)
    {
        editor->setFont (font);
        editor->applyFontToAllText (font);
        updateEditorIndents();
    }

    repaint();
}

void TextInput::setEditable (bool onClick, bool onDoubleClick)
{
    editOnClick = onClick;
    // Click wins: asking for both gives editing on click only.
    editOnDoubleClick = onDoubleClick && ! onClick;
}

void TextInput::addEditorListener (ModalTextEditor::ModalListener* listener)
{
    // Goes straight to an existing editor. Before one exists it is queued once; null is dropped.
    if (editor != nullptr)
        editor->addModalListener (listener);
    else if (listener != nullptr)
        pendingListeners.addIfNotAlreadyThere (listener);
}

void TextInput::showEditor()
{
    if (editor == nullptr)
    {
        // Made on the first show and named after the field. The field registers before the queued
        // listeners, so it hears each event first.
        editor = std::make_unique<ModalTextEditor> (getName());
        editor->addModalListener (this);
        editor->setBounds (getLocalBounds());
        editor->setFont (font);
        copyColoursToEditor();
        updateEditorIndents();
        updateEditorJustification();

        // After the handover the queue is empty, and later listeners go directly to the editor.
        for (auto* listener : pendingListeners)
            editor->addModalListener (listener);

        pendingListeners.clear();
        // Added hidden; each show below makes it visible.
        addChildComponent (*editor);
    }

    // Every show starts again from the field's text, with all of it selected.
    editor->clear();
    editor->setText (text, false);
    // Applied after setText so the whole text takes the field's font.
    editor->applyFontToAllText (font);
    editor->selectAll();
    editor->setVisible (true);
    editor->toFront (true);
    editor->grabKeyboardFocus();
    repaint();
}

void TextInput::parameterValueChanged (Parameter* parameter)
{
    setText (parameter->getText());
}

void TextInput::mouseDown (const MouseEvent& e)
{
    if (editOnClick && isPlainPress (e))
        showEditor();
}

void TextInput::mouseDoubleClick (const MouseEvent& e)
{
    if (editOnDoubleClick && isPlainPress (e))
        showEditor();
}

bool TextInput::isPlainPress (const MouseEvent& e) const
{
    // Shift and the right button belong to the editor (reset, parameter information).
    return isEnabled() && ! e.mods.isShiftDown() && ! e.mods.isPopupMenu();
}

void TextInput::paint (Graphics& g)
{
    const auto background = findColour (TextEditor::backgroundColourId);
    // The outline switches to the focused colour while the editor is open.
    const auto outline = findColour (isBeingEdited() ? TextEditor::focusedOutlineColourId
                                                     : TextEditor::outlineColourId);
    const auto bounds = getLocalBounds();

    // With both colours visible they are drawn in one call; otherwise only the visible one is
    // drawn.
    if (! background.isTransparent() && ! outline.isTransparent())
    {
        DefaultLookAndFeel::drawRoundedBox (g, bounds, background, outline, 3.5f, 1.0f);
    }
    else
    {
        if (! background.isTransparent())
            DefaultLookAndFeel::fillRoundedRectangle (g, bounds, background, 3.5f);

        if (! outline.isTransparent())
            DefaultLookAndFeel::drawRoundedRectangle (g, bounds, outline, 4.0f, 1.0f);
    }

    // While editing, the editor shows the text, so it is not drawn twice.
    if (isBeingEdited())
        return;

    g.setColour (findColour (TextEditor::textColourId));
    g.setFont (font);
    // The indent is kept on both sides.
    g.drawText (getShownText(), indent, 0, getWidth() - 2 * indent, getHeight(), justification, false);
}

String TextInput::getShownText() const
{
    const auto& shown = text.isEmpty() ? defaultText : text;
    const auto room = (float) (getWidth() - 2 * indent);
    if (font.getStringWidthFloat (shown) <= room)
        return shown;

    // Cut between letters with an ellipsis, so a long name never looks like a shorter one.
    const String ellipsis ("...");
    // A binary search for the longest prefix that fits with "..." appended. fitting is a length
    // known to fit, and tooMany one known not to fit. With 20 letters, 10 fitting and 15 not, the
    // next try is 12. If no letter fits, only "..." is shown.
    int fitting = 0, tooMany = shown.length();
    while (tooMany - fitting > 1)
    {
        const int middle = (fitting + tooMany) / 2;
        if (font.getStringWidthFloat (shown.substring (0, middle).trimEnd() + ellipsis) <= room)
            fitting = middle;
        else
            tooMany = middle;
    }
    // trimEnd keeps a space from sitting before the ellipsis.
    return shown.substring (0, fitting).trimEnd() + ellipsis;
}

void TextInput::resized()
{
    // The editor follows the field's bounds; its top indent depends on the height.
    if (editor != nullptr)
    {
        editor->setBounds (getLocalBounds());
        updateEditorIndents();
    }
}

void TextInput::colourChanged()
{
    // The field's colours are copied to the editor, which would otherwise keep the old ones.
    copyColoursToEditor();
    repaint();
}

void TextInput::copyColoursToEditor()
{
    if (editor == nullptr)
        return;

    // Only the caret, text and highlight colours go across.
    for (auto id : { caretColourId, (int) TextEditor::textColourId, (int) TextEditor::highlightedTextColourId,
                     (int) TextEditor::highlightColourId })
        editor->setColour (id, findColour (id));

    // The field draws its own box under the editor.
    for (auto id : { TextEditor::backgroundColourId, TextEditor::outlineColourId,
                     TextEditor::focusedOutlineColourId, TextEditor::shadowColourId })
        editor->setColour (id, Colours::transparentBlack);
}

void TextInput::updateEditorJustification()
{
    // The typed text stays where the shown text was; the top indent places it vertically.
    if (editor != nullptr)
        editor->setJustification (Justification (justification.getOnlyHorizontalFlags()));
}

void TextInput::updateEditorIndents()
{
    if (editor != nullptr)
        editor->setIndents (indent - 1, (int) (((float) getHeight() - font.getHeight()) / 2.0f));
}

void TextInput::modalTextChanged (ModalTextEditor* ed)
{
    // Each edit is copied into the field's text; the field does not draw it while editing.
    setText (ed->getText());
}

void TextInput::modalTextCommitted (ModalTextEditor*)
{
    auto* parameter = getParameter();

    // An unbound field keeps whatever was typed.
    if (parameter == nullptr)
        return;

    // A text that is no value of the parameter changes nothing: the field shows the value again.
    const auto typed = TypedValue::read (*parameter, text);

    // An unreadable text puts the parameter's text back.
    if (! typed)
    {
        setText (parameter->getText());
        return;
    }

    // One edit for the host, like any other change the user makes.
    parameter->beginChangeGesture();
    typed->applyTo (*parameter, true);
    parameter->endChangeGesture();

    // What the display makes of it ("1800" shows as "1.8kHz"), even when the value was already there.
    setText (parameter->getText());

    // Listeners hear of every commit, even when the value did not change.
    callListeners ([this] (Listener& l) { l.controllerValueChanged (this); });
}

void TextInput::modalEditingCancelled (ModalTextEditor* ed)
{
    setText (ed->getText());
}

void TextInput::modalEditingFinished (ModalTextEditor*)
{
    // Hidden but kept, so the next showEditor reuses it.
    if (editor != nullptr)
        editor->setVisible (false);

    repaint();
}
