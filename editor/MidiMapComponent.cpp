/*
 * A status-bar page whose Load and Save buttons move the plug-in's MIDI CC map to and from a file.
 * A click goes through buttonClicked to chooseFileToLoad or chooseFileToSave. Each of these opens
 * a FileChooserWindow through openChooser, with a callback that asks the map to load or save and
 * reports the outcome in the editor's status bar. The chooser is held in this page's unique_ptr,
 * so opening another one destroys the previous one.
 */
#include "editor/MidiMapComponent.h"

#include "core/pluginbase/BasePlugin.h"
#include "editor/BasePluginEditor.h"
#include "editor/EditorIcons.h"

MidiMapComponent::MidiMapComponent (BasePlugin& owner)
    : StatusBarPage (juce::Colour (0xffd0d0d0), "Midi CC Map", EditorIcons::createMidiIcon()),
      processor (owner)
{
    for (auto* b : { &loadButton, &saveButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    // The minimum width of 115 fits both 45-wide buttons at x 10 and x 60, which end at 105 and
    // leave a 10 px margin; a longer title makes the page wider.
    setSize (juce::jmax (115, getWidthForTitle()), 60);
}

MidiMapComponent::~MidiMapComponent() = default;

juce::String MidiMapComponent::getMapFileExtension (const BasePlugin& owner)
{
    // For a product code "ABC" this gives ".abcccmap". The chooser uses it as its extension, and
    // the settings page uses it in its "*" filter.
    return "." + owner.getProductCode().toLowerCase() + "ccmap";
}

void MidiMapComponent::openChooser (const juce::String& title, int mode, FileChooserWindow::Callback callback)
{
    auto* editor = BasePluginEditor::of (processor);

    // With no open editor there is nowhere to show the chooser, so nothing opens and the callback
    // is dropped.
    if (editor == nullptr)
        return;

    // The chooser starts in the current map file's folder and falls back to the user data folder
    // when that folder is not an existing directory.
    const auto folder = processor.getMidiControlMap().getMapFile().getParentDirectory();
    chooser = std::make_unique<FileChooserWindow> (title, mode, folder.isDirectory() ? folder : processor.getUserDataFolder(),
                                                   getMapFileExtension (processor), std::move (callback));
    // A map is loaded by a typed name as a package is imported by one.
    if (mode == FileChooserWindow::openMode)
        chooser->showNameField();
    // The chooser is a child of the editor but stays owned here. It is added hidden and appears
    // only on show().
    editor->addChildComponent (*chooser);
    chooser->show();
}

void MidiMapComponent::chooseFileToLoad()
{
    openChooser ("Load MIDI CC map", FileChooserWindow::openMode, [this] (const juce::File& file)
    {
        // A false result is reported as a file that is not a map of this plug-in.
        const bool loaded = processor.getMidiControlMap().loadFromFile (file);

        // Said either way, so a good load replaces what an earlier bad one left in the status bar.
        if (auto* editor = BasePluginEditor::of (processor))
            editor->showStatusMessage (loaded ? "MIDI CC map \"" + file.getFileName() + "\" loaded."
                                              : "\"" + file.getFileName() + "\" is not a MIDI CC map of this plug-in.");
    });
}

void MidiMapComponent::chooseFileToSave()
{
    openChooser ("Save MIDI CC map as", FileChooserWindow::saveMode, [this] (const juce::File& file)
    {
        const bool saved = processor.getMidiControlMap().saveToFile (file);

        if (auto* editor = BasePluginEditor::of (processor))
            editor->showStatusMessage (saved ? "MIDI CC map saved as \"" + file.getFileName() + "\"."
                                             : "Could not write \"" + file.getFullPathName() + "\".");
    });
}

void MidiMapComponent::buttonClicked (juce::Button* button)
{
    if (button == &loadButton)
        chooseFileToLoad();
    else if (button == &saveButton)
        chooseFileToSave();
}

void MidiMapComponent::resized()
{
    StatusBarPage::resized();
    loadButton.setBounds (10, 30, 45, 20);
    saveButton.setBounds (60, 30, 45, 20);
}
