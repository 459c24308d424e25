#pragma once

#include "widgets/AlertWindow.h"

namespace Zor
{
/** An alert asking for one line of text, with OK (default) and Cancel (escape). */
class InputTextWindow : public AlertWindow,
                        public juce::TextEditor::Listener
{
public:
    InputTextWindow (Caller* caller, const juce::String& title, const juce::String& prompt,
                     const juce::String& initialText);
    ~InputTextWindow() override;

    /** Creates and shows the window in the parent (or the caller when that is a component). */
    static std::unique_ptr<InputTextWindow> show (Caller* caller, const juce::String& title,
                                                  const juce::String& prompt, const juce::String& text,
                                                  juce::Component* parent = nullptr);

    juce::String getText() const { return textEditor.getText(); }
    juce::TextEditor& getTextEditor() noexcept { return textEditor; }

    void fitToMessage() override;
    void focusDefaultButton() override;
    void lookAndFeelChanged() override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

private:
    juce::TextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputTextWindow)
};
}
