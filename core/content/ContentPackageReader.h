#pragma once

#include "core/platform/WholeZipFile.h"

/**
    Opens a signed content package (".zorpkg"): a zip holding "hash", the RSA-signed MD5 of the entry
    "content", which is itself a zip holding the descriptor "__desc__" and the items.

    A package whose signature does not match the content is treated as having no content at all. The file
    is read once, whole, through one handle, and the content that was checked is the content handed out.
    Every read is bounded: the file and the directories by their size, the signature and the content by
    theirs, so a damaged or hostile package costs little time and memory whatever its end record claims.
*/
class ContentPackageReader
{
public:
    /** Opens and checks the package with the plug-in's own public key. */
    explicit ContentPackageReader (const juce::File& packageFile);
    /** Opens and checks the package with the given public key ("exponent,modulus" in hexadecimal). */
    ContentPackageReader (const juce::File& packageFile, const juce::String& publicKey);
    /** Called between the steps of the check: after the file was read, after the signature was read
        and after the content was checked. Tests change the file there; nothing read later may see it. */
    using StepHook = std::function<void()>;
    ContentPackageReader (const juce::File& packageFile, const juce::String& publicKey, const StepHook& betweenSteps);
    ~ContentPackageReader();

    /** True when the signature matched and the inner archive could be opened. */
    bool isValid() const noexcept                       { return innerArchive != nullptr; }
    /** True when the signature held, so the content was inflated and digested: the costly part of a
        check, which a package with no valid signature never reaches. */
    bool wasContentInflated() const noexcept            { return contentInflated; }

    /** The stream of the named inner entry (caller owns), or null; the descriptor is never handed out. */
    juce::InputStream* openEntry (const juce::String& name, const juce::ZipFile::ZipEntry** entry = nullptr);
    /** The limits of what a package may hold; a package past them is invalid. */
    static constexpr juce::int64 maxContentBytes = 16 * 1024 * 1024;
    /** The whole file: the content as stored (deflating adds a little at most), its signature and directory. */
    static constexpr juce::int64 maxPackageBytes = maxContentBytes + 1024 * 1024;
    static constexpr int maxOuterEntries = 16;
    /** The next inner entry in archive order, skipping the descriptor (caller owns); null at the end. */
    juce::InputStream* nextEntry (const juce::ZipFile::ZipEntry** entry = nullptr);

    const juce::String& getProduct() const noexcept     { return product; }
    const juce::String& getModule() const noexcept      { return module; }
    const juce::String& getType() const noexcept        { return type; }
    const juce::String& getName() const noexcept        { return name; }
    int getRevision() const noexcept                    { return revision; }
    const juce::String& getAuthor() const noexcept      { return author; }
    const juce::String& getOrganization() const noexcept { return organization; }

    /** The key packages are checked with: "exponent,modulus" in hexadecimal, 2048 bits. */
    static const char* const publicKey;
    /** The name of the descriptor entry in the inner archive. */
    static const char* const descriptorName;

    /** The digest that the signature must reproduce: the MD5 of the content bytes as lower-case hex. */
    static juce::String digestOf (const juce::MemoryBlock& content);

private:
    void open (const juce::File& packageFile, const juce::String& key, const StepHook& betweenSteps);
    void readDescriptor();

    juce::MemoryBlock content;   // the signed bytes the inner archive reads
    std::unique_ptr<WholeZipFile> innerArchive;
    juce::String product, module, type, name;
    int revision = 0;
    juce::String author, organization;
    juce::Time time;
    int nextIndex = 0;
    bool contentInflated = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentPackageReader)
};
