#pragma once

#include "browser/ContentBrowser.h"
#include "browser/PresetPackageReader.h"
#include "widgets/ReplaceAlertWindow.h"

/**
    Exchanges user presets as packages: zips of preset files named with the package extension.

    Export writes the selected user items into one package. Import reads a package entry by entry into the
    user source and, when a name is taken, asks whether to replace, skip or rename (each once or for the
    rest of the package). The import goes on from each prompt's answer; between entries it waits only
    while a prompt is open. A long import runs in slices and gives the message loop back in between, so
    the editor keeps drawing and answering. Every failure is told in a plain message and leaves the
    folder as it was. Message thread only.
*/
class ContentBrowser::PackageImportExport : public Zor::AlertWindow::Caller,
                                            private juce::AsyncUpdater
{
public:
    explicit PackageImportExport (ContentBrowser& browser);
    ~PackageImportExport() override;

    //==============================================================================
    /** The Export button: asks for a package file, then writes the selected user items into it. */
    void exportItems();
    /** Writes the selected user items into the chosen file, given the package extension. When that changed
        the name and a file of the new name exists, asks before replacing it. */
    void exportTo (const juce::File& chosenFile);

    //==============================================================================
    /** The Import button: asks for a package, then imports it. */
    void importPackage();
    /** Starts importing the package; an import still waiting for an answer is dropped. */
    void openPackage (const juce::File& file);
    /** Imports entries until one needs an answer or none is left. */
    void importNextEntry();
    /** Settles the current entry: action 0 looks at the name first, 1 replaces. False while a prompt waits. */
    bool resolveEntry (int action);
    /** Ends the import: closes the package and the prompt and lets the browser catch up. */
    void finish();

    bool isImporting() const noexcept                       { return reader != nullptr; }
    /** How long one slice of an import may run before the message loop gets its turn (50 ms). */
    void setSliceMilliseconds (double ms) noexcept          { sliceMilliseconds = ms; }
    Zor::ReplaceAlertWindow* getReplacePrompt() const noexcept { return replacePrompt.get(); }
    /** The export's overwrite question or the last message, while shown. */
    Zor::AlertWindow* getMessageAlert() const noexcept      { return messageAlert.get(); }

    void alertWindowResult (Zor::AlertWindow*, int code) override;

private:
    void handleAsyncUpdate() override;
    juce::Array<juce::File> collectSelectedFiles() const;
    void writePackage (const juce::File& target, const juce::Array<juce::File>& files);
    void ask();
    bool importEntry (ContentItem* replaced);
    void addImportedRows();
    void showMessage (const juce::String& title, const juce::String& message, bool askAgainAfter);

    ContentBrowser& browser;

    // The reader owns the zip, the entry iterator and the entry stream and deletes them in that safe order.
    std::unique_ptr<PresetPackageReader> reader;
    juce::String entryBaseName, targetName;
    bool replaceAll = false, skipAll = false, waitingForAnswer = false;
    int numFailed = 0;
    double sliceMilliseconds = 50.0;
    juce::Array<ItemRef> importedItems, selectionBefore;
    std::unique_ptr<Zor::ReplaceAlertWindow> replacePrompt;

    std::unique_ptr<Zor::AlertWindow> messageAlert;
    bool askAgainAfterMessage = false;
    juce::File pendingExportTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackageImportExport)
};
