#pragma once

#include "widgets/FileChooserWindow.h"
#include "editor/StatusBarPage.h"

class BasePlugin;

/** The status bar's MIDI page: loads the plug-in's MIDI CC map from a file or saves it to one. */
class MidiMapComponent : public StatusBarPage,
                         public juce::Button::Listener
{
public:
    explicit MidiMapComponent (BasePlugin& processor);
    ~MidiMapComponent() override;

    /** "." + the product code in lower case + "ccmap". */
    static juce::String getMapFileExtension (const BasePlugin& processor);

    /** Opens the in-editor chooser that loads a map. */
    void chooseFileToLoad();
    /** Opens the in-editor chooser that saves the map, asking before it overwrites a file. */
    void chooseFileToSave();

    /** The chooser opened last, or null. */
    FileChooserWindow* getChooser() const noexcept { return chooser.get(); }

    juce::TextButton& getLoadButton() noexcept { return loadButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    void openChooser (const juce::String& title, int mode, FileChooserWindow::Callback callback);

    BasePlugin& processor;
    juce::TextButton loadButton { "Load" }, saveButton { "Save" };
    std::unique_ptr<FileChooserWindow> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapComponent)
};
