#include "core/platform/SafeFileWriting.h"
#include "core/platform/CompactXmlWriter.h"

namespace
{
// The one naming rule: what writes a temporary and what clears up after a killed write both take it from here.
juce::String temporaryPrefixFor (const juce::File& target)
{
    return "." + juce::String::toHexString (target.getFileName().hashCode64()) + "_temp";
}
}

juce::TemporaryFile makeTemporaryFor (const juce::File& target)
{
    const auto prefix = temporaryPrefixFor (target);
    juce::File temporary;

    // A stream opened on a file that exists would append to it.
    do
        temporary = target.getSiblingFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                           + target.getFileExtension());
    while (temporary.exists());

    return juce::TemporaryFile (target, temporary);
}

namespace
{
template <typename Write>
bool writeThroughTemporary (const juce::File& file, Write&& write)
{
    auto temp = makeTemporaryFor (file);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        write (out);
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
}

bool writeXmlSafely (const juce::XmlElement& xml, const juce::File& file)
{
    // Our own writer: the framework's writes what no reader of ours takes back (see CompactXmlWriter).
    return writeBytesSafely (writeCompactXml (xml), file);
}

bool writeBytesSafely (const juce::MemoryBlock& bytes, const juce::File& file)
{
    return writeThroughTemporary (file, [&bytes] (juce::OutputStream& out) { out.write (bytes.getData(), bytes.getSize()); });
}

bool isTemporaryOfWrite (const juce::File& file)
{
    // The framework's temporaries are named "." + name + "_temp" + up to eight hex digits + extension.
    const auto stem = file.getFileNameWithoutExtension();
    const auto marker = stem.lastIndexOf ("_temp");

    if (! stem.startsWithChar ('.') || marker < 2)
        return false;

    const auto digits = stem.substring (marker + 5);
    return digits.length() >= 1 && digits.length() <= 8 && digits.containsOnly ("0123456789abcdef");
}

void removeLeftoverTemporaries (const juce::File& folder, const juce::String& wildcard)
{
    if (! folder.isDirectory())
        return;

    const auto oldEnough = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, wildcard))
        if (isTemporaryOfWrite (file) && file.getLastModificationTime() < oldEnough)
            file.deleteFile();
}

void removeLeftoverTemporariesOf (const juce::File& target)
{
    removeLeftoverTemporaries (target.getParentDirectory(), temporaryPrefixFor (target) + "*" + target.getFileExtension());
}

void removeLeftoverTemporariesBeside (const juce::File& target)
{
    // Without an extension of ours, other programs' temporaries would match too.
    if (target.getFileExtension().isEmpty())
        removeLeftoverTemporariesOf (target);
    else
        removeLeftoverTemporaries (target.getParentDirectory(), "*" + target.getFileExtension());
}
