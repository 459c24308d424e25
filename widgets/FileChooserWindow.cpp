/*
 * Runs a file chooser inside the editor's own window. It combines a wildcard-filtered
 * FileBrowserComponent, an optional name row, and Open/Save and Cancel buttons. Confirm, Return
 * and double clicks all go through choose, mostly with getChosenFile's result. choose goes into
 * folders, checks that a file exists before opening it (trying the typed name plus the extension
 * too), and for saving swaps in the extension and asks before overwriting. The alerts answer
 * through alertWindowResult, and pendingFile holds the save target between the question and the
 * answer. finish hides the window and then calls the callback, while cancel drops both alerts and
 * the pending file and hides it.
 */
#include "widgets/FileChooserWindow.h"

namespace
{
int browserFlags (int mode)
{
    // Folders are never selectable, and any mode other than saveMode opens.
    return juce::FileBrowserComponent::canSelectFiles
         | (mode == FileChooserWindow::saveMode ? juce::FileBrowserComponent::saveMode
                                                : juce::FileBrowserComponent::openMode);
}

juce::File startFolder (const juce::File& folder)
{
    // A path that is missing or is not a folder falls back to the user's home.
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
}

FileChooserWindow::FileChooserWindow (const juce::String& titleText, int chooserMode, const juce::File& initialFolder,
                                      const juce::String& fileExtension, Callback callback, const juce::String& patterns)
    : mode (chooserMode),
      extension (fileExtension),
      onChosen (std::move (callback)),
      filter (patterns.isNotEmpty() ? patterns : "*" + fileExtension, "*", fileExtension),
      browser (browserFlags (chooserMode), startFolder (initialFolder), &filter, nullptr),
      confirmButton (chooserMode == saveMode ? "Save" : "Open")
{
    setTitle (titleText);
    setWantsKeyboardFocus (true);
    browser.addListener (this);
    addAndMakeVisible (browser);

    // The framework's own name box keeps whatever place the look it was made with gave it, and
    // nothing reads it here: a save chooser has one name field, its own.
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            box->setVisible (false);

    nameLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (nameLabel);
    nameField.setSelectAllWhenFocused (true);
    nameField.addListener (this);
    // ListKeys lets the up, down and page keys typed in the field move the file list instead.
    nameField.addKeyListener (&listKeys);
    addChildComponent (nameField);
    // An open chooser keeps the row hidden until showNameField is called.
    if (mode == saveMode)
        showNameField();

    for (auto* b : { &confirmButton, &cancelButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }

    setWindowSize (420, 300);
}

FileChooserWindow::~FileChooserWindow()
{
    nameField.removeKeyListener (&listKeys);
    nameField.removeListener (this);
    browser.removeListener (this);
}

void FileChooserWindow::showNameField()
{
    nameFieldShown = true;
    nameLabel.setVisible (true);
    nameField.setVisible (true);
    // Relayout makes room for the name row.
    resized();
}

juce::File FileChooserWindow::getChosenFile() const
{
    // The typed name is trimmed, and a hidden field counts as empty. "  a.txt " in the shown
    // folder /x gives /x/a.txt.
    const auto name = nameFieldShown ? nameField.getText().trim() : juce::String();
    if (name.isNotEmpty())
        return browser.getRoot().getChildFile (name);

    // Saving with no name gives an empty File, which choose ignores.
    return mode == saveMode ? juce::File() : browser.getHighlightedFile();
}

void FileChooserWindow::fileClicked (const juce::File& file, const juce::MouseEvent&)
{
    // Only files, not folders, put their name in the field. Passing false keeps the field from
    // notifying its listeners.
    if (nameFieldShown && file.existsAsFile())
        nameField.setText (file.getFileName(), false);
}

void FileChooserWindow::selectionChanged()
{
    // Moving through the list by keys names the file as a click does.
    const auto file = browser.getHighlightedFile();
    if (nameFieldShown && file.existsAsFile())
        nameField.setText (file.getFileName(), false);
}

bool FileChooserWindow::ListKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool moves = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
                    || key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey);
    auto* list = dynamic_cast<juce::Component*> (owner.browser.getDisplayComponent());
    // Keys other than the four movement keys return false, so the field handles them as text.
    return moves && list != nullptr && list->keyPressed (key);
}

void FileChooserWindow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    choose (getChosenFile());
}

void FileChooserWindow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancel();
}

bool FileChooserWindow::keyPressed (const juce::KeyPress& key)
{
    // Escape anywhere in the window cancels, and every other key is left unhandled.
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    return false;
}

void FileChooserWindow::focusGained (FocusChangeType)
{
    // Opened, the keys go where the user works: the name of a file, else the file list.
    if (nameFieldShown)
        nameField.grabKeyboardFocus();
    else if (auto* list = dynamic_cast<juce::Component*> (browser.getDisplayComponent()))
        list->grabKeyboardFocus();
}

juce::File FileChooserWindow::getTargetFile (const juce::File& file) const
{
    // withFileExtension replaces any extension: with ".preset", both "song.txt" and "song" become
    // "song.preset".
    return mode == saveMode ? file.withFileExtension (extension) : file;
}

void FileChooserWindow::choose (const juce::File& file)
{
    // The empty File from a nameless save, and any other nameless file, does nothing.
    if (file == juce::File() || file.getFileName().isEmpty())
        return;

    // A folder, typed or highlighted, is gone into, as the list's double click does.
    if (file.isDirectory())
    {
        browser.setRoot (file);
        // The field is cleared so the next confirm does not re-enter the same folder.
        nameField.clear();
        return;
    }

    const auto target = getTargetFile (file);

    if (mode == openMode)
    {
        // A name typed without its extension names the file with it, as a saved name does.
        const auto withExtension = target.getSiblingFile (target.getFileName() + extension);
        // The name is tried as typed first: "song" is opened if it exists, else "song.preset".
        if (target.existsAsFile())
            finish (target);
        else if (extension.isNotEmpty() && withExtension.existsAsFile())
            finish (withExtension);
        else
        {
            // The shown folder's path is in the chooser already; one typed elsewhere is named.
            const auto folder = target.getParentDirectory();
            // The alert goes on the window's parent when there is one. It is kept in notFoundAlert
            // so alertWindowResult can tell it from the overwrite question.
            notFoundAlert = Zor::AlertWindow::showOk (this, getWindowTitle(),
                                                      "There is no file \"" + target.getFileName() + "\" in "
                                                          + (folder == browser.getRoot() ? juce::String ("this folder")
                                                                                         : "\"" + folder.getFullPathName() + "\"") + ".",
                                                      getParentComponent() != nullptr ? getParentComponent() : this);
        }
        return;
    }

    // exists() is true for folders as well as files, so either one triggers the question.
    if (! target.exists())
    {
        finish (target);
        return;
    }

    // The target is kept because the answer arrives later, in alertWindowResult.
    pendingFile = target;
    overwriteAlert = Zor::AlertWindow::show (this, "Save",
                                             "The file \"" + target.getFileName()
                                                 + "\" already exists. Do you want to overwrite it?",
                                             { Zor::AlertWindow::overwriteCode, Zor::AlertWindow::cancelCode },
                                             Zor::AlertWindow::cancelCode, Zor::AlertWindow::cancelCode,
                                             getParentComponent() != nullptr ? getParentComponent() : this);
}

void FileChooserWindow::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    // Alerts are told apart by pointer. Any alert other than the not-found message is taken as the
    // overwrite answer.
    if (alert != nullptr && alert == notFoundAlert.get())
    {
        // Back to the name, to put it right.
        notFoundAlert.reset();
        if (nameField.isShowing())
            nameField.grabKeyboardFocus();
        return;
    }

    // Every answer clears the pending file, but only overwriteCode writes it.
    const auto target = pendingFile;
    pendingFile = juce::File();

    if (code == Zor::AlertWindow::overwriteCode)
        finish (target);
}

void FileChooserWindow::cancel()
{
    // Destroying the alerts closes any that are still open, so no answer arrives after cancelling.
    overwriteAlert.reset();
    notFoundAlert.reset();
    pendingFile = juce::File();
    hide();
}

void FileChooserWindow::finish (const juce::File& file)
{
    // The window is hidden before the callback runs, so the callback finds the chooser already
    // closed.
    hide();

    if (onChosen != nullptr)
        onChosen (file);
}

void FileChooserWindow::fileDoubleClicked (const juce::File& file)
{
    choose (file);
}

void FileChooserWindow::buttonClicked (juce::Button* button)
{
    if (button == &confirmButton)
        choose (getChosenFile());
    else if (button == &cancelButton || button == &getCloseButton())
        cancel();
    else
        WindowComponent::buttonClicked (button);
}

void FileChooserWindow::resized()
{
    WindowComponent::resized();

    auto area = getContentBounds();
    // Rows are taken from the bottom: 24 px of buttons, a 6 px gap, then, when the field shows, a
    // 22 px name row and another gap. The browser gets the rest, so a content height of 260 gives
    // it 202 px, or 230 px without the name row.
    auto buttons = area.removeFromBottom (24);
    area.removeFromBottom (6);

    if (nameFieldShown)
    {
        auto nameRow = area.removeFromBottom (22);
        area.removeFromBottom (6);
        nameLabel.setBounds (nameRow.removeFromLeft (70));
        nameField.setBounds (nameRow);
    }

    browser.setBounds (area);

    // Cancel is rightmost, with the 80 px confirm button 6 px to its left.
    cancelButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (6);
    confirmButton.setBounds (buttons.removeFromRight (80));
}
