#include "core/content/ContentPackageReader.h"
#include "core/content/Preset.h"
#include "core/parameters/Parameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/platform/UntrustedXml.h"
#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/EventsMap.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "browser/PackageZip.h"
#include "browser/PresetPackageReader.h"
#include "skin/archive/SkinSource.h"
#include "skin/panel/GFXPanel.h"
#include "tests/core/SpecialFiles.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/ContentPackageWriter.h"

#include <juce_cryptography/juce_cryptography.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/*  libFuzzer targets for every reader of outside files, one executable each; VALTRUNE_FUZZ_READER
    names the reader an executable feeds:

      state_chunk   the host's state block, into a running plug-in;
      preset        a preset file, loaded whole and read as a header, its values applied;
      package       a content package. An odd first byte takes the rest as the inner "content",
                    signed with a key of the fuzzer's own so the mutations get past the signature;
                    an even one takes the rest as the package file itself;
      package_swap  a content package replaced by another while it is read: the first byte chooses
                    after which of the reader's steps the other file comes (renamed over the path or
                    written into the same file), an odd second byte signs the first package's bytes as
                    its content with the fuzzer's key, the next four give the first package's length,
                    and the rest is the other file. What the reader gives must be what the first file
                    alone gives;
      host_map      a host parameters map file;
      cc_map        a MIDI CC map file;
      settings      the user settings file, read as at start-up, then one choice written over it
                    and read back;
      parameters    the bundle's parameters.xml;
      events        the bundle's events.xml;
      folder_files  a factory package, an imported package and a skin archive read from folders
                    that may hold anything under their names: the first two bytes choose what the
                    package's and the skin's names are (a FIFO, a folder, a link loop, a link to a
                    device, a dangling link, or a regular file holding the rest).

    "--write-seeds=DIR" writes the reader's real files (factory presets, a saved state, the
    shipped maps and definitions, a signed package) into DIR before fuzzing starts. Inputs that
    once hung or crashed a reader are kept in tests/fuzz/regressions/<reader>.
*/

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
const juce::String reader (VALTRUNE_FUZZ_READER);

/** A plug-in over folders of the fuzzer's own, made once and kept to the end of the process. */
struct FuzzPlugin
{
    FuzzPlugin()
    {
        folder.createDirectory();
        setenv ("VALTRUNE_USERDATA_DIR", folder.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        setenv ("VALTRUNE_APPDATA_DIR", folder.getChildFile ("app").getFullPathName().toRawUTF8(), 1);
        setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 1);
        processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
        juce::RSAKey::createKeyPair (publicKey, privateKey, 256);
    }

    BasePlugin& plugin() { return processor->getPlugin(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder = juce::File::createTempFile ("valtrune-reader-fuzz");
    std::unique_ptr<PluginAudioProcessor> processor;
    juce::RSAKey publicKey, privateKey;
};

FuzzPlugin& fuzzPlugin()
{
    // Never destroyed: static destruction would tear the framework down in the wrong order.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* plugin = new FuzzPlugin();
    juce::ignoreUnused (juce);
    return *plugin;
}

juce::File writeInput (const juce::String& name, const void* data, size_t size)
{
    const auto file = fuzzPlugin().file (name);
    file.replaceWithData (data, size);
    return file;
}

void readPackage (const juce::File& file, const juce::String& key)
{
    ContentPackageReader package (file, key);
    auto& manager = fuzzPlugin().plugin().getParameterManager();

    while (std::unique_ptr<juce::InputStream> entry { package.nextEntry() })
        Preset (*entry, manager, false, "Item");
}

/** Everything a package reader hands out, in order: validity, descriptor, and each entry's name and bytes. */
juce::StringArray contentsOf (ContentPackageReader& package)
{
    juce::StringArray seen { package.isValid() ? "valid" : "invalid", package.getName(), package.getAuthor() };
    const juce::ZipFile::ZipEntry* entry = nullptr;

    while (std::unique_ptr<juce::InputStream> in { package.nextEntry (&entry) })
    {
        juce::MemoryBlock bytes;
        in->readIntoMemoryBlock (bytes, 1 << 20);
        seen.add (entry->filename + ": " + bytes.toBase64Encoding());
    }

    return seen;
}

/** The layout of a package_swap input. */
struct SwapInput
{
    std::uint8_t steps = 0, how = 0;
    juce::MemoryBlock first, second;
};

SwapInput splitSwapInput (const std::uint8_t* data, size_t size)
{
    SwapInput input;
    if (size < 6)
        return input;

    input.steps = data[0];
    input.how = data[1];
    const auto length = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (data + 2), size - 6);
    input.first.append (data + 6, length);
    input.second.append (data + 6 + length, size - 6 - length);
    return input;
}

juce::MemoryBlock joinSwapInput (std::uint8_t steps, std::uint8_t how, const juce::MemoryBlock& first,
                                 const juce::MemoryBlock& second)
{
    juce::MemoryOutputStream out;
    out.writeByte ((char) steps);
    out.writeByte ((char) how);
    out.writeInt ((int) first.getSize());
    out << first << second;
    return out.getMemoryBlock();
}

/** Writes the bytes into the existing file itself, as a copy over it does, so an open handle sees them. */
void overwriteInPlace (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream out (file);
    // The framework's write copies from the data pointer even for no bytes, which an empty block holds as null.
    if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && ! bytes.isEmpty())
        out.write (bytes.getData(), bytes.getSize());
}

void readSwappedPackage (const std::uint8_t* data, size_t size)
{
    auto& fuzz = fuzzPlugin();
    const auto input = splitSwapInput (data, size);
    const auto file = fuzz.file ("swapped.zorpkg");
    const auto other = fuzz.file ("other.zorpkg");
    juce::String key = ContentPackageReader::publicKey;

    const auto writeFirst = [&]
    {
        file.deleteFile();
        if ((input.how & 1) == 0)
            return file.replaceWithData (input.first.getData(), input.first.getSize());

        key = fuzz.publicKey.toString();
        const auto hash = ContentPackageWriter::sign (input.first, fuzz.privateKey.toString());
        return ContentPackageWriter::writePackage (file, &hash, &input.first);
    };

    if (! writeFirst())
        return;

    ContentPackageReader alone (file, key);
    const auto expected = contentsOf (alone);

    if (! writeFirst())
        return;

    int step = 0;
    ContentPackageReader swapped (file, key, [&]
    {
        if ((input.steps >> step++ & 1) == 0)
            return;

        if ((input.how & 2) != 0)
            overwriteInPlace (file, input.second);
        else if (other.replaceWithData (input.second.getData(), input.second.getSize()))
            other.moveFileTo (file);
    });

    // A file that came after the read must play no part in what the reader hands out.
    if (contentsOf (swapped) != expected)
        std::abort();
}

/** A file of the kind the byte chooses at the path: one of the special kinds, or (most often) a
    regular file of the bytes. */
void place (const juce::File& file, std::uint8_t choice, const void* data, size_t size)
{
    constexpr auto numSpecial = (int) std::size (special::allKinds);

    if (choice % (2 * numSpecial) < numSpecial)
        special::make (special::allKinds[choice % numSpecial], file);
    else if (file.deleteRecursively())
        file.replaceWithData (data, size);
}

void readFolders (const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return;

    auto& plugin = fuzzPlugin().plugin();
    const auto folder = fuzzPlugin().file ("folders");
    const auto packages = folder.getChildFile ("Presets"), skins = folder.getChildFile ("Skins");
    packages.createDirectory();
    skins.createDirectory();

    const auto package = packages.getChildFile ("A Factory.zorpkg");
    const auto skin = skins.getChildFile ("Zzz.zorskin");
    place (package, data[0], data + 2, size - 2);
    place (skin, data[1], data + 2, size - 2);

    PresetsPackageContent<Preset> factory (plugin, "Factory", package, 0);
    for (const auto& name : factory.getItemNames())
        std::unique_ptr<Preset> (factory.readPreset (name, false));

    PresetPackageReader import (openZipIfExists (package), plugin.getPresetFileExtension());
    while (import.next())
        ;

    SkinSource source (&plugin, SkinSource::ArchiveFile, skins, "Zzz");
    source.createMainPanel();
}

void fuzzOne (const std::uint8_t* data, size_t size)
{
    auto& fuzz = fuzzPlugin();
    auto& plugin = fuzz.plugin();
    auto& manager = plugin.getParameterManager();

    if (reader == "state_chunk")
    {
        fuzz.processor->setStateInformation (data, (int) juce::jmin (size, (size_t) INT32_MAX));
    }
    else if (reader == "preset")
    {
        const auto file = writeInput ("p.vtprs2", data, size);
        Preset header (file, manager, true);
        Preset preset (file, manager, false);
        for (int i = 0; i < preset.getNumEntries(); ++i)
            manager.setParameterValue (preset.getEntry (i)->index, preset.getEntry (i)->value);
        TagCategories all;
        all.addAll (header.getTags()).addAll (preset.getTags());
    }
    else if (reader == "package")
    {
        if (size == 0)
            return;

        if ((data[0] & 1) == 0)
            return readPackage (writeInput ("p.zorpkg", data + 1, size - 1), ContentPackageReader::publicKey);

        const juce::MemoryBlock content (data + 1, size - 1);
        const auto hash = ContentPackageWriter::sign (content, fuzz.privateKey.toString());
        const auto file = fuzz.file ("signed.zorpkg");
        if (ContentPackageWriter::writePackage (file, &hash, &content))
            readPackage (file, fuzz.publicKey.toString());
    }
    else if (reader == "package_swap")
    {
        readSwappedPackage (data, size);
    }
    else if (reader == "host_map")
    {
        plugin.loadHostParametersMapFile (writeInput ("m.vthpmap", data, size));
    }
    else if (reader == "cc_map")
    {
        plugin.getMidiControlMap().loadFromFile (writeInput ("m.vtccmap", data, size));
    }
    else if (reader == "settings")
    {
        const auto file = plugin.getSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data, size);
        plugin.loadUserSettings();

        // One choice over what the file held: once written, the next start must read it.
        auto& midiMap = plugin.getMidiControlMap();
        const bool chosen = ! midiMap.isDefault();
        midiMap.setDefault (chosen);

        if (plugin.writeUserSettings())
        {
            plugin.loadUserSettings();
            if (midiMap.isDefault() != chosen)
            {
                std::fprintf (stderr, "settings: a choice written is not read back\n");
                std::abort();
            }
        }
    }
    else if (reader == "parameters")
    {
        if (const auto xml = parseUntrustedXml (data, size))
        {
            ParameterManager parameters;
            parameters.loadFromXml (*xml);
            for (int i = 0; i < parameters.getNumParameters(); ++i)
                if (auto* p = parameters.getParameterAt (i))
                    p->setValueFromString (p->getValueString(), false);
        }
    }
    else if (reader == "events")
    {
        if (const auto xml = parseUntrustedXml (data, size))
        {
            EventsMap events;
            events.loadFromXml (*xml);
        }
    }
    else if (reader == "folder_files")
    {
        readFolders (data, size);
    }
    else
    {
        std::abort();
    }
}

void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    auto& plugin = fuzzPlugin().plugin();
    const juce::File resources (VALTRUNE_SOURCE_RESOURCES);
    const auto presets = resources.getChildFile ("presets").findChildFiles (juce::File::findFiles, false, "*.vtprs2");

    const auto copyFile = [&] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        writeSeed (folder, file.getFileName(), bytes);
    };

    if (reader == "state_chunk")
    {
        juce::MemoryBlock state;
        fuzzPlugin().processor->getStateInformation (state);
        writeSeed (folder, "saved.chunk", state);
    }
    else if (reader == "preset")
    {
        for (const auto& file : presets)
            copyFile (file);
    }
    else if (reader == "package")
    {
        ContentPackageWriter::Descriptor descriptor;
        descriptor.product = "Valtrune 2";
        descriptor.name = "Factory";
        ContentPackageWriter writer (descriptor);
        for (int i = 0; i < juce::jmin (4, presets.size()); ++i)
            writer.addEntry (presets[i].getFileName(), presets[i].loadFileAsString());

        writeSeed (folder, "inner", valtrune::fuzz::withMode (1, writer.createContent()));

        const auto package = fuzzPlugin().file ("seed.zorpkg");
        const auto key = resources.getSiblingFile ("tools").getChildFile ("keys/factory-package-private.key").loadFileAsString().trim();
        juce::MemoryBlock bytes;
        if (writer.writeTo (package, key) && package.loadFileAsData (bytes))
            writeSeed (folder, "package", valtrune::fuzz::withMode (0, bytes));
    }
    else if (reader == "package_swap")
    {
        // A signed package swapped for one of the same layout whose presets differ, after each step.
        ContentPackageWriter::Descriptor descriptor;
        descriptor.product = "Valtrune 2";
        descriptor.name = "Factory";
        ContentPackageWriter writer (descriptor), impostor (descriptor);
        for (int i = 0; i < juce::jmin (4, presets.size()); ++i)
        {
            writer.addEntry (presets[i].getFileName(), presets[i].loadFileAsString());
            impostor.addEntry (presets[i].getFileName(), presets[(i + 1) % presets.size()].loadFileAsString());
        }

        const auto content = writer.createContent();
        const auto package = fuzzPlugin().file ("seed.zorpkg");
        const auto key = resources.getSiblingFile ("tools").getChildFile ("keys/factory-package-private.key").loadFileAsString().trim();
        juce::MemoryBlock signedBytes, impostorBytes;
        if (writer.writeTo (package, key) && package.loadFileAsData (signedBytes)
            && impostor.writeTo (package, fuzzPlugin().privateKey.toString()) && package.loadFileAsData (impostorBytes))
        {
            for (std::uint8_t how = 0; how < 4; ++how)
                for (const int steps : { 1, 2, 4 })
                    writeSeed (folder, "swap-" + juce::String (how) + "-" + juce::String (steps),
                               joinSwapInput ((std::uint8_t) steps, how, (how & 1) != 0 ? content : signedBytes, impostorBytes));
        }
    }
    else if (reader == "host_map")
    {
        copyFile (resources.getChildFile ("default.vthpmap"));
    }
    else if (reader == "cc_map")
    {
        auto& map = plugin.getMidiControlMap();
        map.assign (plugin.getParameterManager().findParameterByName ("Drive"), 1);
        map.assign (plugin.getParameterManager().findParameterByName ("Mix"), 74);
        const auto text = map.createXml()->toString();
        writeSeed (folder, "saved.vtccmap", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
    else if (reader == "settings")
    {
        plugin.saveUserSettings();
        copyFile (plugin.getSettingsFile());
    }
    else if (reader == "parameters")
    {
        copyFile (resources.getChildFile ("parameters.xml"));
    }
    else if (reader == "events")
    {
        copyFile (resources.getChildFile ("events.xml"));
    }
    else if (reader == "folder_files")
    {
        // Every special kind under both names, and a signed package under both.
        for (juce::uint8 kind = 0; kind < (juce::uint8) std::size (special::allKinds); ++kind)
            writeSeed (folder, "special" + juce::String (kind), valtrune::fuzz::withMode (kind, juce::MemoryBlock (&kind, 1)));

        ContentPackageWriter::Descriptor descriptor;
        descriptor.product = "Valtrune 2";
        ContentPackageWriter writer (descriptor);
        for (int i = 0; i < juce::jmin (4, presets.size()); ++i)
            writer.addEntry (presets[i].getFileName(), presets[i].loadFileAsString());

        const auto package = fuzzPlugin().file ("seed.zorpkg");
        const auto key = resources.getSiblingFile ("tools").getChildFile ("keys/factory-package-private.key").loadFileAsString().trim();
        const juce::uint8 regular = 2 * (juce::uint8) std::size (special::allKinds) - 1;
        juce::MemoryBlock bytes;
        if (writer.writeTo (package, key) && package.loadFileAsData (bytes))
            writeSeed (folder, "package", valtrune::fuzz::withMode (regular, valtrune::fuzz::withMode (regular, bytes)));
    }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    valtrune::fuzz::writeSeedsIfAsked (*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    fuzzOne (data, size);
    return 0;
}
