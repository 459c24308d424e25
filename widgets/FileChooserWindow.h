#pragma once

#include "widgets/AlertWindow.h"
#include "widgets/WindowComponent.h"

/** An in-editor file chooser for loading or saving one kind of file, so that choosing a file
    opens no window outside the host's editor, and the chooser goes with the editor.

    For saving, the name typed in its one name field gets the required extension in place of its
    own, and an existing file is overwritten only after the user agreed to it. An open chooser can
    show the same field, to open a file by its typed name. Cancel, Escape and the close button end
    it without a file.
*/
class FileChooserWindow : public WindowComponent,
                          public juce::FileBrowserListener,
                          public juce::TextEditor::Listener,
                          public Zor::AlertWindow::Caller
{
public:
    enum Mode
    {
        openMode = 0,
        saveMode = 1
    };

    /** Receives the file the user settled on; never called when the user cancels. */
    using Callback = std::function<void (const juce::File&)>;

    /** `extension` starts with a dot: a saved file gets it, and a name typed to open may leave it out. The list shows the files matching
        `patterns` ("*.a;*.b"), by default those ending with the extension. A folder that does not
        exist opens the user's home instead. */
    FileChooserWindow (const juce::String& title, int mode, const juce::File& initialFolder,
                       const juce::String& extension, Callback onChosen, const juce::String& patterns = {});
    ~FileChooserWindow() override;

    /** What the confirm button does with the browser's file: saving to an existing file asks
        first, opening a file that is not there says so, a folder is gone into; an empty name
        does nothing. */
    void choose (const juce::File& file);
    /** Ends the choice without a file. */
    void cancel();

    /** The file a save would write, from the name the user gave. */
    juce::File getTargetFile (const juce::File& file) const;

    /** The file the confirm button would take: the typed name in the shown folder when the name
        field shows, else (or with no name typed when opening) the highlighted file. */
    juce::File getChosenFile() const;

    /** Gives an open chooser the name field a save chooser has; it takes the keys when shown,
        and the up and down keys still move through the files. */
    void showNameField();
    bool isNameFieldShown() const noexcept { return nameFieldShown; }

    int getMode() const noexcept { return mode; }
    juce::FileBrowserComponent& getBrowser() noexcept { return browser; }
    /** The name field (hidden in an open chooser unless asked for). */
    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    /** The overwrite question while it is open, else null. */
    Zor::AlertWindow* getOverwriteAlert() const noexcept { return overwriteAlert.get(); }
    /** The message that a typed name to open names no file, while it is open, else null. */
    Zor::AlertWindow* getNotFoundAlert() const noexcept { return notFoundAlert.get(); }

    bool dimsBackground() const override { return true; }
    void resized() override;
    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void alertWindowResult (Zor::AlertWindow*, int code) override;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

private:
    /** Up and down in the name field go to the file list. */
    struct ListKeys : public juce::KeyListener
    {
        explicit ListKeys (FileChooserWindow& o) : owner (o) {}
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        FileChooserWindow& owner;
    };

    void finish (const juce::File& file);

    int mode;
    bool nameFieldShown = false;
    ListKeys listKeys { *this };
    juce::String extension;
    Callback onChosen;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::Label nameLabel { {}, "File name:" };
    juce::TextEditor nameField;
    juce::TextButton confirmButton, cancelButton { "Cancel" };
    std::unique_ptr<Zor::AlertWindow> overwriteAlert, notFoundAlert;
    juce::File pendingFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileChooserWindow)
};
