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

    for (auto* b : { &confirmButton, &cancelButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }

    setWindowSize (420, 300);
}

FileChooserWindow::~FileChooserWindow()
{
    browser.removeListener (this);
}

juce::File FileChooserWindow::getTargetFile (const juce::File& file) const
{
    return mode == saveMode ? file.withFileExtension (extension) : file;
}

void FileChooserWindow::choose (const juce::File& file)
{
    if (file == juce::File() || file.isDirectory() || file.getFileName().isEmpty())
        return;

    const auto target = getTargetFile (file);

    if (mode == openMode)
    {
        if (target.existsAsFile())
            finish (target);
        return;
    }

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
        choose (browser.getSelectedFile (0));
    else if (button == &cancelButton)
        hide();
    else
        WindowComponent::buttonClicked (button);
}

void FileChooserWindow::resized()
{
    WindowComponent::resized();

    auto area = getContentBounds();
    auto buttons = area.removeFromBottom (24);
    area.removeFromBottom (6);
    browser.setBounds (area);

    cancelButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (6);
    confirmButton.setBounds (buttons.removeFromRight (80));
}
