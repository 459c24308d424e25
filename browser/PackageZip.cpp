#include "browser/PackageZip.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"

std::unique_ptr<WholeZipFile> openZipIfExists (const juce::File& file)
{
    // A FIFO or a device named like a package is no package, and must not be waited on.
    if (! RegularFile::isRegular (file))
        return {};

    return std::make_unique<WholeZipFile> (file);
}

bool writeZipFile (const juce::File& target, const juce::Array<juce::File>& files, int compressionLevel)
{
    if (files.isEmpty() || target == juce::File() || target.isDirectory())
        return false;

    juce::ZipFile::Builder builder;

    for (const auto& file : files)
    {
        // Read now, through a handle checked to be a regular file: the builder would open each by
        // its path only while writing, and wait on a FIFO put there meanwhile.
        juce::MemoryBlock bytes;
        juce::String reason;

        if (! RegularFile::readWhole (file, maxXmlFileBytes, bytes, reason))
            return false;

        builder.addEntry (new juce::MemoryInputStream (std::move (bytes)), compressionLevel, file.getFileName(),
                          file.getLastModificationTime());
    }

    removeLeftoverTemporariesBeside (target);
    auto temp = makeTemporaryFor (target);

    {
        juce::FileOutputStream out (temp.getFile(), 16384);

        if (out.failedToOpen() || ! builder.writeToStream (out, nullptr))
            return false;

        // The stream's status is sticky: one failed write anywhere shows here.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temp.overwriteTargetFileWithTemporary();
}
