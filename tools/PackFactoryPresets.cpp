// Packs the factory preset files into the signed "Factory" content package that the plug-in reads.
//
//   valtrune_pack_presets <preset folder> <extension> <private key file> <output package>
//
// The entries go in name order, so the package is the same however the folder lists its files. The result is
// checked with the plug-in's own reader, so a private key that does not match the plug-in's public key fails
// the build instead of shipping a package the plug-in would reject.

#include "core/content/ContentPackageReader.h"
#include "tools/ContentPackageWriter.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 5)
    {
        std::cerr << "usage: valtrune_pack_presets <preset folder> <extension> <private key file> <output package>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::String extension (argv[2]);
    const juce::File keyFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]));

    const auto privateKey = keyFile.loadFileAsString().trim();
    if (privateKey.isEmpty())
    {
        std::cerr << "cannot read the private key " << keyFile.getFullPathName() << "\n";
        return 1;
    }

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + extension);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compare (b.getFileName()) < 0; });
    if (files.isEmpty())
    {
        std::cerr << "no preset files in " << folder.getFullPathName() << "\n";
        return 1;
    }

    ContentPackageWriter::Descriptor desc;
    desc.product = "Valtrune 2";
    desc.module = "Valtrune 2";
    desc.type = "Presets";
    desc.name = "Factory";
    desc.revision = 1;
    desc.author = "Zor Group";
    desc.organization = "Zor Group Audio Software";

    ContentPackageWriter writer (desc);
    for (const auto& f : files)
    {
        if (juce::parseXML (f) == nullptr)
        {
            std::cerr << "not an XML preset: " << f.getFullPathName() << "\n";
            return 1;
        }
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        writer.addEntry (f.getFileName(), data);
    }

    output.getParentDirectory().createDirectory();
    if (! writer.writeTo (output, privateKey))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    if (! ContentPackageReader (output).isValid())
    {
        output.deleteFile();
        std::cerr << "the private key does not match the plug-in's public key\n";
        return 1;
    }

    std::cout << "packed " << files.size() << " presets into " << output.getFullPathName() << "\n";
    return 0;
}
