#pragma once

#include "browser/ContentBrowser.h"

/**
    Carries an import from one prompt to the next: the open zip, the next entry, and the
    Replace All and Skip All choices.

    (Placeholder interface; import and export are being built on their own branch.)
*/
class ContentBrowser::PackageImportExport : public Zor::AlertWindow::Caller
{
public:
    explicit PackageImportExport (ContentBrowser& browser);
    ~PackageImportExport() override;

    /** Asks for a package and imports its presets into the user source (the Import button). */
    void importPackage();

    void alertWindowResult (Zor::AlertWindow*, int code) override;

private:
    ContentBrowser& browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackageImportExport)
};
