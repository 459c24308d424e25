/*
 * Hands out each zip entry once in index order, with a new stream for it.
 */
#include "browser/ZipEntryIterator.h"

std::unique_ptr<juce::InputStream> ZipEntryIterator::next (const juce::ZipFile::ZipEntry*& entry)
{
    entry = nullptr;

    if (! hasNext())
        return {};

    const int current = index++;
    entry = zip->getEntry (current);
    return zip->createStreamForEntry (current);
}
