/*
 * Builds content packages with JUCE's zip builder. createContent packs the descriptor XML as
 * "__desc__", then each added item, into an inner zip. sign turns that zip's digest into
 * hexadecimal signature text with an RSA key. writePackage puts the hash text and the content
 * bytes into an outer zip and writes it through a temporary file. writeTo ties these together and
 * leaves out the hash when no key is given.
 */
#include "tools/ContentPackageWriter.h"
#include "core/content/ContentPackageReader.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
// A fixed entry date keeps rebuilt packages byte-identical.
const juce::Time entryTime (2018, 9, 15, 12, 0, 0, 0, false);

void addToZip (juce::ZipFile::Builder& zip, const juce::String& name, const juce::MemoryBlock& data, int level)
{
    // The stream keeps a copy, as the block may be gone before the zip is written; copying an
    // empty block would start at a null pointer, so an empty entry gets an empty stream.
    auto* stream = data.isEmpty() ? new juce::MemoryInputStream (nullptr, 0, false)
                                  : new juce::MemoryInputStream (data, true);
    // A level of 9 deflates fully. A level of 0 stores the bytes as they are.
    zip.addEntry (stream, level, name, entryTime);
}
}

ContentPackageWriter::ContentPackageWriter (const Descriptor& d)
    : descriptor (d)
{
}

void ContentPackageWriter::addEntry (const juce::String& entryName, const juce::MemoryBlock& data)
{
    // Names and data stay in parallel arrays at the same index. Nothing here rejects a repeated
    // name.
    names.add (entryName);
    entries.add (data);
}

void ContentPackageWriter::addEntry (const juce::String& entryName, const juce::String& text)
{
    // The UTF-8 bytes of the text, without a terminating null.
    addEntry (entryName, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::MemoryBlock ContentPackageWriter::createContent() const
{
    juce::XmlElement desc ("ContentPackage");
    desc.setAttribute ("product", descriptor.product);
    desc.setAttribute ("module", descriptor.module);
    desc.setAttribute ("type", descriptor.type);
    desc.setAttribute ("name", descriptor.name);
    desc.setAttribute ("revision", descriptor.revision);
    desc.setAttribute ("author", descriptor.author);
    desc.setAttribute ("organization", descriptor.organization);
    const auto descText = desc.toString();

    juce::ZipFile::Builder zip;
    addToZip (zip, "__desc__", juce::MemoryBlock (descText.toRawUTF8(), descText.getNumBytesAsUTF8()), 9);
    for (int i = 0; i < names.size(); ++i)
        addToZip (zip, names[i], entries.getReference (i), 9);

    juce::MemoryOutputStream out;
    zip.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::String ContentPackageWriter::sign (const juce::MemoryBlock& content, const juce::String& privateKey)
{
    juce::BigInteger value;
    // The hexadecimal digest text is parsed into a number so the key can be applied to it.
    value.parseString (ContentPackageReader::digestOf (content), 16);
    const juce::RSAKey key (privateKey);
    // An unparsable key or a failed application yields an empty string, which writeTo treats as
    // failure.
    if (! key.isValid() || ! key.applyToValue (value))
        return {};
    return value.toString (16);
}

bool ContentPackageWriter::writePackage (const juce::File& package, const juce::String* hash, const juce::MemoryBlock* content)
{
    juce::ZipFile::Builder zip;
    if (hash != nullptr)
        addToZip (zip, "hash", juce::MemoryBlock (hash->toRawUTF8(), hash->getNumBytesAsUTF8()), 0);
    if (content != nullptr)
        addToZip (zip, "content", *content, 0);

    // Writing beside the target first means a failed write leaves any existing package untouched.
    juce::TemporaryFile temp (package);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! zip.writeToStream (out, nullptr))
            return false;
        // The flush comes before the status check, so an error in writing the buffered bytes is
        // seen.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The target is replaced only once the whole archive is on disk.
    return temp.overwriteTargetFileWithTemporary();
}

bool ContentPackageWriter::writeTo (const juce::File& package, const juce::String& privateKey) const
{
    const auto content = createContent();
    // An empty key writes an unsigned package with no "hash" entry.
    if (privateKey.isEmpty())
        return writePackage (package, nullptr, &content);

    const auto hash = sign (content, privateKey);
    // An empty signature stops the write, so no package is written without a valid hash.
    return hash.isNotEmpty() && writePackage (package, &hash, &content);
}
