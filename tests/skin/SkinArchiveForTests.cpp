#include "tests/skin/SkinArchiveForTests.h"

#include <juce_cryptography/juce_cryptography.h>

namespace valtrune::test
{
juce::MemoryBlock makeZip (const ZipEntries& entries, int compressionLevel)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), compressionLevel, name,
                          juce::Time (2024, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

SkinFiles& SkinFiles::add (const juce::String& name, const juce::String& text)
{
    return add (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

SkinFiles& SkinFiles::add (const juce::String& name, const juce::Image& picture)
{
    return add (name, pngOf (picture));
}

SkinFiles& SkinFiles::add (const juce::String& name, juce::MemoryBlock data)
{
    entries.emplace_back (name, std::move (data));
    return *this;
}

juce::String md5Of (const juce::MemoryBlock& data)
{
    return juce::MD5 (data).toHexString();
}

juce::MemoryBlock wrapInnerArchive (const juce::String& skinName, const juce::MemoryBlock& inner,
                                    const juce::String& digestText)
{
    const auto digest = digestText.isEmpty() ? md5Of (inner) : digestText;
    return makeZip ({ { skinName + ".md5", juce::MemoryBlock (digest.toRawUTF8(), digest.getNumBytesAsUTF8()) },
                      { skinName + ".skin", inner } },
                    0);
}

juce::MemoryBlock makeSkinArchive (const juce::String& skinName, const SkinFiles& files,
                                   const juce::String& digestText, int compressionLevel)
{
    return wrapInnerArchive (skinName, makeZip (files.entries, compressionLevel), digestText);
}

juce::MemoryBlock pngOf (const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}

juce::Colour frameColour (int frame)
{
    return juce::Colour::fromHSV ((float) (frame % 12) / 12.0f, 0.9f, 0.4f + 0.05f * (float) (frame / 12 % 10), 1.0f);
}

juce::Image makeStrip (int width, int frameHeight, int frames, int extraRows)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames + extraRows, true);
    juce::Graphics g (strip);

    for (int k = 0; k < frames; ++k)
    {
        g.setColour (frameColour (k));
        g.fillRect (0, k * frameHeight, width, frameHeight);
    }

    g.setColour (juce::Colours::white);
    g.fillRect (0, frameHeight * frames, width, extraRows);
    return strip;
}

juce::String skinXml (const juce::String& mainPanelContent, const juce::String& mainPanelAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PluginEditor>\n  <Panel name=\"MainPanel\" "
           + mainPanelAttributes + ">\n" + mainPanelContent + "\n  </Panel>\n</PluginEditor>\n";
}

void claimEntrySize (juce::MemoryBlock& zip, juce::uint32 size)
{
    auto* bytes = static_cast<juce::uint8*> (zip.getData());

    for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x02014b50)
            for (int b = 0; b < 4; ++b)
                bytes[i + 24 + (size_t) b] = (juce::uint8) (size >> (8 * b));
}
}
