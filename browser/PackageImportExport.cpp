#include "browser/PackageImportExport.h"

ContentBrowser::PackageImportExport::PackageImportExport (ContentBrowser& owner)
    : browser (owner)
{
}

ContentBrowser::PackageImportExport::~PackageImportExport() = default;

void ContentBrowser::PackageImportExport::importPackage()
{
}

void ContentBrowser::PackageImportExport::alertWindowResult (Zor::AlertWindow*, int)
{
}

void ContentBrowser::exportItems()
{
}
