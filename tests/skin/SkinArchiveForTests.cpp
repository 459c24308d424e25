/*
 * Builds skin archives, pictures and crafted zip and GIF bytes in memory for the skin tests and
 * the fuzzer. SkinFiles gathers named entries; makeZip packs them; wrapInnerArchive pairs that
 * inner zip with a digest entry in a stored outer zip, and makeSkinArchive chains both steps.
 * gifOf, emptyGif, withAliases and claimEntrySize produce bytes a loader must survive.
 * exerciseSkinArchive drives a SkinSource through the main panel, every picture and the fonts.
 * exerciseSkinFuzzInput lets the first input byte choose which layer of that layout the remaining
 * bytes replace.
 */
#include "tests/skin/SkinArchiveForTests.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"

#include <juce_cryptography/juce_cryptography.h>
#include <map>

namespace valtrune::test
{
// The builder takes ownership of each stream it is given, but the streams only point into the
// entries, so the entries must stay alive until writeToStream returns. Level 0 stores entries and
// 9 deflates them.
juce::MemoryBlock makeZip (const ZipEntries& entries, int compressionLevel)
{
    // The streams read the entries in place (copying an empty block is undefined in the framework).
    juce::ZipFile::Builder builder;

    // A fixed timestamp keeps the output identical for identical entries, so archives and their
    // digests repeat from run to run.
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data.getData(), data.getSize(), false), compressionLevel, name,
                          juce::Time (2024, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

SkinFiles& SkinFiles::add (const juce::String& name, const juce::String& text)
{
    // The UTF-8 bytes are stored without a terminating zero, so the entry holds exactly the text.
    return add (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

SkinFiles& SkinFiles::add (const juce::String& name, const juce::Image& picture)
{
    return add (name, pngOf (picture));
}

SkinFiles& SkinFiles::add (const juce::String& name, juce::MemoryBlock data)
{
    // Entries keep the order of the add calls, and a repeated name is appended again rather than
    // replaced.
    entries.emplace_back (name, std::move (data));
    return *this;
}

juce::String md5Of (const juce::MemoryBlock& data)
{
    // The framework's digest hands a null pointer to memcpy for no bytes.
    if (data.isEmpty())
        return "d41d8cd98f00b204e9800998ecf8427e";

    // Yields 32 lower-case hexadecimal characters, the form wrapInnerArchive writes into the
    // ".md5" entry.
    return juce::MD5 (data).toHexString();
}

juce::MemoryBlock wrapInnerArchive (const juce::String& skinName, const juce::MemoryBlock& inner,
                                    const juce::String& digestText)
{
    // An empty digestText means the matching digest; any other text is written unchanged, which
    // lets a test give a wrong digest.
    const auto digest = digestText.isEmpty() ? md5Of (inner) : digestText;
    // The digest entry comes first and the inner archive second, both stored uncompressed (level
    // 0), so the inner zip's bytes appear in the outer file unchanged.
    return makeZip ({ { skinName + ".md5", juce::MemoryBlock (digest.toRawUTF8(), digest.getNumBytesAsUTF8()) },
                      { skinName + ".skin", inner } },
                    0);
}

juce::MemoryBlock makeSkinArchive (const juce::String& skinName, const SkinFiles& files,
                                   const juce::String& digestText, int compressionLevel)
{
    // compressionLevel applies only to the inner zip; the outer one is always stored.
    return wrapInnerArchive (skinName, makeZip (files.entries, compressionLevel), digestText);
}

juce::MemoryBlock pngOf (const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock gifOf (const juce::Image& picture, bool interlaced)
{
    // Four colours: black, red, green and a transparent one for the picture's clear pixels.
    const auto indexAt = [&] (int x, int y) {
        const auto c = picture.getPixelAt (x, y);
        // Translucent pixels (alpha below 128) take index 3, red-dominant pixels 1, any remaining
        // green 2, everything else 0. For example, opaque (200, 40, 0) gives 1, (0, 90, 0) gives 2
        // and (10, 10, 0) gives 0.
        return c.getAlpha() < 128 ? 3 : (c.getRed() > c.getGreen() ? 1 : (c.getGreen() > 0 ? 2 : 0));
    };

    const int width = picture.getWidth(), height = picture.getHeight();
    std::vector<int> indices;

    // Interlaced output emits rows in four passes. For a height of 9 the order is 0, 8; then 4;
    // then 2, 6; then 1, 3, 5, 7.
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    {
        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
        for (int y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
            for (int x = 0; x < width; ++x)
                indices.push_back (indexAt (x, y));
    }

    // LZW with a table that grows its code size and is cleared when full.
    constexpr int minimumCodeSize = 2, clear = 1 << minimumCodeSize, end = clear + 1;
    std::vector<juce::uint8> codes;
    juce::uint32 bits = 0;
    // Codes start one bit wider than the minimum code size: 3 bits for 2. The first free code is
    // clear + 2 = 6, after the clear (4) and end (5) codes.
    int bitCount = 0, codeSize = minimumCodeSize + 1, next = clear + 2;
    std::map<std::pair<int, int>, int> table;

    // Packs codes least significant bit first and flushes whole bytes. For example, emitting clear
    // (4) at 3 bits leaves bits = 4 and bitCount = 3, with nothing pushed yet.
    const auto emit = [&] (int code) {
        bits |= (juce::uint32) code << bitCount;
        for (bitCount += codeSize; bitCount >= 8; bitCount -= 8, bits >>= 8)
            codes.push_back ((juce::uint8) bits);
    };

    emit (clear);
    // Empty input leaves current at 0, so a single index 0 is still encoded before the end code.
    int current = indices.empty() ? 0 : indices.front();

    for (size_t i = 1; i < indices.size(); ++i)
    {
        // The table maps a prefix code plus the next index to a longer code. A hit extends the
        // current string without emitting anything.
        if (const auto known = table.find ({ current, indices[i] }); known != table.end())
        {
            current = known->second;
            continue;
        }

        emit (current);

        if (next < 4096)
        {
            // Codes are assigned from 6 upward. Once code 8 (1 << 3) has been assigned, next - 1
            // equals 8 and the width grows to 4 bits, capped at 12.
            table[{ current, indices[i] }] = next++;
            if (next - 1 == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        else
        {
            // At 4096 codes no entry is added. A clear code is sent instead, and the table, the
            // next code and the width all return to their starting values, matching what a decoder
            // does when it reads that clear.
            emit (clear);
            table.clear();
            next = clear + 2;
            codeSize = minimumCodeSize + 1;
        }

        current = indices[i];
    }

    emit (current);
    emit (end);
    // Flushes the last partial byte, with its high bits left as zero.
    if (bitCount > 0)
        codes.push_back ((juce::uint8) bits);

    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    // The stream writes shorts little-endian, the byte order GIF uses for its dimensions.
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    const juce::uint8 screen[] = { 0x81, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0xff, 0xff, 0xff,
                                   0x21, 0xf9, 4, 1, 0, 0, 3, 0, 0x2c, 0, 0, 0, 0 };
    out.write (screen, sizeof (screen));
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    out.writeByte (interlaced ? 0x40 : 0);
    out.writeByte (minimumCodeSize);

    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length. For
    // example, 600 code bytes become blocks of 255, 255 and 90.
    for (size_t i = 0; i < codes.size(); i += 255)
    {
        const auto n = juce::jmin ((size_t) 255, codes.size() - i);
        out.writeByte ((char) n);
        out.write (codes.data() + i, n);
    }

    // A zero-length block ends the image data, and the final byte closes the file.
    out.writeByte (0);
    out.writeByte (0x3b);
    return out.getMemoryBlock();
}

juce::MemoryBlock emptyGif (int width, int height, juce::uint8 variant)
{
    // Width and height are written low byte first, and only their low 16 bits are kept.
    const juce::uint8 bytes[] = { 'G', 'I', 'F', '8', '9', 'a', (juce::uint8) width, (juce::uint8) (width >> 8),
                                  (juce::uint8) height, (juce::uint8) (height >> 8), 0, variant, 0,
                                  0x2c, 0, 0, 0, 0, (juce::uint8) width, (juce::uint8) (width >> 8),
                                  (juce::uint8) height, (juce::uint8) (height >> 8), 0,
                                  2, 1, 0x2c, 0, 0x3b };
    return { bytes, sizeof (bytes) };
}

juce::String aliasName (int i)
{
    // Pads to four digits: aliasName (7) gives "e0007.png". Every name below 10000 is nine
    // characters long, so the names can overwrite one another in place.
    return "e" + juce::String (i).paddedLeft ('0', 4) + ".png";
}

juce::MemoryBlock withAliases (const juce::MemoryBlock& zip, int count)
{
    const auto* bytes = static_cast<const juce::uint8*> (zip.getData());
    // Searches backwards from the earliest position where the 22-byte end-of-central-directory
    // record can start.
    size_t end = zip.getSize() - 22;

    while (juce::ByteOrder::littleEndianInt (bytes + end) != 0x06054b50)
        --end;

    // Per the zip format, offset 16 of that record gives the start of the central directory, and
    // offset 28 of a directory record gives its name length.
    const auto directory = (size_t) juce::ByteOrder::littleEndianInt (bytes + end + 16);
    const auto nameLength = (size_t) juce::ByteOrder::littleEndianShort (bytes + directory + 28);
    // Everything from the directory start to the end record is treated as one record, which
    // matches a zip that holds one entry.
    const juce::MemoryBlock record (bytes + directory, end - directory);

    juce::MemoryOutputStream out;
    out.write (bytes, directory);

    for (int i = 0; i < count; ++i)
    {
        auto copy = record;
        jassert ((size_t) aliasName (i).length() == nameLength);
        // The name follows the 46-byte fixed part of the record. Only the name changes, so every
        // copy keeps the same local header offset and points at the same data.
        copy.copyFrom (aliasName (i).toRawUTF8(), 46, nameLength);
        out << copy;
    }

    juce::MemoryBlock tail (bytes + end, 22);
    auto* t = static_cast<juce::uint8*> (tail.getData());
    // Both entry counts are set to count, written as 16 bits low byte first.
    t[8] = t[10] = (juce::uint8) count;
    t[9] = t[11] = (juce::uint8) (count >> 8);
    // The directory size is one record's size times count. For example, a 55-byte record repeated
    // 3 times gives 165.
    const auto size = (juce::uint32) (record.getSize() * (size_t) count);
    for (int b = 0; b < 4; ++b)
        t[12 + b] = (juce::uint8) (size >> (8 * b));
    out << tail;
    return out.getMemoryBlock();
}

juce::Colour frameColour (int frame)
{
    // Hue cycles every 12 frames, and brightness steps up by 0.05 every 12 frames over 10 levels.
    // For example, frame 25 has hue 1/12 and brightness 0.5.
    return juce::Colour::fromHSV ((float) (frame % 12) / 12.0f, 0.9f, 0.4f + 0.05f * (float) (frame / 12 % 10), 1.0f);
}

juce::Image makeStrip (int width, int frameHeight, int frames, int extraRows)
{
    // For example, makeStrip (12, 9, 2, 3) gives a picture 21 rows high: frame 0 in rows 0 to 8,
    // frame 1 in rows 9 to 17, and white in rows 18 to 20.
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
    // The attributes follow the name and a space, so an empty string still leaves a well-formed
    // tag.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PluginEditor>\n  <Panel name=\"MainPanel\" "
           + mainPanelAttributes + ">\n" + mainPanelContent + "\n  </Panel>\n</PluginEditor>\n";
}

void claimEntrySize (juce::MemoryBlock& zip, juce::uint32 size)
{
    auto* bytes = static_cast<juce::uint8*> (zip.getData());

    // Every offset is checked, and a match is only rewritten when a full 46-byte record fits after
    // it. Bytes 24 to 27 of each matching record receive the size, low byte first.
    for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x02014b50)
            for (int b = 0; b < 4; ++b)
                bytes[i + 24 + (size_t) b] = (juce::uint8) (size >> (8 * b));
}
}

namespace valtrune::test
{
SkinFiles makeSeedSkinFiles()
{
    const juce::String description =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<PluginEditor>\n"
        "  <Fonts>\n"
        "    <font style=\"plain\" typeface=\"Face\" file=\"Fonts/face.ttf\"/>\n"
        "    <font style=\"bold\" typeface=\"Face\" file=\"Fonts/missing.ttf\"/>\n"
        "  </Fonts>\n"
        "  <Panel name=\"MainPanel\" bkgCol=\"FF202020\">\n"
        "    <gfx resource=\"back.png\"/>\n"
        "    <controls ofsX=\"2\" ofsY=\"3\">\n"
        "      <Animation name=\"MIDIActivity\"><gfx resource=\"led.png\" framesNum=\"2\"/><pos left=\"4\" top=\"4\"/></Animation>\n"
        "      <Animation name=\"Meter\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"20\" top=\"4\"/>\n"
        "        <links><link param=\"Drive\" as=\"connectedTo\"/></links>\n"
        "        <actions><action type=\"click\" event=\"Options\"/></actions></Animation>\n"
        "      <Panel name=\"Section\" bkgCol=\"ff303030\"><size width=\"60\" height=\"40\"/><pos left=\"30\" top=\"20\"/>\n"
        "        <controls><MidiChannelDisplay name=\"Channel\"><gfx resource=\"channels.jpg\" framesNum=\"18\"/>\n"
        "          <links><link param=\"Channel\" as=\"connectedTo\"/></links></MidiChannelDisplay>\n"
        "          <MidiChannelDisplay name=\"Plain\"><size width=\"30\" height=\"12\"/><pos left=\"0\" top=\"20\"/></MidiChannelDisplay>\n"
        "        </controls></Panel>\n"
        "      <Gadget name=\"Unknown\"/>\n"
        // Every other kind of control once, in its plainest form, so that a fuzzer built with
        // them reaches their reading of the skin too.
        "      <Knob name=\"Knob\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"100\" top=\"4\"/>\n"
        "        <links><link param=\"Drive\" as=\"connectedTo\"/></links></Knob>\n"
        "      <Switch name=\"Switch\"><gfx resource=\"led.png\" framesNum=\"2\"/><pos left=\"110\" top=\"4\"/></Switch>\n"
        "      <Button name=\"Button\"><gfx resource=\"led.png\" framesNum=\"2\"/><pos left=\"120\" top=\"4\"/>\n"
        "        <actions><action type=\"onClick\" event=\"Options\"/></actions></Button>\n"
        "      <ToggleButton name=\"Toggle\"><gfx resource=\"led.png\" framesNum=\"2\"/><pos left=\"130\" top=\"4\"/></ToggleButton>\n"
        "      <MultiStateButton name=\"States\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"140\" top=\"4\"/></MultiStateButton>\n"
        "      <Rocker name=\"Rocker\"><gfx resource=\"led.png\" framesNum=\"2\"/><pos left=\"150\" top=\"4\"/></Rocker>\n"
        "      <Display name=\"Display\"><size width=\"40\" height=\"12\"/><pos left=\"100\" top=\"20\"/></Display>\n"
        "      <DisplayFloat name=\"Float\"><size width=\"40\" height=\"12\"/><pos left=\"100\" top=\"34\"/></DisplayFloat>\n"
        "      <NumericDisplay name=\"Number\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"100\" top=\"48\"/></NumericDisplay>\n"
        "      <PatternNumberDisplay name=\"Pattern\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"100\" top=\"62\"/></PatternNumberDisplay>\n"
        "      <NoteDisplay name=\"Note\"><size width=\"40\" height=\"12\"/><pos left=\"150\" top=\"20\"/></NoteDisplay>\n"
        "      <TextInput name=\"Text\" editable=\"onClick\"><font name=\"Face\" style=\"plain\" height=\"12\"/>\n"
        "        <size width=\"60\" height=\"16\"/><pos left=\"150\" top=\"34\"/></TextInput>\n"
        "      <MidiKeyboard name=\"Keys\"><size width=\"80\" height=\"20\"/><pos left=\"4\" top=\"70\"/></MidiKeyboard>\n"
        "      <PitchBender name=\"Bend\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"90\" top=\"70\"/></PitchBender>\n"
        "      <ModWheel name=\"Wheel\"><gfx resource=\"Strips/meter.png\" framesNum=\"11\"/><pos left=\"96\" top=\"70\"/></ModWheel>\n"
        "      <ImageComboBox name=\"Combo\"><pos left=\"160\" top=\"50\"/><gfx resource=\"led.png\" framesNum=\"2\"/>\n"
        "        <picker tilesInRow=\"2\" justification=\"tileAligned\" xOfs=\"1\" yOfs=\"2\" tile=\"1\"/><param name=\"Drive\"/></ImageComboBox>\n"
        "      <Mixer name=\"Mixer\"><pos left=\"4\" top=\"92\"/><size width=\"80\" height=\"40\"/></Mixer>\n"
        "      <Animation name=\"Gif\"><gfx resource=\"Strips/lamp.gif\" framesNum=\"2\"/><pos left=\"90\" top=\"92\"/></Animation>\n"
        "      <ModulationMatrix name=\"Matrix\"><size width=\"120\" height=\"60\"/><pos left=\"4\" top=\"140\"/></ModulationMatrix>\n"
        "    </controls>\n"
        "  </Panel>\n"
        "</PluginEditor>\n";

    // The JPEG strip is 8 pixels wide with 18 frames of 6 rows, 108 rows in all, which matches
    // framesNum="18" for channels.jpg in the description.
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (makeStrip (8, 6, 18), jpeg);

    // The description also refers to Fonts/missing.ttf, which is never added, and the face.ttf
    // entry holds plain text, so the font-loading paths for a missing file and an unreadable file
    // both run.
    return SkinFiles()
        .add ("skin.xml", description)
        .add ("back.png", makeStrip (100, 70, 1))
        .add ("led.png", makeStrip (6, 6, 2))
        .add ("Strips/meter.png", makeStrip (4, 12, 11))
        .add ("channels.jpg", jpeg.getMemoryBlock())
        .add ("Strips/lamp.gif", gifOf (makeStrip (12, 9, 2, 3), true))
        .add ("Fonts/face.ttf", juce::String ("not really a font file"));
}

void exerciseSkinArchive (const void* data, size_t size, ParameterManager& parameters, const EventsMap& events)
{
    // The source reads the archive bytes through this pointer, so data must stay valid for as long
    // as source exists.
    SkinSource source (nullptr, data, size, "Seed");
    source.setBindingMaps (&parameters, &events);

    if (auto panel = source.createMainPanel())
    {
        // A hostile skin may claim any size: paint a bounded window onto it, as a host would.
        juce::Image canvas (juce::Image::ARGB, 128, 96, true);
        juce::Graphics g (canvas);
        // The canvas size bounds the painting work, whatever size the panel claims.
        panel->paintEntireComponent (g, true);
    }

    // "skin.xml" is included to make the picture loader meet an entry that is not a picture.
    for (const char* name : { "back.png", "led.png", "Strips/meter.png", "channels.jpg", "Strips/lamp.gif", "skin.xml" })
        source.loadImage (name);

    source.getTypeface ("Face", 0);
    source.getTypeface ("Face", 1);
}

void exerciseSkinFuzzInput (const juce::uint8* data, size_t size, ParameterManager& parameters, const EventsMap& events)
{
    if (size < 1)
        return;

    // The remaining bytes are copied into a block of their own, so every branch reads only the
    // input after the selector byte.
    const juce::MemoryBlock body (data + 1, size - 1);

    // For example, a first byte of 5 gives 5 % 3 = 2, so the rest is used as the text of skin.xml.
    switch (data[0] % 3)
    {
        case 0:
            exerciseSkinArchive (body.getData(), body.getSize(), parameters, events);
            break;

        case 1:
        {
            // The wrapper computes a matching digest, so the body reaches the inner-archive
            // reader.
            const auto archive = wrapInnerArchive ("Seed", body);
            exerciseSkinArchive (archive.getData(), archive.getSize(), parameters, events);
            break;
        }

        default:
        {
            // Built once and kept for later calls: the seed skin's files without its description.
            static const auto pictures = [] {
                ZipEntries entries;
                for (const auto& entry : makeSeedSkinFiles().entries)
                    if (entry.first != "skin.xml")
                        entries.push_back (entry);
                return entries;
            }();

            auto files = pictures;
            files.emplace_back ("skin.xml", body);
            // Entries are stored (level 0), so the body's bytes reach the XML reader exactly as
            // given.
            const auto archive = wrapInnerArchive ("Seed", makeZip (files, 0));
            exerciseSkinArchive (archive.getData(), archive.getSize(), parameters, events);
            break;
        }
    }
}
}
