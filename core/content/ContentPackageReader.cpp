#include "core/content/ContentPackageReader.h"
#include "core/parameters/NumberText.h"
#include "core/platform/RegularFile.h"
#include "core/platform/UntrustedXml.h"

#include <juce_cryptography/juce_cryptography.h>

// The maker's package key. Packages are signed with its private half (tools/keys/); a 2048-bit modulus,
// because a 256-bit one is factored in minutes and would let anyone sign "factory" content.
const char* const ContentPackageReader::publicKey =
    "10001,c36ee22498ee6ba7b4bab88c89aa889cda57178788186a63ba8a3d21bf9fefe97b757fd825c54c252fcade2b19c7a5dcd0767bfe94115941e6bf2a293bf6c40a399ff836ef9f4a2e500190de6a5fbc91328ddfe2bd8da4ff4e3216692da5e45368bae66e29620f0dc17e34c4f71ba157ccbb40d5cffcc6e287c64cfc09ab030ac40c08e07617dccd0eec7ebc75cb57b32f2c933e247b562871bdbb67bef3afc4ac484eb5ffaf67d0ac39d2d633918607d960966e57cffa3850a3befcdc0cc2954227980709337d6e30ba798fa8792830ae2fe244c2f06f7102e80be46f6fe0fc2e2d4c983e49f8b7ea84fb13c183ed57d424a4f63081ceca65ebd26e2f36973d";

const char* const ContentPackageReader::descriptorName = "__desc__";

namespace
{
// A signature never needs more digits than the modulus; longer texts are refused before any arithmetic,
// whose time grows with the square of the length.
constexpr int maxSignatureDigits = 1024;
// Room for white space around the digits; a longer entry is refused unread.
constexpr int maxHashEntryBytes = 4 * maxSignatureDigits;
// Far above any real package; content beyond it is refused before it is inflated any further.
constexpr auto maxContentBytes = ContentPackageReader::maxContentBytes;
// The outer directory names two entries; the inner one a few thousand presets.
constexpr juce::int64 maxOuterDirectoryBytes = 64 * 1024;

/** The digest the signature gives, or empty when the entry is missing, too long or not a valid signature. */
juce::String readSignedDigest (WholeZipFile& archive, const juce::String& key)
{
    auto in = archive.createStreamForEntry (archive.getIndexOfFileName ("hash"));
    juce::MemoryBlock bytes;
    if (in == nullptr || in->readIntoMemoryBlock (bytes, maxHashEntryBytes + 1) > (size_t) maxHashEntryBytes)
        return {};

    const auto hashText = bytes.toString().trim();
    if (hashText.isEmpty() || hashText.length() > maxSignatureDigits)
        return {};

    juce::BigInteger value, modulus;
    value.parseString (hashText, 16);
    modulus.parseString (key.fromFirstOccurrenceOf (",", false, false), 16);
    const juce::RSAKey rsa (key);

    // The maker's signature is one number below the modulus, and gives back a 128-bit digest; the key
    // makes of any other text a number as wide as the modulus. Such a package is refused here, before
    // its content is inflated.
    if (value > 0 && value < modulus && rsa.isValid() && rsa.applyToValue (value) && value.getHighestBit() < 128)
        return value.toString (16, 32);

    return {};
}

/** The entry's bytes, or false for a missing or empty entry or one past the size limit, which is
    refused before it is inflated any further. */
bool readContent (WholeZipFile& archive, juce::MemoryBlock& content)
{
    auto in = archive.createStreamForEntry (archive.getIndexOfFileName ("content"));
    if (in == nullptr)
        return false;

    const auto size = in->readIntoMemoryBlock (content, maxContentBytes + 1);
    return size > 0 && size <= (size_t) maxContentBytes;
}
}

ContentPackageReader::ContentPackageReader (const juce::File& packageFile)
{
    open (packageFile, publicKey, [] {});
}

ContentPackageReader::ContentPackageReader (const juce::File& packageFile, const juce::String& key)
{
    open (packageFile, key, [] {});
}

ContentPackageReader::ContentPackageReader (const juce::File& packageFile, const juce::String& key, const StepHook& betweenSteps)
{
    open (packageFile, key, betweenSteps);
}

ContentPackageReader::~ContentPackageReader()
{
    innerArchive.reset();
    content.reset();
}

juce::String ContentPackageReader::digestOf (const juce::MemoryBlock& content)
{
    // Through a stream: the digest's copy from an empty block would start at a null pointer.
    juce::MemoryInputStream in (content, false);
    return juce::MD5 (in).toHexString();
}

void ContentPackageReader::open (const juce::File& packageFile, const juce::String& key, const StepHook& betweenSteps)
{
    // The file is read once, whole, through one handle; the signature is checked on those bytes and
    // the content that matched is the content used. A file swapped in after the read plays no part.
    auto opening = RegularFile::open (packageFile);
    if (opening.file == nullptr || opening.file->getTotalLength() > maxPackageBytes)
        return;

    juce::MemoryBlock packageBytes;
    juce::String reason;
    if (! opening.file->readToEnd (maxPackageBytes, packageBytes, reason))
        return;

    opening.file.reset();
    betweenSteps();

    WholeZipFile outerArchive (packageBytes.getData(), packageBytes.getSize(), maxOuterEntries, maxOuterDirectoryBytes);
    const auto expectedDigest = readSignedDigest (outerArchive, key);
    betweenSteps();

    if (expectedDigest.isEmpty())
        return;

    contentInflated = true;

    if (! readContent (outerArchive, content) || digestOf (content) != expectedDigest)
    {
        content.reset();
        return;
    }

    betweenSteps();

    // The inner archive is read from memory: a zip needs a seekable stream, which a deflated entry is not.
    innerArchive = std::make_unique<WholeZipFile> (content.getData(), content.getSize());
    readDescriptor();
}

void ContentPackageReader::readDescriptor()
{
    auto in = innerArchive->createStreamForEntry (innerArchive->getIndexOfFileName (descriptorName));
    if (in == nullptr)
        return;

    juce::MemoryBlock bytes;
    in->readIntoMemoryBlock (bytes, maxXmlFileBytes);

    static const XmlAttributeNames descriptorNames { "product", "module", "type", "name", "revision", "author", "organization" };

    if (const auto xml = parseUntrustedXml (bytes.getData(), bytes.getSize(), XmlScope::wholeDocument, &descriptorNames))
    {
        product = xml->getStringAttribute ("product");
        module = xml->getStringAttribute ("module");
        type = xml->getStringAttribute ("type");
        name = xml->getStringAttribute ("name");
        revision = NumberText::intAttribute (*xml, "revision", 0);
        author = xml->getStringAttribute ("author");
        organization = xml->getStringAttribute ("organization");
    }
}

juce::InputStream* ContentPackageReader::openEntry (const juce::String& entryName, const juce::ZipFile::ZipEntry** entry)
{
    if (innerArchive == nullptr || entryName == descriptorName)
        return nullptr;

    const auto index = innerArchive->getIndexOfFileName (entryName);
    if (index < 0)
        return nullptr;

    if (entry != nullptr)
        *entry = innerArchive->getEntry (index);
    return innerArchive->createStreamForEntry (index).release();
}

juce::InputStream* ContentPackageReader::nextEntry (const juce::ZipFile::ZipEntry** entry)
{
    if (innerArchive == nullptr)
        return nullptr;

    while (nextIndex < innerArchive->getNumEntries())
    {
        const auto index = nextIndex++;
        const auto* found = innerArchive->getEntry (index);
        if (found == nullptr || found->filename == descriptorName)
            continue;

        if (entry != nullptr)
            *entry = found;
        return innerArchive->createStreamForEntry (index).release();
    }
    return nullptr;
}
