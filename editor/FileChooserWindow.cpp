/*
 * Wraps a framework file browser in a window that opens or saves one file with a given extension.
 * Double clicks, Return in the name field and the confirm button all lead to choose. choose checks
 * the file, asks before overwriting in save mode and hands the result to finish, which hides the
 * window and then passes the file to the callback. The answer to an overwrite question arrives in
 * alertWindowResult, which acts on the file kept in pendingFile.
 */
#include "editor/FileChooserWindow.h"

namespace
{
int browserFlags (int mode)
{
    return juce::FileBrowserComponent::canSelectFiles
         | (mode == FileChooserWindow::saveMode ? juce::FileBrowserComponent::saveMode
                                                : juce::FileBrowserComponent::openMode);
}

juce::File startFolder (const juce::File& folder)
{
    // A start folder that is missing or is not a folder falls back to the user's home folder.
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
}

FileChooserWindow::FileChooserWindow (const juce::String& title, int chooserMode, const juce::File& initialFolder,
                                      const juce::String& fileExtension, Callback callback)
    : mode (chooserMode),
      extension (fileExtension),
      onChosen (std::move (callback)),
      filter ("*" + fileExtension, "*", fileExtension),
      browser (browserFlags (chooserMode), startFolder (initialFolder), &filter, nullptr),
      confirmButton (chooserMode == saveMode ? "Save" : "Load")
{
    setTitle (title);
    browser.addListener (this);
    addAndMakeVisible (browser);

    // The editor's look lays the browser out without the framework's own name box, so a save
    // chooser brings its own field for the new file's name.
    if (mode == saveMode)
    {
        nameLabel.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (nameLabel);
        nameField.addListener (this);
        addAndMakeVisible (nameField);
    }

    for (auto* b : { &confirmButton, &cancelButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }

    setWindowSize (420, 300);
}

FileChooserWindow::~FileChooserWindow()
{
    nameField.removeListener (this);
    browser.removeListener (this);
}

juce::File FileChooserWindow::getChosenFile() const
{
    if (mode == saveMode)
    {
        const auto name = nameField.getText().trim();
        // An empty or blank name gives the null File, which choose rejects. A name such as mine
        // becomes a child of the folder the browser is showing.
        return name.isEmpty() ? juce::File() : browser.getRoot().getChildFile (name);
    }

    return browser.getHighlightedFile();
}

void FileChooserWindow::fileClicked (const juce::File& file, const juce::MouseEvent&)
{
    // Clicking an existing file copies its name into the field, so saving over it takes one more
    // step; clicks on folders are ignored.
    if (mode == saveMode && file.existsAsFile())
        nameField.setText (file.getFileName(), false);
}

void FileChooserWindow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    choose (getChosenFile());
}

juce::File FileChooserWindow::getTargetFile (const juce::File& file) const
{
    // Save mode forces the extension, so both mine and mine.txt become mine with the given
    // extension.
    return mode == saveMode ? file.withFileExtension (extension) : file;
}

void FileChooserWindow::choose (const juce::File& file)
{
    // The null File, a folder or a nameless file does nothing, so confirming with nothing chosen
    // is ignored.
    if (file == juce::File() || file.isDirectory() || file.getFileName().isEmpty())
        return;

    const auto target = getTargetFile (file);

    if (mode == openMode)
    {
        if (target.existsAsFile())
            finish (target);
        return;
    }

    // Existence is checked on the name with the extension already added, so the question is asked
    // about the file that will actually be written.
    if (! target.exists())
    {
        finish (target);
        return;
    }

    pendingFile = target;
    overwriteAlert = Zor::AlertWindow::show (this, "Save",
                                             "The file \"" + target.getFileName()
                                                 + "\" already exists. Do you want to overwrite it?",
                                             { Zor::AlertWindow::overwriteCode, Zor::AlertWindow::cancelCode },
                                             Zor::AlertWindow::cancelCode, Zor::AlertWindow::cancelCode,
                                             getParentComponent() != nullptr ? getParentComponent() : this);
}

void FileChooserWindow::alertWindowResult (Zor::AlertWindow*, int code)
{
    // The pending file is taken and cleared first, so each alert answer acts at most once; any
    // answer other than overwrite simply drops it.
    const auto target = pendingFile;
    pendingFile = juce::File();

    if (code == Zor::AlertWindow::overwriteCode)
        finish (target);
}

void FileChooserWindow::finish (const juce::File& file)
{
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
    else if (button == &cancelButton)
        hide();
    else
        WindowComponent::buttonClicked (button);
}

void FileChooserWindow::resized()
{
    WindowComponent::resized();

    auto area = getContentBounds();
    // Working up from the bottom: 24 pixels of buttons, a 6-pixel gap and, when saving, a 22-pixel
    // name row and another 6-pixel gap. For a content area 280 high, the save browser gets 222.
    auto buttons = area.removeFromBottom (24);
    area.removeFromBottom (6);

    if (mode == saveMode)
    {
        auto nameRow = area.removeFromBottom (22);
        area.removeFromBottom (6);
        nameLabel.setBounds (nameRow.removeFromLeft (70));
        nameField.setBounds (nameRow);
    }

    browser.setBounds (area);

    cancelButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (6);
    confirmButton.setBounds (buttons.removeFromRight (80));
}
