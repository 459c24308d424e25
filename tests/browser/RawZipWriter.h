#pragma once

#include <juce_core/juce_core.h>

/*  Writes zips byte by byte, so that tests can make the packages no honest tool makes: entry names with
    ".." or a leading "/", link entries, sizes that lie, a cut-off directory. CRCs are left at zero (the
    reader does not check them).
*/
namespace valtrune::test
{
class RawZipWriter
{
public:
    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;             ///< as stored: raw deflate when compressed
        juce::int64 uncompressedSize = 0;   ///< what the directory claims
        bool compressed = false;
        juce::uint32 externalAttributes = 0;
    };

    /** A file entry holding the text, deflated or stored. */
    void add (const juce::String& name, const juce::String& text, bool compress = true)
    {
        addData (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), compress);
    }

    void addData (const juce::String& name, const juce::MemoryBlock& data, bool compress = true)
    {
        Entry e;
        e.name = name;
        e.uncompressedSize = (juce::int64) data.getSize();
        e.compressed = compress;
        e.data = compress ? deflate (data) : data;
        entries.push_back (std::move (e));
    }

    /** A symbolic link entry, as zip tools on Unix store one: the target path is the data. */
    void addLink (const juce::String& name, const juce::String& target)
    {
        add (name, target, false);
        entries.back().externalAttributes = 0120777u << 16;
    }

    void addEntry (Entry e) { entries.push_back (std::move (e)); }

    static juce::MemoryBlock deflate (const juce::MemoryBlock& data)
    {
        juce::MemoryOutputStream out;
        {
            juce::GZIPCompressorOutputStream z (out, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
            z.write (data.getData(), data.getSize());
        }
        return out.getMemoryBlock();
    }

    juce::MemoryBlock build() const
    {
        juce::MemoryOutputStream out;
        std::vector<juce::uint32> offsets;

        for (const auto& e : entries)
        {
            offsets.push_back ((juce::uint32) out.getPosition());
            out.writeInt (0x04034b50);
            writeSharedFields (out, e);
            out.write (e.name.toRawUTF8(), e.name.getNumBytesAsUTF8());
            out.write (e.data.getData(), e.data.getSize());
        }

        const auto directoryStart = (juce::uint32) out.getPosition();

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& e = entries[i];
            out.writeInt (0x02014b50);
            out.writeShort ((short) (3 << 8 | 20));     // made on Unix, so the attributes hold a file type
            writeSharedFields (out, e);
            out.writeShort (0);
            out.writeShort (0);
            out.writeShort (0);
            out.writeInt ((int) e.externalAttributes);
            out.writeInt ((int) offsets[i]);
            out.write (e.name.toRawUTF8(), e.name.getNumBytesAsUTF8());
        }

        const auto directorySize = (juce::uint32) out.getPosition() - directoryStart;

        if (zip64)
        {
            // The ZIP64 end record and its locator, as zip tools write them past 65,535 entries; the
            // classic record then holds only the "see ZIP64" values.
            const auto recordStart = (juce::int64) out.getPosition();
            out.writeInt (0x06064b50);
            out.writeInt64 (44);
            out.writeShort (45);
            out.writeShort (45);
            out.writeInt (0);
            out.writeInt (0);
            out.writeInt64 ((juce::int64) entries.size());
            out.writeInt64 ((juce::int64) entries.size());
            out.writeInt64 (directorySize);
            out.writeInt64 (directoryStart);
            out.writeInt (0x07064b50);
            out.writeInt (0);
            out.writeInt64 (recordStart);
            out.writeInt (1);
        }

        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) (zip64 ? 0xffff : entries.size()));
        out.writeShort ((short) (zip64 ? 0xffff : entries.size()));
        out.writeInt ((int) (zip64 ? 0xffffffffu : directorySize));
        out.writeInt ((int) (zip64 ? 0xffffffffu : directoryStart));
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    /** The fields a local header and a directory record share: version 2.0, no flags, the method,
        a fixed date, no CRC, the sizes, the name's length and no extra field. */
    static void writeSharedFields (juce::MemoryOutputStream& out, const Entry& e)
    {
        out.writeShort (20);
        out.writeShort (0);
        out.writeShort (e.compressed ? 8 : 0);
        out.writeShort (0);
        out.writeShort (0x21);
        out.writeInt (0);
        out.writeInt ((int) e.data.getSize());
        out.writeInt ((int) (juce::uint32) e.uncompressedSize);
        out.writeShort ((short) e.name.getNumBytesAsUTF8());
        out.writeShort (0);
    }

    bool writeTo (const juce::File& file) const
    {
        const auto data = build();
        return file.replaceWithData (data.getData(), data.getSize());
    }

    std::vector<Entry> entries;
    /** Ends the zip with ZIP64 end records; otherwise the classic record's count wraps past 65,535, as
        the framework's own writer leaves it. */
    bool zip64 = false;
};

/** The text of a small preset file, as the plug-in writes one. */
inline juce::String presetText (const juce::String& author = "Test")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Preset version=\"1.0\" author=\"" + author
           + "\" tags=\"Strength:Hard\">\n  <Parameters/>\n</Preset>\n";
}
}
