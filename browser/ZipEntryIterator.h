#pragma once

#include "core/platform/WholeZipFile.h"

/** Walks a zip's entries in their stored order, handing out one stream per entry. */
class ZipEntryIterator
{
public:
    /** The zip is not owned and must outlive this iterator and every stream it handed out. */
    explicit ZipEntryIterator (WholeZipFile* zipToUse) noexcept : zip (zipToUse) {}

    /** The next entry's stream (caller owns), with the entry; null when there is no zip or no entry left.
        The stream reads what the zip says; a reader must bound how much it takes from it. */
    std::unique_ptr<juce::InputStream> next (const juce::ZipFile::ZipEntry*& entry);

    bool hasNext() const noexcept { return zip != nullptr && index < zip->getNumEntries(); }

private:
    WholeZipFile* zip;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE (ZipEntryIterator)
};
