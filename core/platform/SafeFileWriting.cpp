#include "core/platform/SafeFileWriting.h"
#include "core/platform/CompactXmlWriter.h"

#include <map>
#include <random>

namespace
{
// The one naming rule: what writes a temporary and what clears up after a killed write both take it from here.
const juce::String ourPrefix (".valtrune-tmp-");
constexpr int randomDigits = 16;

bool isLowerHex (const juce::String& text, int minLength, int maxLength)
{
    return text.length() >= minLength && text.length() <= maxLength && text.containsOnly ("0123456789abcdef");
}

juce::String randomHexDigits()
{
    // Not the framework's shared generator: seeded from the clock, two instances started together
    // could draw the same names, and it is not safe to share between threads.
    std::random_device device;
    const auto bits = ((juce::uint64) device() << 32) | (juce::uint64) device();
    return juce::String::toHexString ((juce::int64) bits).paddedLeft ('0', randomDigits);
}

// Before our own prefix, a temporary was named "." + a hash of the target's name + "_temp" + up to
// eight hex digits + the target's extension. With the target known, no user's file has that name
// by chance; without it, ".notes_temp1a.txt" would pass for one.
juce::String earlierPrefixFor (const juce::File& target)
{
    return "." + juce::String::toHexString (target.getFileName().hashCode64()) + "_temp";
}

bool isEarlierTemporaryOf (const juce::String& name, const juce::String& prefix, const juce::String& extension)
{
    return name.startsWith (prefix) && name.endsWith (extension)
        && isLowerHex (name.substring (prefix.length(), name.length() - extension.length()), 1, 8);
}
}

juce::TemporaryFile makeTemporaryFor (const juce::File& target)
{
    juce::File temporary;

    // A stream opened on a file that exists would append to it.
    do
        temporary = target.getSiblingFile (ourPrefix + randomHexDigits() + target.getFileExtension());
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
    const auto name = file.getFileName();
    const auto end = name.indexOfChar (ourPrefix.length(), '.');
    const auto digits = name.substring (ourPrefix.length(), end < 0 ? name.length() : end);
    return name.startsWith (ourPrefix) && isLowerHex (digits, randomDigits, randomDigits);
}

namespace
{
void removeLeftovers (const juce::File& folder, const juce::String& wildcard, const juce::Array<juce::File>& targets)
{
    if (! folder.isDirectory())
        return;

    // Keyed by the earlier prefix, which holds a hash of the target's name: a folder of thousands
    // of presets is looked up, not searched, for each hidden file. An ordered map: these names come
    // from the folder, and must not steer a hash table.
    std::map<juce::String, juce::String> earlier;
    for (const auto& target : targets)
        earlier.emplace (earlierPrefixFor (target), target.getFileExtension());

    const auto isLeftover = [&earlier] (const juce::File& file)
    {
        if (isTemporaryOfWrite (file))
            return true;

        const auto name = file.getFileName();
        const auto marker = name.indexOf ("_temp");
        const auto found = marker < 0 ? earlier.end() : earlier.find (name.substring (0, marker + 5));
        return found != earlier.end() && isEarlierTemporaryOf (name, found->first, found->second);
    };

    const auto oldEnough = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, wildcard))
        if (isLeftover (file) && file.getLastModificationTime() < oldEnough)
            file.deleteFile();
}
}

void removeLeftoverTemporaries (const juce::File& folder, const juce::Array<juce::File>& targets)
{
    removeLeftovers (folder, ".*", targets);
}

void removeLeftoverTemporariesBeside (const juce::File& target)
{
    // Only those of files of the same kind: the folder is the user's, and a map save has no
    // business with what an export left there.
    removeLeftovers (target.getParentDirectory(), ".*" + target.getFileExtension(), { target });
}
