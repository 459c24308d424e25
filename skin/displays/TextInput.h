#pragma once

#include "widgets/DefaultLookAndFeel.h"
#include "core/binding/GUIController.h"
#include "widgets/ModalTextEditor.h"

class SkinSource;

/** A one-line text field drawn by itself: a rounded box with a text that turns into an editing
    field when clicked (or double-clicked). Bound to a parameter it shows the parameter's text
    and sets the parameter from what the user typed; unbound it is an editable label. */
class TextInput : public juce::Component,
                  public GUIController,
                  public ModalTextEditor::ModalListener,
                  public juce::SettableTooltipClient
{
public:
    explicit TextInput (const juce::String& nameToUse = {}, const juce::String& initialText = {});
    ~TextInput() override;

    using GUIController::configure;
    /** Reads "editable", "defaultText", "justification", the font, the colours, "pos" and "size". */
    void configure (const juce::XmlElement& element, SkinSource& source);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    /** The text as the field draws it: the text, or the default text while it is empty, ending
        in "..." where it is cut when it is too long for the field. */
    juce::String getShownText() const;

    /** Shown instead of the text while the text is empty. */
    void setDefaultText (const juce::String& newDefaultText);
    const juce::String& getDefaultText() const noexcept { return defaultText; }

    void setJustification (juce::Justification newJustification);
    juce::Justification getJustification() const noexcept { return justification; }

    void setIndent (int newIndent);
    int getIndent() const noexcept { return indent; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** Double-click editing only applies when single-click editing is off. */
    void setEditable (bool onClick, bool onDoubleClick);
    bool isEditableOnClick() const noexcept { return editOnClick; }
    bool isEditableOnDoubleClick() const noexcept { return editOnDoubleClick; }

    /** Adds a listener to the editing field, now or as soon as the field is made. */
    void addEditorListener (ModalTextEditor::ModalListener* listener);

    /** Opens the editing field with the whole text selected and the keyboard focus in it. */
    void showEditor();
    bool isBeingEdited() const noexcept { return editor != nullptr && editor->isVisible(); }
    /** The editing field; null until the first edit. */
    ModalTextEditor* getEditor() const noexcept { return editor.get(); }

    void parameterValueChanged (Parameter*) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;

    void modalTextChanged (ModalTextEditor*) override;
    void modalTextCommitted (ModalTextEditor*) override;
    void modalEditingCancelled (ModalTextEditor*) override;
    void modalEditingFinished (ModalTextEditor*) override;

private:
    bool isPlainPress (const juce::MouseEvent&) const;
    void copyColoursToEditor();
    void updateEditorIndents();
    void updateEditorJustification();

    juce::Array<ModalTextEditor::ModalListener*> pendingListeners;
    juce::String text, defaultText;
    std::unique_ptr<ModalTextEditor> editor;
    juce::Font font = DefaultLookAndFeel::getDefaultFont().withHeight (13.0f);
    juce::Justification justification { juce::Justification::centredLeft };
    int indent = 5;
    bool editOnClick = true;
    bool editOnDoubleClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInput)
};
