#pragma once

#include <juce_core/juce_core.h>

/**
    Builds a signed content package (".zorpkg"): the items and a descriptor go into the inner archive
    "content", whose MD5 digest, signed with the maker's private key, becomes the entry "hash".
    The packer and the tests use it; the plug-in itself only reads packages.
*/
class ContentPackageWriter
{
public:
    /** Descriptor attributes, written into "__desc__". */
    struct Descriptor
    {
        juce::String product, module, type, name;
        int revision = 0;
        juce::String author, organization;
    };

    explicit ContentPackageWriter (const Descriptor& descriptor);

    /** Adds one item under its entry name, in the order added. */
    void addEntry (const juce::String& entryName, const juce::MemoryBlock& data);
    void addEntry (const juce::String& entryName, const juce::String& text);

    /** The inner archive's bytes: the descriptor first, then the items. */
    juce::MemoryBlock createContent() const;

    /** Writes the package, signed with the private key ("exponent,modulus" in hexadecimal).
        With an empty key no "hash" is written (an unsigned package). */
    bool writeTo (const juce::File& package, const juce::String& privateKey) const;

    /** The signature text for a content: its MD5 digest raised to the private exponent, in hexadecimal. */
    static juce::String sign (const juce::MemoryBlock& content, const juce::String& privateKey);

    /** Writes a package from ready-made "hash" text and "content" bytes (either may be absent). */
    static bool writePackage (const juce::File& package, const juce::String* hash, const juce::MemoryBlock* content);

private:
    Descriptor descriptor;
    juce::StringArray names;
    juce::Array<juce::MemoryBlock> entries;
};
